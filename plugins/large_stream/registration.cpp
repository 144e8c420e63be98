// What KZVLargeStreamPlugin registers: LargeBinaryStreamKZV, ResStreamKZV (a resource-fork
// stream, which Windows lacks: it adds nothing and is never made), and the folderitem
// methods. Members without a Windows counterpart answer fixed values.
#include <rb/records.h>

#include "large_stream.h"

namespace {

// Flag is a template argument, so each instantiation is a separate plain function whose address
// can stand in the property table. The int32_t is part of the accessor shape that LargeStreamEOF
// and the other getters share, and goes unused.
template <RBBoolean LargeStreamFields::*Flag>
RBBoolean GetFlag(REALobject stream, int32_t) {
  return LargeStreamData(stream).*Flag;
}

// The value is stored as it comes, not reduced to 0 or 1; ReadInteger and WriteInteger test
// littleEndian against 0. They look at it on each call, so a change applies from the next integer
// on and one file can mix byte orders.
template <RBBoolean LargeStreamFields::*Flag>
void SetFlag(REALobject stream, int32_t, RBBoolean value) {
  LargeStreamData(stream).*Flag = value;
}

REALproperty gProperties[] = {
    FileSystemAccessorProperty("CanWrite", "Boolean", GetFlag<&LargeStreamFields::canWrite>),
    FileSystemAccessorProperty("NoCache", "Boolean", GetFlag<&LargeStreamFields::noCache>,
                               SetFlag<&LargeStreamFields::noCache>),
    FileSystemAccessorProperty("LittleEndian", "Boolean", GetFlag<&LargeStreamFields::littleEndian>,
                               SetFlag<&LargeStreamFields::littleEndian>),
    FileSystemAccessorProperty("EOF", "Boolean", LargeStreamEOF),
    FileSystemAccessorProperty("Length", "Double", LargeStreamGetLength, LargeStreamSetLength),
    FileSystemAccessorProperty("Position", "Double", LargeStreamGetPosition, LargeStreamSetPosition),
};

REALmethodDefinition gMethods[] = {
    FileSystemMethod(Fixed<void, REALobject>, "Flush"),
    FileSystemMethod(LargeStreamClose, "Close"),
    FileSystemMethod(LargeStreamReadBlock, "ReadBlock(count as integer) as memoryblock"),
    FileSystemMethod(LargeStreamWriteBlock, "WriteBlock(data as memoryblock,count as integer)"),
    FileSystemMethod(LargeStreamRead, "Read(count as integer) as string"),
    FileSystemMethod(LargeStreamWrite, "Write(data as string)"),
    FileSystemMethod(LargeStreamReadByte, "ReadByte as Integer"),
    FileSystemMethod(LargeStreamWriteByte, "WriteByte(data as Integer)"),
    FileSystemMethod(LargeStreamReadLong, "ReadLong as Integer"),
    FileSystemMethod(LargeStreamWriteLong, "WriteLong(data as Integer)"),
    FileSystemMethod(LargeStreamReadShort, "ReadShort as Integer"),
    FileSystemMethod(LargeStreamWriteShort, "WriteShort(data as Integer)"),
    FileSystemMethod(LargeStreamReadPString, "ReadPString as string"),
    FileSystemMethod(LargeStreamWritePString, "WritePString(data as string)"),
    FileSystemMethod(Fixed<double, REALobject, double, int32_t>,
                     "Allocate(count as double, flags as integer) as double"),
};

REALmethodDefinition gFolderItemMethods[] = {
    FileSystemMethod(FileDataLength, "PhysicalFileDataLengthKZV as double"),
    FileSystemMethod(FileDataLength, "LogicalFileDataLengthKZV as double"),
    FileSystemMethod(Fixed<double, REALfolderItem>, "PhysicalFileResLengthKZV as double"),
    FileSystemMethod(Fixed<double, REALfolderItem>, "LogicalFileResLengthKZV as double"),
    FileSystemMethod(FileDataLength, "PhysicalFileTotalLengthKZV as double"),
    FileSystemMethod(FileDataLength, "LogicalFileTotalLengthKZV as double"),
    FileSystemMethod(OpenAsLargeBinaryStream, "OpenAsLargeBinaryStreamKZV(write as Boolean) as LargeBinaryStreamKZV"),
    FileSystemMethod(CreateLargeBinaryStream,
                     "CreateLargeBinaryStreamKZV(MacType as string, MacCreator as string) as LargeBinaryStreamKZV"),
    FileSystemMethod(IsCompressedFile, "IsCompressedFileKZV as boolean"),
    FileSystemMethod(IsEncryptedFile, "IsEncryptedFileKZV as boolean"),
    FileSystemMethod(CompressedFileLength, "CompressedFileLengthKZV as double"),
    FileSystemMethod(Fixed<REALobject, REALfolderItem, RBBoolean>,
                     "OpenAsResStreamKZV(write as Boolean) as ResStreamKZV"),
    FileSystemMethod(Fixed<REALobject, REALfolderItem, REALstring, REALstring>,
                     "CreateResStreamKZV(MacType as string, MacCreator as string) as ResStreamKZV"),
    FileSystemMethod(Fixed<void, REALfolderItem>, "DeleteResourceForkKZV"),
    FileSystemMethod(Fixed<void, REALfolderItem>, "DeleteDataForkKZV"),
};

REALclassDefinition gResStreamClass =
    ClassRecord("ResStreamKZV", "LargeBinaryStreamKZV", 0, nullptr, nullptr, ClassTables{}, kFileSystemFlags);

REALclassDefinition gFolderItemExtension = ExtensionRecord("folderitem", gFolderItemMethods, kFileSystemFlags);

}  // namespace

// Outside the unnamed namespace because LargeStreamData, used in the other sources, finds the
// instance data through this record. The name must stay equal to the one StreamOnFile passes to
// PluginNewInstance. The destructor closes a file the program left open.
REALclassDefinition gLargeStreamClass =
    ClassRecord("LargeBinaryStreamKZV", nullptr, sizeof(LargeStreamFields), FunctionWord(LargeStreamConstruct),
                FunctionWord(LargeStreamDestruct), Tables(gProperties, gMethods), kFileSystemFlags);

// LargeBinaryStreamKZV goes in before ResStreamKZV, which names it, and both before the folderitem
// methods whose declarations return them.
void PluginEntry() {
  RegisterClassDefinition(&gLargeStreamClass);
  RegisterClassDefinition(&gResStreamClass);
  RegisterClassExtension(&gFolderItemExtension);
}
