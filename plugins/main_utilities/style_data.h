// StyleDataKZV (one style run) and StyleDataListKZV (the runs of a decoded style block).
#pragma once

#include <rb/plugin.h>

#include <cstddef>

// Every field is read by the host directly at its offset.
struct StyleDataFields {
  RBBoolean bold;
  int32_t textOffset;
  RBBoolean italic;
  int32_t textHeight;
  RBBoolean underline;
  int32_t fontID;
  RBBoolean outline;
  REALstring fontName;  // owned, locked
  RBBoolean shadow;
  int32_t textSize;
  RBBoolean condense;
  int32_t textColor;
  RBBoolean extend;
  int32_t red;
  RBBoolean colorAvailable;
  int32_t green;
  RBBoolean fontAvailable;
  int32_t blue;
  REALstring text;  // owned, locked
  int32_t textLength;
  int32_t style;
};
static_assert(sizeof(StyleDataFields) == 84, "StyleDataKZV instance data");
static_assert(offsetof(StyleDataFields, textOffset) == 4, "read by the host");
static_assert(offsetof(StyleDataFields, italic) == 8, "read by the host");
static_assert(offsetof(StyleDataFields, textHeight) == 12, "read by the host");
static_assert(offsetof(StyleDataFields, underline) == 16, "read by the host");
static_assert(offsetof(StyleDataFields, fontID) == 20, "read by the host");
static_assert(offsetof(StyleDataFields, outline) == 24, "read by the host");
static_assert(offsetof(StyleDataFields, fontName) == 28, "read by the host");
static_assert(offsetof(StyleDataFields, shadow) == 32, "read by the host");
static_assert(offsetof(StyleDataFields, textSize) == 36, "read by the host");
static_assert(offsetof(StyleDataFields, condense) == 40, "read by the host");
static_assert(offsetof(StyleDataFields, textColor) == 44, "read by the host");
static_assert(offsetof(StyleDataFields, extend) == 48, "read by the host");
static_assert(offsetof(StyleDataFields, red) == 52, "read by the host");
static_assert(offsetof(StyleDataFields, colorAvailable) == 56, "read by the host");
static_assert(offsetof(StyleDataFields, green) == 60, "read by the host");
static_assert(offsetof(StyleDataFields, fontAvailable) == 64, "read by the host");
static_assert(offsetof(StyleDataFields, blue) == 68, "read by the host");
static_assert(offsetof(StyleDataFields, text) == 72, "read by the host");
static_assert(offsetof(StyleDataFields, textLength) == 76, "read by the host");
static_assert(offsetof(StyleDataFields, style) == 80, "read by the host");

// One run in a list; the list holds a reference on its run.
struct StyleRunNode {
  StyleRunNode* next;
  REALobject run;
};

struct StyleDataListFields {
  int32_t count;  // read and written by the host directly
  StyleRunNode* first;
};
static_assert(sizeof(StyleDataListFields) == 8, "StyleDataListKZV instance data");
static_assert(offsetof(StyleDataListFields, count) == 0, "read by the host");

extern REALclassDefinition gStyleDataClass;
extern REALclassDefinition gStyleDataListClass;

inline StyleDataFields* StyleData(REALobject run) { return ClassData<StyleDataFields>(run, gStyleDataClass); }
inline StyleDataListFields* StyleDataList(REALobject list) {
  return ClassData<StyleDataListFields>(list, gStyleDataListClass);
}

// Runs collected while decoding, in order. Whatever is not handed to a list object is
// released when the collection goes.
class StyleRunCollection {
 public:
  StyleRunCollection() = default;
  ~StyleRunCollection();
  StyleRunCollection(const StyleRunCollection&) = delete;
  StyleRunCollection& operator=(const StyleRunCollection&) = delete;

  // Takes over the caller's reference on `run`; a run that cannot be kept is released.
  void append(REALobject run);
  // A new StyleDataListKZV holding the runs, or nil (no runs, or no list object).
  REALobject toList();

 private:
  StyleRunNode* first_ = nullptr;
  StyleRunNode* last_ = nullptr;
  int32_t count_ = 0;
};

// Registered functions.
void StyleDataDestructor(REALobject run);
void SetStyleFontID(REALobject run, int32_t param, int32_t fontID);
void SetStyleFontName(REALobject run, int32_t param, REALstring name);
void SetStyleTextColor(REALobject run, int32_t param, int32_t color);
void SetStyleColorComponent(REALobject run, int32_t fieldOffset, int32_t value);
void SetStyleText(REALobject run, int32_t param, REALstring text);

void StyleDataListDestructor(REALobject list);
REALobject StyleDataListStyle(REALobject list, int32_t index);

REALobject DecompileMacStyleData(REALstring text, REALstring styles);
REALobject DecompileWinStyleData(REALstring text, REALstring styles);
