// What KZVFontPlugin registers: font activation for folder items, through the two font
// resource functions of "Gdi32" found when the plug-in starts, and the font iteration
// classes, which enumerate nothing on Windows and answer fixed values.
#include <windows.h>
#include <wingdi.h>

#include <rb/records.h>

namespace {

using FontResourceFunction = int(WINAPI*)(LPCSTR, DWORD, PVOID);

// Both pointers are set once by LookUpFontFunctions and only read afterwards. Null means the
// function was not found, and each can be missing without the other.
FontResourceFunction gAddFontResource = nullptr;
FontResourceFunction gRemoveFontResource = nullptr;

// A missing export gives null, and the casts keep it null for ChangeFontResource to test. The step
// through void (*)() avoids a direct cast between unlike function types, which compilers may warn
// about.
FontResourceFunction FontFunction(HMODULE gdi32, const char* name) {
  return reinterpret_cast<FontResourceFunction>(reinterpret_cast<void (*)()>(GetProcAddress(gdi32, name)));
}

// The library stays loaded for the functions' sake.
void LookUpFontFunctions() {
  HMODULE gdi32 = LoadLibraryA("Gdi32");
  // Both pointers stay null, so both folder item methods answer -1 and the rest of the plug-in
  // still registers.
  if (gdi32 == nullptr) return;
  gAddFontResource = FontFunction(gdi32, "AddFontResourceExA");
  gRemoveFontResource = FontFunction(gdi32, "RemoveFontResourceExA");
}

// 0 when fonts were added or removed, 1 when none were, -1 when nothing could be tried.
template <FontResourceFunction* Function>
int32_t ChangeFontResource(REALfolderItem file, RBBoolean onlyLocal) {
  // The template takes the address of the pointer, not its value: the method tables are built
  // before PluginEntry fills the pointer, so it has to be read at call time.
  if (*Function == nullptr) return -1;
  REALstring path = FolderItemPath(file);
  // Tested before any characters are taken; there is no string to release on this way out.
  if (path == nullptr) return -1;
  // A removal has to name the same flag as the adding call: a font added with FR_PRIVATE is not
  // removed with 0. Adding returns the number of fonts added and removing returns nonzero for
  // success, so > 0 serves both.
  const int changed = (*Function)(StringChars(path), onlyLocal ? FR_PRIVATE : 0, nullptr);
  // Released only after the call, because the characters passed to it belong to the string.
  REALUnlockString(path);
  return changed > 0 ? 0 : 1;
}

// FontKZV's fields, read by the host; the plug-in never fills them on Windows.
namespace FontField {
// Byte offsets into an instance's data, handed to the host through Field. They must stay inside
// kFontDataSize: the last, Style at 64, ends at 68 of 92.
enum : uint32_t {
  Size = 0, File = 4, Bold = 8, Italic = 16, Underline = 24, Outline = 32, Shadow = 40, Condense = 48, Extend = 56,
  Format = 60, Style = 64,
};
}  // namespace FontField

// These sizes are what the class records below declare for an instance's data.
constexpr uint32_t kFontDataSize = 92;
constexpr uint32_t kFontFamilyDataSize = 2;
constexpr uint32_t kFontFamilyIteratorDataSize = 64;
constexpr uint32_t kFontFamilyFontIteratorDataSize = 68;

// Read-only for the program: an attempt to set such a property is refused by the host.
REALproperty Field(const char* name, const char* type, uint32_t offset) {
  return DirectProperty(name, type, offset, Write::ReadOnly);
}

REALproperty gFontProperties[] = {
    Field("Size", "Integer", FontField::Size),
    Field("File", "Folderitem", FontField::File),
    Field("Bold", "Boolean", FontField::Bold),
    Field("Italic", "Boolean", FontField::Italic),
    Field("Underline", "Boolean", FontField::Underline),
    Field("Outline", "Boolean", FontField::Outline),
    Field("Shadow", "Boolean", FontField::Shadow),
    Field("Condense", "Boolean", FontField::Condense),
    Field("Extend", "Boolean", FontField::Extend),
    Field("Format", "String", FontField::Format),
    Field("Style", "Integer", FontField::Style),
};

const auto Nothing = Fixed<void, REALobject>;
const auto Nil = Fixed<REALobject, REALobject>;
const auto Zero = Fixed<int32_t, REALobject>;
const auto EmptyString = Fixed<REALstring, REALobject>;

REALmethodDefinition gFontMethods[] = {
    Method(Zero, "GenerationCount as integer"),
};

REALmethodDefinition gFontFamilyFontIteratorMethods[] = {
    Method(Nil, "NextFont as FontKZV"),
    Method(Nothing, "Reset"),
    Method(Nothing, "Close"),
};

// Fonts answers nil, so a program never gets from a family to its font iterator. Name answers a
// string that reads as empty text.
REALmethodDefinition gFontFamilyMethods[] = {
    Method(Nil, "Fonts as FontFamilyFontIteratorKZV"),
    Method(EmptyString, "Name as string"),
    Method(Zero, "Encoding as integer"),
    Method(Zero, "GenerationCount as integer"),
    Method(Nothing, "Close"),
};

REALmethodDefinition gFontFamilyIteratorMethods[] = {
    Method(Nil, "NextFontFamily as FontFamilyKZV"),
    Method(Nothing, "Reset"),
    Method(Nothing, "Close"),
};

REALclassDefinition gFontClass =
    ClassRecord("FontKZV", nullptr, kFontDataSize, nullptr, nullptr, Tables(gFontProperties, gFontMethods));
REALclassDefinition gFontFamilyFontIteratorClass =
    ClassRecord("FontFamilyFontIteratorKZV", nullptr, kFontFamilyFontIteratorDataSize, nullptr,
                FunctionWord(Nothing), Tables(gFontFamilyFontIteratorMethods));
REALclassDefinition gFontFamilyClass = ClassRecord("FontFamilyKZV", nullptr, kFontFamilyDataSize, nullptr,
                                                   FunctionWord(Nothing), Tables(gFontFamilyMethods));
REALclassDefinition gFontFamilyIteratorClass =
    ClassRecord("FontFamilyIteratorKZV", nullptr, kFontFamilyIteratorDataSize, FunctionWord(Nothing),
                FunctionWord(Nothing), Tables(gFontFamilyIteratorMethods));

// Two instances of one template, differing in the pointer they read. The folder item arrives as
// the first parameter and OnlyLocal as the second.
REALmethodDefinition gFolderItemMethods[] = {
    Method(ChangeFontResource<&gAddFontResource>, "FontActivateKZV(OnlyLocal as boolean) as integer"),
    Method(ChangeFontResource<&gRemoveFontResource>, "FontDeactivateKZV(OnlyLocal as boolean) as integer"),
};

// Adds the two methods to the host's own folderitem class instead of defining a new one.
REALclassDefinition gFolderItemExtension = ExtensionRecord("folderitem", gFolderItemMethods);

// Global methods have no object, so the first parameter type is already the first declared
// argument. GetFontFamilyKZV does not look at the name, so a nil name gives nil like any other.
REALmethodDefinition gGlobalMethods[] = {
    Method(Fixed<int32_t>, "FontGenerationCountKZV as integer"),
    Method(Fixed<REALobject, REALstring>, "GetFontFamilyKZV(name as string) as FontFamilyKZV"),
};

}  // namespace

// The lookup comes first so that the pointers are settled before the methods that use them are
// registered. The records are passed by address and are globals, so they outlive this call.
void PluginEntry() {
  LookUpFontFunctions();
  RegisterClassDefinition(&gFontClass);
  RegisterClassDefinition(&gFontFamilyFontIteratorClass);
  RegisterClassDefinition(&gFontFamilyClass);
  RegisterClassDefinition(&gFontFamilyIteratorClass);
  RegisterClassExtension(&gFolderItemExtension);
  RegisterMethods(gGlobalMethods);
}
