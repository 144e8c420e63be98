// What KZVMainPlugin registers, in the order the host receives it.
#include <qt/start.h>
#include <rb/fixed_answers.h>
#include <rb/records.h>

#include <cstddef>

#include "main_utilities.h"
#include "string_memory_block.h"
#include "style_data.h"
#include "system_utilities.h"

namespace {

using S = StyleDataFields;

// The text in each row is the declaration programs see, and it must agree with the C++ function
// beside it. The instance comes first in C++ but is left out of the text: Write(data as string) is
// StdoutWrite(REALobject, REALstring).
REALmethodDefinition gStdoutMethods[] = {
    Method(StdoutWrite, "Write(data as string)"),
};

REALmethodDefinition gStdinMethods[] = {
    Method(StdinRead, "Read(count as integer) as string"),
};

// Offsets point into StyleDataFields, so the order of rows here is free while the field layout is
// not. Rows with a setter are those where a write must also change other fields: FontID and
// FontName displace each other, TextColor and its components are recomputed from one another, and
// Text updates textLength. Red, Green and Blue share one setter, told apart by the field offset it
// receives. Rows without a setter are independent, so writing Style leaves Bold, Italic and
// Underline as they were.
REALproperty gStyleDataProperties[] = {
    StoredProperty("Bold", "Boolean", offsetof(S, bold)),
    StoredProperty("TextOffset", "Integer", offsetof(S, textOffset)),
    StoredProperty("Italic", "Boolean", offsetof(S, italic)),
    StoredProperty("TextHeight", "Integer", offsetof(S, textHeight)),
    StoredProperty("Underline", "Boolean", offsetof(S, underline)),
    DirectReadProperty("FontID", "Integer", offsetof(S, fontID), SetStyleFontID),
    StoredProperty("Outline", "Boolean", offsetof(S, outline)),
    DirectReadProperty("FontName", "String", offsetof(S, fontName), SetStyleFontName),
    StoredProperty("Shadow", "Boolean", offsetof(S, shadow)),
    StoredProperty("TextSize", "Integer", offsetof(S, textSize)),
    StoredProperty("Condense", "Boolean", offsetof(S, condense)),
    DirectReadProperty("TextColor", "Color", offsetof(S, textColor), SetStyleTextColor),
    StoredProperty("Extend", "Boolean", offsetof(S, extend)),
    DirectReadProperty("Red", "Integer", offsetof(S, red), SetStyleColorComponent),
    StoredProperty("ColorAvailable", "Boolean", offsetof(S, colorAvailable)),
    DirectReadProperty("Green", "Integer", offsetof(S, green), SetStyleColorComponent),
    StoredProperty("FontAvailable", "Boolean", offsetof(S, fontAvailable)),
    DirectReadProperty("Blue", "Integer", offsetof(S, blue), SetStyleColorComponent),
    DirectReadProperty("Text", "String", offsetof(S, text), SetStyleText),
    DirectProperty("TextLength", "Integer", offsetof(S, textLength), Write::ReadOnly),
    StoredProperty("Style", "Integer", offsetof(S, style)),
};

// A program may overwrite Count, which changes only the number read back: lookup and release both
// follow the node links until they end.
REALproperty gStyleDataListProperties[] = {
    StoredProperty("Count", "Integer", offsetof(StyleDataListFields, count)),
};

// The return type in the text has to match the name under which gStyleDataClass is registered.
REALmethodDefinition gStyleDataListMethods[] = {
    Method(StyleDataListStyle, "Style(index as integer) as StyleDataKZV"),
};

using T = TimeZoneFields;

// The deltas are read straight from instance fields and refuse writes; Latitude and Longitude are
// obtained by calling a function.
REALproperty gTimeZoneProperties[] = {
    DirectProperty("GmtDeltaTotalseconds", "Integer", offsetof(T, totalSeconds), Write::ReadOnly),
    DirectProperty("GmtDeltaSeconds", "Integer", offsetof(T, seconds), Write::ReadOnly),
    DirectProperty("GmtDeltaMinutes", "Integer", offsetof(T, minutes), Write::ReadOnly),
    DirectProperty("GmtDeltaHours", "Integer", offsetof(T, hours), Write::ReadOnly),
    AccessorProperty("Latitude", "Double", TimeZoneLatitude),
    AccessorProperty("Longitude", "Double", TimeZoneLongitude),
};

REALproperty gKeyCodesProperties[] = {
    StoredProperty("LastError", "Integer", offsetof(KeyCodesFields, lastError)),
    StoredProperty("State", "Integer", offsetof(KeyCodesFields, state)),
    AccessorProperty("Name", "String", KeyCodesName),
};

// Two names lead to KeyCodesKeyCodeToAscii, so KeyCodeToAscii and KeyCodeToAsciiWithSecondKeyCode
// answer alike, and a change to that function alters both.
REALmethodDefinition gKeyCodesMethods[] = {
    Method(KeyCodesUpdate, "Update"),
    Method(KeyCodesAsciiToKeyCode, "AsciiToKeyCode(ascii as integer) as integer"),
    Method(KeyCodesKeyCodeToAscii, "KeyCodeToAscii(keycode as integer) as integer"),
    Method(KeyCodesKeyCodeToAscii, "KeyCodeToAsciiWithSecondKeyCode(keycode as integer) as integer"),
    Method(KeyCodesTestForKeyDown, "TestForKeyDown(keycode as integer) as boolean"),
    Method(KeyCodesTestForAsciiKeyDown, "TestForAsciiKeyDown(ascii as integer) as boolean"),
};

// The folder item is the hidden first argument, which is why it appears in the C++ parameter types
// but not in the text. Rows made with FixedMethod give a constant answer: no object for the two
// FSRef calls, -1 for FlushVolumeKZV, false for the resource fork. Their type lists must still
// mirror the declaration, as with REALstring* for the byref name.
REALmethodDefinition gFolderItemMethods[] = {
    Method(VolumeSizeKB, "VolumeSizeKBKZV as Integer"),
    Method(VolumeSize, "VolumeSizeKZV as Double"),
    Method(VolumeFreeSizeKB, "VolumeFreeSizeKBKZV as Integer"),
    Method(VolumeFreeSize, "VolumeFreeSizeKZV as Double"),
    Method(FileSpecOfFolderItem, "FSSpecKZV as memoryblock"),
    FixedMethod<kNoObject, REALfolderItem>("FSRefKZV as memoryblock"),
    FixedMethod<kNoObject, REALfolderItem, REALstring*>("FSRefNameKZV(byref name as string) as memoryblock"),
    FixedMethod<-1, REALfolderItem>("FlushVolumeKZV as integer"),
    Method(IsFileDataForkOpenReadWrite, "IsFileDataForkOpenReadWriteKZV as boolean"),
    FixedMethod<kFalse, REALfolderItem>("IsFileResourceForkOpenReadWriteKZV as boolean"),
};

// An extension adds methods to a class the host already has, so it names that class and brings no
// instance data, constructor or destructor.
REALclassDefinition gFolderItemExtension = ExtensionRecord("folderitem", gFolderItemMethods);

// Only a getter is supplied. The block's address and size words describe the string stored at
// creation, so replacing that string alone would leave them pointing at the old characters. The
// getter also locks the string for its caller, which a plain field read would not do.
REALproperty gStringMemoryBlockProperties[] = {
    AccessorProperty("StorageString", "String", StringMemoryBlockStorageString),
};

// Both functions are registered again as global methods in gBookkeepingMethods. That works because
// the receiver here and the explicit argument there arrive as the same first parameter.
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
    Method(MemoryBlockToStringWithLength,
           "MemoryBlockToStringWithLengthKZV(s as memoryblock,len as integer) as string"),
    Method(CloneString, "CloneStringKZV(s as string) as string"),
    Method(CloneMemoryBlock, "CloneMemoryBlockKZV(s as memoryblock) as memoryblock"),
    Method(CloneMemoryBlockWithLength, "CloneMemoryBlockWithLengthKZV(s as memoryblock,len as integer) as memoryblock"),
    Method(ReturnErrPtr, "ReturnErrPtrKZV as Integer"),
    Method(ReturnOutPtr, "ReturnOutPtrKZV as Integer"),
    Method(ReturnInPtr, "ReturnInPtrKZV as Integer"),
    Method(BitwiseXORStringBytes, "BitwiseXORStringBytesKZV(s as string, v as integer) as string"),
};

// SetSoundVolumeKZV calls its argument percent, but the function takes a fraction: 0.5 becomes
// 32767 of 65535, and 50 is held to 1.0, full volume. The NoEffectMethod rows keep their names
// callable without doing anything.
REALmethodDefinition gSystemMethods[] = {
    Method(Delay, "DelayKZV(time as double)"),
    Method(SetSoundVolume, "SetSoundVolumeKZV(percent as double)"),
    Method(GetSoundVolume, "GetSoundVolumeKZV as double"),
    Method(SetSoundMute, "SetSoundMuteKZV(mute as boolean)"),
    Method(GetSoundMute, "GetSoundMuteKZV as boolean"),
    Method(ShowTheCursor, "ShowCursorKZV"),
    Method(HideTheCursor, "HideCursorKZV"),
    NoEffectMethod("ObscureCursorKZV"),
    NoEffectMethod("FlashMenuBarKZV"),
    Method(SystemFontName, "SystemFontKZV as string"),
    Method(GetDoubleClickInterval, "GetDoubleClickIntervalKZV as integer"),
    Method(FolderItemOfFileSpec, "NewFolderItemFSSpecKZV(fsspec as memoryblock) as FolderItem"),
    FixedMethod<kNoObject, REALmemoryBlock>("NewFolderItemFSRefKZV(fsref as memoryblock) as FolderItem"),
    FixedMethod<kNoObject, REALmemoryBlock, REALstring>(
        "NewFolderItemFSRefNameKZV(fsref as memoryblock,name as string) as FolderItem"),
};

// NewStringMemoryBlock creates its object by class name, so it depends on gStringMemoryBlockClass
// being registered under that same name.
REALmethodDefinition gBookkeepingMethods[] = {
    Method(GetObjectMemoryAddress, "GetObjectMemoryAddressKZV(o as object) as integer"),
    Method(GetStringMemoryAddress, "GetStringMemoryAddressKZV(s as string) as integer"),
    Method(GetObjectLockCount, "GetObjectLockCountKZV(o as object) as integer"),
    Method(GetStringLockCount, "GetStringLockCountKZV(s as string) as integer"),
    Method(NewStringMemoryBlock, "NewStringMemoryBlockKZV(data as string) as StringMemoryBlockKZV"),
};

// No instance data is used; the one byte is what the host gives each object.
REALclassDefinition gStdoutClass =
    ClassRecord("StdoutKZV", nullptr, sizeof(StandardStreamFields), FunctionWord(Fixed<void, REALobject>),
                FunctionWord(Fixed<void, REALobject>), Tables(gStdoutMethods));
// Construction and destruction do nothing because StdinRead asks for the input handle on every
// call; an instance holds nothing to open or release.
REALclassDefinition gStdinClass =
    ClassRecord("StdinKZV", nullptr, sizeof(StandardStreamFields), FunctionWord(Fixed<void, REALobject>),
                FunctionWord(Fixed<void, REALobject>), Tables(gStdinMethods));

}  // namespace

REALclassDefinition gTimeZoneClass = ClassRecord("TimeZoneKZV", nullptr, sizeof(TimeZoneFields),
                                                 FunctionWord(TimeZoneConstructor), nullptr,
                                                 Tables(gTimeZoneProperties));
// The destructor releases nothing: the layout handle is the system's.
REALclassDefinition gKeyCodesClass =
    ClassRecord("KeyCodesKZV", nullptr, sizeof(KeyCodesFields), FunctionWord(KeyCodesConstructor),
                FunctionWord(Fixed<void, REALobject>), Tables(gKeyCodesProperties, gKeyCodesMethods));
// This record needs external linkage: StyleData() in style_data.h uses it to find an instance's
// fields. There is no constructor, so the code relies on new instances starting zeroed; the
// setters and the destructor unlock whatever non-null string pointer they find.
REALclassDefinition gStyleDataClass =
    ClassRecord("StyleDataKZV", nullptr, sizeof(StyleDataFields), nullptr, FunctionWord(StyleDataDestructor),
                Tables(gStyleDataProperties));
// Here too the absent constructor means that first must start as null, or the destructor would
// walk a stray pointer. StyleRunCollection::toList fills the fields after creating the object.
REALclassDefinition gStyleDataListClass =
    ClassRecord("StyleDataListKZV", nullptr, sizeof(StyleDataListFields), nullptr,
                FunctionWord(StyleDataListDestructor), Tables(gStyleDataListProperties, gStyleDataListMethods));
// MemoryBlock is the superclass, so the object can be passed wherever a memoryblock is expected.
// The destructor gives up the lock on the string, which must last as long as the block because the
// block's bytes are the string's own characters.
REALclassDefinition gStringMemoryBlockClass =
    ClassRecord("StringMemoryBlockKZV", "MemoryBlock", sizeof(StringMemoryBlockFields), nullptr,
                FunctionWord(StringMemoryBlockDestructor), Tables(gStringMemoryBlockProperties));

// Plugin classes are registered before the global methods whose declarations name them, such as
// StyleDataListKZV and StringMemoryBlockKZV. The records and tables are passed from static
// storage, and the class records stay in use afterwards for finding instance data.
void PluginEntry() {
  EnterMoviesAtStart();
  RegisterClassDefinition(&gStdoutClass);
  RegisterClassDefinition(&gStdinClass);
  // StyleDataKZV precedes the list class, whose Style method returns it.
  RegisterClassDefinition(&gStyleDataClass);
  RegisterClassDefinition(&gStyleDataListClass);
  RegisterClassDefinition(&gTimeZoneClass);
  RegisterClassDefinition(&gKeyCodesClass);
  RegisterClassExtension(&gFolderItemExtension);
  RegisterClassExtension(&gObjectExtension);
  // This must stay ahead of gBookkeepingMethods, where NewStringMemoryBlockKZV declares this class
  // as its result.
  RegisterClassDefinition(&gStringMemoryBlockClass);
  RegisterMethods(gConversionMethods);
  RegisterMethods(gSystemMethods);
  RegisterMethods(gBookkeepingMethods);
}
