// What KZVMainPlugin registers, in the order the host receives it. The system utilities
// of the deliverable take the places marked below.
#include <rb/records.h>

#include "main_utilities.h"
#include "string_memory_block.h"
#include "style_data.h"

namespace {

REALproperty Stored(const char* name, const char* type, uint32_t offset) {
  return DirectProperty(name, type, offset, Write::Direct);
}

REALproperty gStyleDataProperties[] = {
    Stored("Bold", "Boolean", 0),
    Stored("TextOffset", "Integer", 4),
    Stored("Italic", "Boolean", 8),
    Stored("TextHeight", "Integer", 12),
    Stored("Underline", "Boolean", 16),
    DirectReadProperty("FontID", "Integer", 20, SetStyleFontID),
    Stored("Outline", "Boolean", 24),
    DirectReadProperty("FontName", "String", 28, SetStyleFontName),
    Stored("Shadow", "Boolean", 32),
    Stored("TextSize", "Integer", 36),
    Stored("Condense", "Boolean", 40),
    DirectReadProperty("TextColor", "Color", 44, SetStyleTextColor),
    Stored("Extend", "Boolean", 48),
    DirectReadProperty("Red", "Integer", 52, SetStyleColorComponent),
    Stored("ColorAvailable", "Boolean", 56),
    DirectReadProperty("Green", "Integer", 60, SetStyleColorComponent),
    Stored("FontAvailable", "Boolean", 64),
    DirectReadProperty("Blue", "Integer", 68, SetStyleColorComponent),
    DirectReadProperty("Text", "String", 72, SetStyleText),
    DirectProperty("TextLength", "Integer", 76, Write::ReadOnly),
    Stored("Style", "Integer", 80),
};

REALproperty gStyleDataListProperties[] = {
    Stored("Count", "Integer", 0),
};

REALmethodDefinition gStyleDataListMethods[] = {
    Method(StyleDataListStyle, "Style(index as integer) as StyleDataKZV"),
};

REALproperty gStringMemoryBlockProperties[] = {
    AccessorProperty("StorageString", "String", StringMemoryBlockStorageString),
};

REALmethodDefinition gObjectMethods[] = {
    Method(GetObjectLockCount, "ReferenceCountKZV as Integer"),
    Method(GetObjectMemoryAddress, "MemoryAddressKZV as Integer"),
};

REALclassDefinition gObjectExtension = ExtensionRecord("object", gObjectMethods);

REALmethodDefinition gConversionMethods[] = {
    Method(DecompileMacStyleData, "DecompileMacStyleDataKZV(text as string, styles as string) as StyleDataListKZV"),
    Method(DecompileWinStyleData, "DecompileWinStyleDataKZV(text as string, styles as string) as StyleDataListKZV"),
    Method(GetHash32, "GetHash32KZV(s as string) as integer"),
    Method(NewInstance, "NewInstanceKZV(ClassName as string) as object"),
    Method(GetEncodingOfString, "GetEncodingOfStringKZV(s as string) as integer"),
    Method(SetEncodingOfString, "SetEncodingOfStringKZV(s as string, encoding as integer)"),
    Method(StringFromOSTypeCode, "StringFromOSTypeKZV(int as integer) as string"),
    Method(OSTypeFromStringText, "OSTypeFromStringKZV(str as string) as integer"),
    Method(StringToMemoryBlock, "StringToMemoryBlockKZV(s as string) as memoryblock"),
    Method(StringToMemoryBlockByReference, "StringToMemoryBlockByReferenceKZV(s as string) as memoryblock"),
    Method(MemoryBlockToString, "MemoryBlockToStringKZV(s as memoryblock) as string"),
    Method(MemoryBlockToStringWithLength, "MemoryBlockToStringWithLengthKZV(s as memoryblock,len as integer) as string"),
    Method(CloneString, "CloneStringKZV(s as string) as string"),
    Method(CloneMemoryBlock, "CloneMemoryBlockKZV(s as memoryblock) as memoryblock"),
    Method(CloneMemoryBlockWithLength,
           "CloneMemoryBlockWithLengthKZV(s as memoryblock,len as integer) as memoryblock"),
    Method(ReturnErrPtr, "ReturnErrPtrKZV as Integer"),
    Method(ReturnOutPtr, "ReturnOutPtrKZV as Integer"),
    Method(ReturnInPtr, "ReturnInPtrKZV as Integer"),
    Method(BitwiseXORStringBytes, "BitwiseXORStringBytesKZV(s as string, v as integer) as string"),
};

REALmethodDefinition gBookkeepingMethods[] = {
    Method(GetObjectMemoryAddress, "GetObjectMemoryAddressKZV(o as object) as integer"),
    Method(GetStringMemoryAddress, "GetStringMemoryAddressKZV(s as string) as integer"),
    Method(GetObjectLockCount, "GetObjectLockCountKZV(o as object) as integer"),
    Method(GetStringLockCount, "GetStringLockCountKZV(s as string) as integer"),
    Method(NewStringMemoryBlock, "NewStringMemoryBlockKZV(data as string) as StringMemoryBlockKZV"),
};

}  // namespace

REALclassDefinition gStyleDataClass =
    ClassRecord("StyleDataKZV", nullptr, sizeof(StyleDataFields), nullptr, FunctionWord(StyleDataDestructor),
                Tables(gStyleDataProperties));
REALclassDefinition gStyleDataListClass =
    ClassRecord("StyleDataListKZV", nullptr, sizeof(StyleDataListFields), nullptr,
                FunctionWord(StyleDataListDestructor), Tables(gStyleDataListProperties, gStyleDataListMethods));
REALclassDefinition gStringMemoryBlockClass =
    ClassRecord("StringMemoryBlockKZV", "MemoryBlock", sizeof(StringMemoryBlockFields), nullptr,
                FunctionWord(StringMemoryBlockDestructor), Tables(gStringMemoryBlockProperties));

void PluginEntry() {
  // System utilities: "REALenterMovies" first, then the classes StdoutKZV and StdinKZV.
  RegisterClass(&gStyleDataClass);
  RegisterClass(&gStyleDataListClass);
  // System utilities: the classes TimeZoneKZV and KeyCodesKZV, then the folderitem extension.
  RegisterClassExtension(&gObjectExtension);
  RegisterClass(&gStringMemoryBlockClass);
  RegisterMethods(gConversionMethods);
  // System utilities: the global methods from DelayKZV to NewFolderItemFSRefNameKZV.
  RegisterMethods(gBookkeepingMethods);
}
