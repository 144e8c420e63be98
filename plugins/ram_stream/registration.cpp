// What KZVRamStreamPlugin registers: the class RamStreamKZV, then the global method that
// makes one.
#include <rb/records.h>

#include "ram_stream.h"

namespace {

// Direct entries give the host an offset into the instance data, so no plugin code runs when a
// program sets Position or LittleEndian. Position can therefore hold a negative number or one
// beyond Length, and range checks have to happen when bytes are read or written. Length and
// MemoryUsed are also read straight from their fields, but writes go through setters because they
// have to be matched with the buffer. EOF has no field and is worked out on each request.
REALproperty gProperties[] = {
    DirectProperty("Position", "Integer", offsetof(RamStreamFields, position), Write::Direct),
    DirectReadProperty("Length", "Integer", offsetof(RamStreamFields, length), RamStreamSetLength),
    DirectReadProperty("MemoryUsed", "Integer", offsetof(RamStreamFields, memoryUsed), RamStreamSetMemoryUsed),
    AccessorProperty("EOF", "Boolean", RamStreamEOF),
    DirectProperty("LittleEndian", "Boolean", offsetof(RamStreamFields, littleEndian), Write::Direct),
};

// Each declaration has to agree with the C++ signature beside it, since the text is what the host
// knows of the parameters and result.
REALmethodDefinition gMethods[] = {
    Method(RamStreamClose, "Close"),
    Method(RamStreamReadBlock, "ReadBlock(count as integer) as memoryblock"),
    Method(RamStreamLookBlock, "LookBlock(count as integer) as memoryblock"),
    Method(RamStreamWriteBlock, "WriteBlock(data as memoryblock,count as integer)"),
    Method(RamStreamRead, "Read(count as integer) as string"),
    Method(RamStreamLook, "Look(count as integer) as string"),
    Method(RamStreamWrite, "Write(data as string)"),
    Method(RamStreamReadByte, "ReadByte as Integer"),
    Method(RamStreamLookByte, "LookByte as Integer"),
    Method(RamStreamWriteByte, "WriteByte(data as Integer)"),
    Method(RamStreamReadLong, "ReadLong as Integer"),
    Method(RamStreamLookLong, "LookLong as Integer"),
    Method(RamStreamWriteLong, "WriteLong(data as Integer)"),
    Method(RamStreamReadShort, "ReadShort as Integer"),
    Method(RamStreamLookShort, "LookShort as Integer"),
    Method(RamStreamWriteShort, "WriteShort(data as Integer)"),
    Method(RamStreamReadPString, "ReadPString as string"),
    Method(RamStreamLookPString, "LookPString as string"),
    Method(RamStreamWritePString, "WritePString(data as string)"),
};

REALmethodDefinition gCreateRamStream =
    Method(CreateRamStream, "CreateRamStreamKZV(guesssize as integer) as RamStreamKZV");

}  // namespace

// RamStreamClose sits in the destructor slot as well as in the method table. A stream closed by
// the program and then destroyed goes through it twice; the second pass finds a null buffer and
// returns.
REALclassDefinition gRamStreamClass = ClassRecord("RamStreamKZV", nullptr, sizeof(RamStreamFields), nullptr,
                                                  FunctionWord(RamStreamClose), Tables(gProperties, gMethods));

void PluginEntry() {
  RegisterClassDefinition(&gRamStreamClass);
  RegisterMethod(&gCreateRamStream);
}
