// What KZVDirectorySizePlugin registers: the class DirectorySizeKZV and one folderitem
// method. Computed properties add instance fields (byte offsets) in the order written.
#include <rb/records.h>

#include <cstring>

#include "directory_size.h"

namespace {

template <typename T>
T Field(REALobject object, uint32_t offset) {
  T value;
  std::memcpy(&value, reinterpret_cast<const char*>(DirectorySizeData(object)) + offset, sizeof value);
  return value;
}

template <uint32_t... Offsets>
double SumOfSizes(REALobject object, int32_t) {
  return (0.0 + ... + Field<double>(object, Offsets));
}

// Counts wrap at 32 bits.
template <uint32_t... Offsets>
int32_t SumOfCounts(REALobject object, int32_t) {
  return static_cast<int32_t>((0u + ... + static_cast<uint32_t>(Field<int32_t>(object, Offsets))));
}

template <uint32_t Offset>
void SetSize(REALobject object, int32_t, double value) {
  std::memcpy(reinterpret_cast<char*>(DirectorySizeData(object)) + Offset, &value, sizeof value);
}

constexpr uint32_t kFlags = 4;
constexpr uint32_t kPropertyFlags = 6;

template <typename Getter, typename Setter = void>
REALproperty Computed(const char* name, const char* type, Getter* getter, Setter* setter = nullptr) {
  return AccessorProperty(name, type, getter, setter, kPropertyFlags);
}

REALproperty Stored(const char* name, const char* type, uint32_t offset) {
  return DirectProperty(name, type, offset, Write::Direct, kPropertyFlags);
}

REALproperty gProperties[] = {
    Computed("PhysicalDataForkSize", "Double", SumOfSizes<0, 32>),
    Computed("LogicalDataForkSize", "Double", SumOfSizes<8, 40>),
    Computed("PhysicalResourceForkSize", "Double", SumOfSizes<16, 48>),
    Computed("LogicalResourceForkSize", "Double", SumOfSizes<24, 56>),
    Computed("PhysicalTotalSize", "Double", SumOfSizes<16, 48, 0, 32>),
    Computed("LogicalTotalSize", "Double", SumOfSizes<24, 56, 8, 40>),
    Computed("HiddenPhysicalDataForkSize", "Double", SumOfSizes<32>, SetSize<32>),
    Computed("HiddenLogicalDataForkSize", "Double", SumOfSizes<40>, SetSize<40>),
    Computed("HiddenPhysicalResourceForkSize", "Double", SumOfSizes<48>, SetSize<48>),
    Computed("HiddenLogicalResourceForkSize", "Double", SumOfSizes<56>, SetSize<56>),
    Computed("HiddenPhysicalTotalSize", "Double", SumOfSizes<48, 32>),
    Computed("HiddenLogicalTotalSize", "Double", SumOfSizes<56, 40>),
    Computed("VisiblePhysicalDataForkSize", "Double", SumOfSizes<0>, SetSize<0>),
    Computed("VisibleLogicalDataForkSize", "Double", SumOfSizes<8>, SetSize<8>),
    Computed("VisiblePhysicalResourceForkSize", "Double", SumOfSizes<16>, SetSize<16>),
    Computed("VisibleLogicalResourceForkSize", "Double", SumOfSizes<24>, SetSize<24>),
    Computed("VisiblePhysicalTotalSize", "Double", SumOfSizes<16, 0>),
    Computed("VisibleLogicalTotalSize", "Double", SumOfSizes<24, 8>),
    Stored("Directory", "Folderitem", 64),
    Computed("FolderCount", "Integer", SumOfCounts<88, 96>),
    Computed("ItemCount", "Integer", SumOfCounts<84, 92, 88, 96>),
    Computed("FilesCount", "Integer", SumOfCounts<84, 92>),
    Stored("Cancel", "Boolean", 68),
    Stored("HiddenFolderCount", "Integer", 88),
    Computed("HiddenItemCount", "Integer", SumOfCounts<84, 88>),
    Stored("HiddenFilesCount", "Integer", 84),
    Stored("VisibleFolderCount", "Integer", 96),
    Computed("VisibleItemCount", "Integer", SumOfCounts<92, 96>),
    Stored("VisibleFilesCount", "Integer", 92),
    Stored("IgnoreHiddenFolderContent", "Boolean", 76),
};

REALmethodDefinition gMethods[] = {
    Method(DirectorySizeUpdate, "Update(folder as folderitem, recursive as boolean, ticks as integer) as boolean",
           kFlags),
    Method(DirectorySizeClose, "Close", kFlags),
};

REALmethodDefinition gFolderItemMethods[] = {
    Method(CalculateDirectorySize,
           "CalculateDirectorySizeKZV(recursive as boolean, ticks as integer) as DirectorySizeKZV", kFlags),
};

REALclassDefinition gFolderItemExtension = ExtensionRecord("folderitem", gFolderItemMethods, kFlags);

}  // namespace

REALclassDefinition gDirectorySizeClass =
    ClassRecord("DirectorySizeKZV", nullptr, sizeof(DirectorySizeFields), nullptr, FunctionWord(DirectorySizeClose),
                Tables(gProperties, gMethods), kFlags);

void PluginEntry() {
  RegisterClass(&gDirectorySizeClass);
  RegisterClassExtension(&gFolderItemExtension);
}
