// What KZVLargeStreamPlugin registers: LargeBinaryStreamKZV, ResStreamKZV (a resource-fork
// stream, which Windows lacks: it adds nothing and is never made), and the folderitem
// methods. Members without a Windows counterpart answer fixed values.
#include <rb/records.h>

#include "large_stream.h"

namespace {

constexpr uint32_t kFlags = 4;
constexpr uint32_t kPropertyFlags = 6;

// A member that does nothing and answers its type's empty value.
template <typename Result, typename... Args>
Result Fixed(Args...) {
  return Result();
}

template <RBBoolean LargeStreamFields::*Flag>
RBBoolean GetFlag(REALobject stream, int32_t) {
  return LargeStreamData(stream).*Flag;
}

template <RBBoolean LargeStreamFields::*Flag>
void SetFlag(REALobject stream, int32_t, RBBoolean value) {
  LargeStreamData(stream).*Flag = value;
}

template <typename Getter, typename Setter = void>
REALproperty Property(const char* name, const char* type, Getter* getter, Setter* setter = nullptr) {
  return AccessorProperty(name, type, getter, setter, kPropertyFlags);
}

template <typename Function>
REALmethodDefinition Member(Function* function, const char* declaration) {
  return Method(function, declaration, kFlags);
}

REALproperty gProperties[] = {
    Property("CanWrite", "Boolean", GetFlag<&LargeStreamFields::canWrite>),
    Property("NoCache", "Boolean", GetFlag<&LargeStreamFields::noCache>, SetFlag<&LargeStreamFields::noCache>),
    Property("LittleEndian", "Boolean", GetFlag<&LargeStreamFields::littleEndian>,
             SetFlag<&LargeStreamFields::littleEndian>),
    Property("EOF", "Boolean", LargeStreamEOF),
    Property("Length", "Double", LargeStreamGetLength, LargeStreamSetLength),
    Property("Position", "Double", LargeStreamGetPosition, LargeStreamSetPosition),
};

REALmethodDefinition gMethods[] = {
    Member(Fixed<void, REALobject>, "Flush"),
    Member(LargeStreamClose, "Close"),
    Member(LargeStreamReadBlock, "ReadBlock(count as integer) as memoryblock"),
    Member(LargeStreamWriteBlock, "WriteBlock(data as memoryblock,count as integer)"),
    Member(LargeStreamRead, "Read(count as integer) as string"),
    Member(LargeStreamWrite, "Write(data as string)"),
    Member(LargeStreamReadByte, "ReadByte as Integer"),
    Member(LargeStreamWriteByte, "WriteByte(data as Integer)"),
    Member(LargeStreamReadLong, "ReadLong as Integer"),
    Member(LargeStreamWriteLong, "WriteLong(data as Integer)"),
    Member(LargeStreamReadShort, "ReadShort as Integer"),
    Member(LargeStreamWriteShort, "WriteShort(data as Integer)"),
    Member(LargeStreamReadPString, "ReadPString as string"),
    Member(LargeStreamWritePString, "WritePString(data as string)"),
    Member(Fixed<double, REALobject, double, int32_t>, "Allocate(count as double, flags as integer) as double"),
};

REALmethodDefinition gFolderItemMethods[] = {
    Member(FileDataLength, "PhysicalFileDataLengthKZV as double"),
    Member(FileDataLength, "LogicalFileDataLengthKZV as double"),
    Member(Fixed<double, REALfolderItem>, "PhysicalFileResLengthKZV as double"),
    Member(Fixed<double, REALfolderItem>, "LogicalFileResLengthKZV as double"),
    Member(FileDataLength, "PhysicalFileTotalLengthKZV as double"),
    Member(FileDataLength, "LogicalFileTotalLengthKZV as double"),
    Member(OpenAsLargeBinaryStream, "OpenAsLargeBinaryStreamKZV(write as Boolean) as LargeBinaryStreamKZV"),
    Member(CreateLargeBinaryStream,
           "CreateLargeBinaryStreamKZV(MacType as string, MacCreator as string) as LargeBinaryStreamKZV"),
    Member(IsCompressedFile, "IsCompressedFileKZV as boolean"),
    Member(IsEncryptedFile, "IsEncryptedFileKZV as boolean"),
    Member(CompressedFileLength, "CompressedFileLengthKZV as double"),
    Member(Fixed<REALobject, REALfolderItem, RBBoolean>, "OpenAsResStreamKZV(write as Boolean) as ResStreamKZV"),
    Member(Fixed<REALobject, REALfolderItem, REALstring, REALstring>,
           "CreateResStreamKZV(MacType as string, MacCreator as string) as ResStreamKZV"),
    Member(Fixed<void, REALfolderItem>, "DeleteResourceForkKZV"),
    Member(Fixed<void, REALfolderItem>, "DeleteDataForkKZV"),
};

REALclassDefinition gResStreamClass =
    ClassRecord("ResStreamKZV", "LargeBinaryStreamKZV", 0, nullptr, nullptr, ClassTables{}, kFlags);

REALclassDefinition gFolderItemExtension = ExtensionRecord("folderitem", gFolderItemMethods, kFlags);

}  // namespace

REALclassDefinition gLargeStreamClass =
    ClassRecord("LargeBinaryStreamKZV", nullptr, sizeof(LargeStreamFields), FunctionWord(LargeStreamConstruct),
                FunctionWord(LargeStreamDestruct), Tables(gProperties, gMethods), kFlags);

void PluginEntry() {
  RegisterClass(&gLargeStreamClass);
  RegisterClass(&gResStreamClass);
  RegisterClassExtension(&gFolderItemExtension);
}
