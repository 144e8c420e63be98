// What KZVDirectorySizePlugin registers: the class DirectorySizeKZV and one folderitem
// method. Computed properties add the instance fields they name, in the order written.
#include <rb/records.h>

#include <cstddef>

#include "directory_size.h"

namespace {

using F = DirectorySizeFields;

// Sizes are the sum of the named fields; counts likewise, wrapping at 32 bits.
template <double F::*... Sizes>
double SumOfSizes(REALobject object, int32_t) {
  const F& fields = *DirectorySizeData(object);
  // The fold starts at 0.0 and adds from left to right. With 20 visible and 100 hidden bytes,
  // PhysicalDataForkSize gives 0 + 20 + 100 = 120. Rounding of doubles can depend on the order of
  // the arguments.
  return (0.0 + ... + (fields.*Sizes));
}

// The fields are template arguments, so each combination becomes a plain function of its own that
// can be registered as a getter. The unnamed parameter is part of the accessor's signature and is
// not used.
template <int32_t F::*... Counts>
int32_t SumOfCounts(REALobject object, int32_t) {
  const F& fields = *DirectorySizeData(object);
  // The addition is done unsigned because signed overflow is undefined in C++. 0x7FFFFFFF + 1
  // becomes 0x80000000, which reads back as the lowest 32-bit integer.
  return static_cast<int32_t>((0u + ... + static_cast<uint32_t>(fields.*Counts)));
}

// Takes exactly one field, which is why the properties that add several fields have no setter: a
// written total could not be divided among its parts.
template <double F::*Size>
void SetSize(REALobject object, int32_t, double value) {
  DirectorySizeData(object)->*Size = value;
}

// Setter defaults to void because its type cannot be deduced when the argument is left out. The
// null pointer that is then passed on makes the property read-only.
template <typename Getter, typename Setter = void>
REALproperty Computed(const char* name, const char* type, Getter* getter, Setter* setter = nullptr) {
  return FileSystemAccessorProperty(name, type, getter, setter);
}

// No getter or setter runs for these properties; the host goes straight to the field at this
// offset. The declared type therefore has to fit the field, and moving a field means keeping the
// offset checks in the header true.
REALproperty Stored(const char* name, const char* type, uint32_t offset) {
  return FileSystemDirectProperty(name, type, offset, Write::Direct);
}

// The fields, by the names they have in the interface.
constexpr auto VisiblePhysicalData = &F::visiblePhysicalDataSize;
// These must be constant expressions, since they are passed as template arguments in the table
// below.
constexpr auto VisibleLogicalData = &F::visibleLogicalDataSize;
constexpr auto VisiblePhysicalResource = &F::visiblePhysicalResourceSize;
constexpr auto VisibleLogicalResource = &F::visibleLogicalResourceSize;
constexpr auto HiddenPhysicalData = &F::hiddenPhysicalDataSize;
constexpr auto HiddenLogicalData = &F::hiddenLogicalDataSize;
constexpr auto HiddenPhysicalResource = &F::hiddenPhysicalResourceSize;
constexpr auto HiddenLogicalResource = &F::hiddenLogicalResourceSize;
// From here on the members are int32_t and not double, so handing one to SumOfSizes, or a size to
// SumOfCounts, does not compile.
constexpr auto HiddenFiles = &F::hiddenFilesCount;
constexpr auto HiddenFolders = &F::hiddenFolderCount;
constexpr auto VisibleFiles = &F::visibleFilesCount;
constexpr auto VisibleFolders = &F::visibleFolderCount;

// Sizes go through accessors throughout, while single counts, the flags and Directory are reached
// by offset. The order of the entries is part of what the registration test checks, with Directory
// at index 18 of 30. The fields yieldTicks and lastYield have no entry, so a program cannot reach
// them by name.
REALproperty gProperties[] = {
    Computed("PhysicalDataForkSize", "Double", SumOfSizes<VisiblePhysicalData, HiddenPhysicalData>),
    Computed("LogicalDataForkSize", "Double", SumOfSizes<VisibleLogicalData, HiddenLogicalData>),
    Computed("PhysicalResourceForkSize", "Double", SumOfSizes<VisiblePhysicalResource, HiddenPhysicalResource>),
    Computed("LogicalResourceForkSize", "Double", SumOfSizes<VisibleLogicalResource, HiddenLogicalResource>),
    Computed("PhysicalTotalSize", "Double",
             SumOfSizes<VisiblePhysicalResource, HiddenPhysicalResource, VisiblePhysicalData, HiddenPhysicalData>),
    Computed("LogicalTotalSize", "Double",
             SumOfSizes<VisibleLogicalResource, HiddenLogicalResource, VisibleLogicalData, HiddenLogicalData>),
    Computed("HiddenPhysicalDataForkSize", "Double", SumOfSizes<HiddenPhysicalData>, SetSize<HiddenPhysicalData>),
    Computed("HiddenLogicalDataForkSize", "Double", SumOfSizes<HiddenLogicalData>, SetSize<HiddenLogicalData>),
    Computed("HiddenPhysicalResourceForkSize", "Double", SumOfSizes<HiddenPhysicalResource>,
             SetSize<HiddenPhysicalResource>),
    Computed("HiddenLogicalResourceForkSize", "Double", SumOfSizes<HiddenLogicalResource>,
             SetSize<HiddenLogicalResource>),
    Computed("HiddenPhysicalTotalSize", "Double", SumOfSizes<HiddenPhysicalResource, HiddenPhysicalData>),
    Computed("HiddenLogicalTotalSize", "Double", SumOfSizes<HiddenLogicalResource, HiddenLogicalData>),
    Computed("VisiblePhysicalDataForkSize", "Double", SumOfSizes<VisiblePhysicalData>, SetSize<VisiblePhysicalData>),
    Computed("VisibleLogicalDataForkSize", "Double", SumOfSizes<VisibleLogicalData>, SetSize<VisibleLogicalData>),
    Computed("VisiblePhysicalResourceForkSize", "Double", SumOfSizes<VisiblePhysicalResource>,
             SetSize<VisiblePhysicalResource>),
    Computed("VisibleLogicalResourceForkSize", "Double", SumOfSizes<VisibleLogicalResource>,
             SetSize<VisibleLogicalResource>),
    Computed("VisiblePhysicalTotalSize", "Double", SumOfSizes<VisiblePhysicalResource, VisiblePhysicalData>),
    Computed("VisibleLogicalTotalSize", "Double", SumOfSizes<VisibleLogicalResource, VisibleLogicalData>),
    Stored("Directory", "Folderitem", offsetof(F, directory)),
    Computed("FolderCount", "Integer", SumOfCounts<HiddenFolders, VisibleFolders>),
    Computed("ItemCount", "Integer", SumOfCounts<HiddenFiles, VisibleFiles, HiddenFolders, VisibleFolders>),
    Computed("FilesCount", "Integer", SumOfCounts<HiddenFiles, VisibleFiles>),
    Stored("Cancel", "Boolean", offsetof(F, cancel)),
    Stored("HiddenFolderCount", "Integer", offsetof(F, hiddenFolderCount)),
    Computed("HiddenItemCount", "Integer", SumOfCounts<HiddenFiles, HiddenFolders>),
    Stored("HiddenFilesCount", "Integer", offsetof(F, hiddenFilesCount)),
    Stored("VisibleFolderCount", "Integer", offsetof(F, visibleFolderCount)),
    Computed("VisibleItemCount", "Integer", SumOfCounts<VisibleFiles, VisibleFolders>),
    Stored("VisibleFilesCount", "Integer", offsetof(F, visibleFilesCount)),
    Stored("IgnoreHiddenFolderContent", "Boolean", offsetof(F, ignoreHiddenFolderContent)),
};

// The declaration text leaves out the receiver, which the C++ function takes as its first
// parameter: Update shows three parameters and DirectorySizeUpdate has four. Text and signature
// have to be changed together.
REALmethodDefinition gMethods[] = {
    FileSystemMethod(DirectorySizeUpdate,
                     "Update(folder as folderitem, recursive as boolean, ticks as integer) as boolean"),
    FileSystemMethod(DirectorySizeClose, "Close"),
};

// The folder item the method is called on arrives as the first C++ parameter, so the text lists
// just the remaining two.
REALmethodDefinition gFolderItemMethods[] = {
    FileSystemMethod(CalculateDirectorySize,
                     "CalculateDirectorySizeKZV(recursive as boolean, ticks as integer) as DirectorySizeKZV"),
};

REALclassDefinition gFolderItemExtension = ExtensionRecord("folderitem", gFolderItemMethods, kFileSystemFlags);

}  // namespace

// Stands outside the unnamed namespace because the header declares it and DirectorySizeData needs
// it to find the instance data. It must also stay below the two tables: globals in one file are
// initialised in the order they are defined. DirectorySizeClose appears here as well as in
// gMethods, so an object dropped without a Close still releases its Directory.
REALclassDefinition gDirectorySizeClass =
    ClassRecord("DirectorySizeKZV", nullptr, sizeof(DirectorySizeFields), nullptr, FunctionWord(DirectorySizeClose),
                Tables(gProperties, gMethods), kFileSystemFlags);

// The class is registered first, then the folderitem method whose declaration names that class as
// its return type.
void PluginEntry() {
  RegisterClassDefinition(&gDirectorySizeClass);
  RegisterClassExtension(&gFolderItemExtension);
}
