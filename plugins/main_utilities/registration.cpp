// What KZVMainPlugin registers, in the order the host receives it. The system utilities
// of the deliverable take the places marked below.
#include <rb/records.h>

#include <cstddef>

#include "main_utilities.h"
#include "string_memory_block.h"
#include "style_data.h"

namespace {

using S = StyleDataFields;

REALproperty Stored(const char* name, const char* type, uint32_t offset) {
  return DirectProperty(name, type, offset, Write::Direct);
}

REALproperty gStyleDataProperties[] = {
    Stored("Bold", "Boolean", offsetof(S, bold)),
    Stored("TextOffset", "Integer", offsetof(S, textOffset)),
    Stored("Italic", "Boolean", offsetof(S, italic)),
    Stored("TextHeight", "Integer", offsetof(S, textHeight)),
    Stored("Underline", "Boolean", offsetof(S, underline)),
    DirectReadProperty("FontID", "Integer", offsetof(S, fontID), SetStyleFontID),
    Stored("Outline", "Boolean", offsetof(S, outline)),
    DirectReadProperty("FontName", "String", offsetof(S, fontName), SetStyleFontName),
    Stored("Shadow", "Boolean", offsetof(S, shadow)),
    Stored("TextSize", "Integer", offsetof(S, textSize)),
    Stored("Condense", "Boolean", offsetof(S, condense)),
    DirectReadProperty("TextColor", "Color", offsetof(S, textColor), SetStyleTextColor),
    Stored("Extend", "Boolean", offsetof(S, extend)),
    DirectReadProperty("Red", "Integer", offsetof(S, red), SetStyleColorComponent),
    Stored("ColorAvailable", "Boolean", offsetof(S, colorAvailable)),
    DirectReadProperty("Green", "Integer", offsetof(S, green), SetStyleColorComponent),
    Stored("FontAvailable", "Boolean", offsetof(S, fontAvailable)),
    DirectReadProperty("Blue", "Integer", offsetof(S, blue), SetStyleColorComponent),
    DirectReadProperty("Text", "String", offsetof(S, text), SetStyleText),
    DirectProperty("TextLength", "Integer", offsetof(S, textLength), Write::ReadOnly),
    Stored("Style", "Integer", offsetof(S, style)),
};

REALproperty gStyleDataListProperties[] = {
    Stored("Count", "Integer", offsetof(StyleDataListFields, count)),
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
  RegisterClassDefinition(&gStyleDataClass);
  RegisterClassDefinition(&gStyleDataListClass);
  // System utilities: the classes TimeZoneKZV and KeyCodesKZV, then the folderitem extension.
  RegisterClassExtension(&gObjectExtension);
  RegisterClassDefinition(&gStringMemoryBlockClass);
  RegisterMethods(gConversionMethods);
  // System utilities: the global methods from DelayKZV to NewFolderItemFSRefNameKZV.
  RegisterMethods(gBookkeepingMethods);
}
