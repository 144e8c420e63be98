// What KZVIconPlugin registers: IconKZV, IconFamilyKZV, the folderitem methods, then three
// global methods. Only the folderitem methods that draw or render shell icons do work;
// every other operation answers its fixed value and, where the table says so, sets the
// object's LastError to -1.
#include <rb/fixed_answers.h>

#include "icons.h"

namespace {

using Self = REALobject;
using Int = int32_t;

// Declared ahead of their definitions to break a circle: each record is built from its method
// table, the table holds instances of the templates below, and those instances take the record as
// a template argument. A reference to a declared record is enough for that.
extern REALclassDefinition gIconClass;
extern REALclassDefinition gIconFamilyClass;

// Sets LastError to -1 and answers `Answer`.
template <REALclassDefinition& Class, typename Fields, auto Answer, typename... Params>
decltype(Answer) Failing(Self self, Params...) {
  // The record finds the instance data and Fields says where lastError lies in it: at offset 8 for
  // an icon, at 12 for a family. The two must belong to the same class, because IconFields applied
  // to a family would write over its Valid field. The remaining arguments are ignored.
  ClassData<Fields>(self, Class)->lastError = -1;
  // Answer is a compile-time constant whose type is also the return type, which is why the tables
  // write Int{0} and not a bare 0.
  return Answer;
}

// The counterpart for methods without a result, which have no value that could be passed as
// Answer.
template <REALclassDefinition& Class, typename Fields, typename... Params>
void FailingCommand(Self self, Params...) {
  ClassData<Fields>(self, Class)->lastError = -1;
}

// Fixes record and field layout together, so that a table entry for an icon cannot name the
// family's layout by mistake. The two helpers that follow do the same for commands.
template <auto Answer, typename... Params>
REALmethodDefinition IconFailure(const char* declaration) {
  return Method(Failing<gIconClass, IconFields, Answer, Self, Params...>, declaration);
}

template <typename... Params>
REALmethodDefinition IconCommandFailure(const char* declaration) {
  return Method(FailingCommand<gIconClass, IconFields, Params...>, declaration);
}

template <typename... Params>
REALmethodDefinition FamilyCommandFailure(const char* declaration) {
  return Method(FailingCommand<gIconFamilyClass, IconFamilyFields, Self, Params...>, declaration);
}

// A picture property of the family: reading answers nil, assigning keeps nothing; both set
// LastError to -1.
REALmethodDefinition FamilyPicture(const char* declaration) {
  return GetSetMethod(Failing<gIconFamilyClass, IconFamilyFields, kNoObject, Self>,
                      FailingCommand<gIconFamilyClass, IconFamilyFields, Self, REALpicture>, declaration);
}

// The host reads and writes these fields by offset, with no getter or setter run. The -1 written
// by a failing method is therefore what a program reads next, and a value the program stores stays
// until the next failing method replaces it.
REALproperty gIconProperties[] = {
    StoredProperty("Handle", "Integer", offsetof(IconFields, handle)),
    StoredProperty("Valid", "Boolean", offsetof(IconFields, valid)),
    StoredProperty("LastError", "Integer", offsetof(IconFields, lastError)),
    StoredProperty("Release", "Boolean", offsetof(IconFields, release)),
};

// The three DrawIcon overloads differ in their number of integers, four, five and six, and the
// type list of each must keep step with its declaration. Entries made with FixedMethod or
// NoEffectMethod leave LastError alone, so PointInIcon and RectInIcon answer false without
// reporting a failure. The constructors do nothing either: a new icon keeps Handle 0 and Valid
// false whatever it was made from.
REALmethodDefinition gIconMethods[] = {
    IconCommandFailure<REALgraphics, Int, Int, Int, Int>(
        "DrawIcon(g as graphics,x as integer,y as integer,width as integer,height as integer)"),
    IconCommandFailure<REALgraphics, Int, Int, Int, Int, Int>(
        "DrawIcon(g as graphics,x as integer,y as integer,width as integer,height as integer,align as integer)"),
    IconCommandFailure<REALgraphics, Int, Int, Int, Int, Int, Int>(
        "DrawIcon(g as graphics,x as integer,y as integer,width as integer,height as integer,align as integer,"
        "transform as integer)"),
    IconFailure<kNoObject>("IconFamily as IconFamilyKZV"),
    IconFailure<kFalse>("IsIconRefMaskEmpty as boolean"),
    IconFailure<kNoObject>("GetForeground as IconKZV"),
    IconFailure<kNoObject>("GetBackground as IconKZV"),
    IconFailure<Int{0}>("RetainCount as integer"),
    FixedMethod<kFalse, Self, Int, Int, Int, Int, Int, Int, Int>(
        "PointInIcon(pointx as integer,pointy as integer,x as integer,y as integer,width as integer,"
        "height as integer,align as integer) as boolean"),
    FixedMethod<kFalse, Self, Int, Int, Int, Int, Int, Int, Int, Int, Int>(
        "RectInIcon(rectx as integer,recty as integer,rectwidth as integer,rectheight as integer,x as integer,"
        "y as integer,width as integer,height as integer,align as integer) as boolean"),
    NoEffectMethod<Self, REALfolderItem>("IconKZV(f as folderitem)"),
    NoEffectMethod<Self, REALstring, REALstring>("IconKZV(type as string, creator as string)"),
    NoEffectMethod<Self>("IconKZV"),
    NoEffectMethod<Self>("Close"),
};

REALproperty gIconFamilyProperties[] = {
    StoredProperty("Dither", "Boolean", offsetof(IconFamilyFields, dither)),
    StoredProperty("Handle", "Integer", offsetof(IconFamilyFields, handle)),
    StoredProperty("Valid", "Boolean", offsetof(IconFamilyFields, valid)),
    StoredProperty("LastError", "Integer", offsetof(IconFamilyFields, lastError)),
    StoredProperty("Release", "Boolean", offsetof(IconFamilyFields, release)),
};

// WriteFile, PutOnScrap and Register fail like the picture properties and set LastError. Data is
// different: it reads as no string, drops what is assigned and leaves LastError as it was, as does
// Close.
REALmethodDefinition gIconFamilyMethods[] = {
    FamilyPicture("Thumbnail32BitData as picture"),
    FamilyPicture("Thumbnail8BitMask as picture"),
    FamilyPicture("Huge1BitMask as picture"),
    FamilyPicture("Huge1BitData as picture"),
    FamilyPicture("Huge4BitData as picture"),
    FamilyPicture("Huge8BitData as picture"),
    FamilyPicture("Huge32BitData as picture"),
    FamilyPicture("Huge8BitMask as picture"),
    FamilyPicture("Large1BitMask as picture"),
    FamilyPicture("Large1BitData as picture"),
    FamilyPicture("Large4BitData as picture"),
    FamilyPicture("Large8BitData as picture"),
    FamilyPicture("Large32BitData as picture"),
    FamilyPicture("Large8BitMask as picture"),
    FamilyPicture("Small1BitMask as picture"),
    FamilyPicture("Small1BitData as picture"),
    FamilyPicture("Small4BitData as picture"),
    FamilyPicture("Small8BitData as picture"),
    FamilyPicture("Small32BitData as picture"),
    FamilyPicture("Small8BitMask as picture"),
    FamilyCommandFailure<REALfolderItem>("WriteFile(f as folderitem)"),
    FamilyCommandFailure<>("PutOnScrap"),
    Method(Failing<gIconFamilyClass, IconFamilyFields, kNoObject, Self, REALstring, REALstring>,
           "Register(creator as string, type as string) as IconKZV"),
    FixedAssignableMethod<kNoString, Self>("Data as string"),
    NoEffectMethod<Self>("Close"),
};

REALmethodDefinition gFolderItemMethods[] = {
    Method(IconPicture, "IconKZV as picture"),
    Method(IconPictureOfWidth, "IconKZV(width as integer) as picture"),
    Method(IconMaskPicture, "IconMaskKZV(width as integer) as picture"),
    Method(IconImagePicture, "IconImageKZV(width as integer) as picture"),
    Method(DrawShellIcon, "DrawIconKZV(g as Graphics,x as integer,y as integer)"),
    Method(DrawWideShellIcon, "DrawWideIconKZV(g as Graphics,x as integer,y as integer,width as integer)"),
    Method(DrawStoredIcon,
           "DrawWideIconKZV(g as Graphics,x as integer,y as integer,width as integer, WindowsIconIndex as integer)"),
    FixedMethod<kNoObject, Self>("OpenAsIconFamilyKZV as IconFamilyKZV"),
    FixedMethod<kNoObject, Self>("OpenAsIconsFamilyKZV as IconFamilyKZV"),
    FixedMethod<Int{-1}, Self>("RemoveCustomIconFromFileKZV as integer"),
    FixedMethod<Int{-1}, Self, REALobject, RBBoolean>(
        "AddCustomIconKZV(icon as IconFamilyKZV, Compat as boolean) as integer"),
    FixedMethod<Int{0}, Self>("FinderUpdateKZV as integer"),
};

// Like the other methods here that are declared to return an IconKZV or IconFamilyKZV, these
// answer nil, so a program gets such objects only by creating them itself.
REALmethodDefinition gGlobalMethods[] = {
    FixedMethod<kNoObject>("NewIconFamilyKZVFromScrap as IconFamilyKZV"),
    FixedMethod<kNoObject>("NewIconFamilyKZV as IconFamilyKZV"),
    FixedMethod<kNoObject, REALobject, REALobject>(
        "CompositeIconsKZV(ForeGround as IconKZV, BackGround as IconKZV) as IconKZV"),
};

// An extension adds methods to a class the host already has, so it needs no instance size or field
// layout of its own.
REALclassDefinition gFolderItemExtension = ExtensionRecord("folderitem", gFolderItemMethods);

// The instance size has to come from the same struct as the property offsets, or the host would
// read past the object's data. The function passed is an empty one: nothing in this plugin acts on
// Handle or Release when an icon goes away.
REALclassDefinition gIconClass = ClassRecord("IconKZV", nullptr, sizeof(IconFields), nullptr,
                                             FunctionWord(Fixed<void, Self>), Tables(gIconProperties, gIconMethods));
REALclassDefinition gIconFamilyClass =
    ClassRecord("IconFamilyKZV", nullptr, sizeof(IconFamilyFields), nullptr, FunctionWord(Fixed<void, Self>),
                Tables(gIconFamilyProperties, gIconFamilyMethods));

}  // namespace

void PluginEntry() {
  // Both classes are registered before the folderitem and global methods, whose declarations name
  // them as parameter and result types.
  RegisterClassDefinition(&gIconClass);
  RegisterClassDefinition(&gIconFamilyClass);
  RegisterClassExtension(&gFolderItemExtension);
  RegisterMethods(gGlobalMethods);
}
