// The call probe's calling shapes, for the tests of the host's caller on every side it
// runs on: global methods of every count of argument words a call passes, answering in
// each register; methods of every count after their object; doubles at even and odd
// words; results of every kind (a boolean in AL alone); byref parameters of every kind;
// and the events of class CallShapesKZV, one per result kind and one with parameters of
// every kind, raised through the handlers the host hands out.
#include <rb/records.h>

#include <cstdio>
#include <iterator>
#include <utility>

#include "call_shapes.h"

namespace {

using call_shapes::Fold;
using call_shapes::Quarters;

template <size_t>
using Int = int32_t;
template <size_t>
using Real = double;

struct ShapesFields {
  int32_t tag;  // 0: Tag, read and written by the host
};

extern REALclassDefinition gShapesClass;
ShapesFields* Fields(REALobject object) { return ClassData<ShapesFields>(object, gShapesClass); }

uint32_t gLastNote = 0;

template <size_t... I>
int32_t IntegerWords(Int<I>... values) {
  return static_cast<int32_t>(Fold(values...));
}

template <size_t... I>
double DoubleWords(Int<I>... values) {
  return Fold(values...) + 0.5;
}

template <size_t... I>
void NoteWords(Int<I>... values) {
  gLastNote = Fold(values...);
}

extern REALclassDefinition gWordsClass;

template <size_t... I>
int32_t MethodWords(REALobject object, Int<I>... values) {
  return static_cast<int32_t>(Fold(ClassData<ShapesFields>(object, gWordsClass)->tag, values...));
}

template <size_t... I>
double DoubleArguments(Real<I>... values) {
  return Fold(Quarters(values)...) + 0.5;
}

template <size_t... I>
double OddDoubleArguments(int32_t first, Real<I>... values) {
  return Fold(first, Quarters(values)...) + 0.5;
}

int32_t LastNote() { return static_cast<int32_t>(gLastNote); }

// The whole word a function answers; a boolean result is its low byte alone.
uint32_t BooleanFromWord(int32_t word) { return static_cast<uint32_t>(word); }
int32_t ColorFromWord(int32_t word) { return word; }

REALstring Text(int32_t n) {
  char text[32];
  std::snprintf(text, sizeof text, "text %d", static_cast<int>(n));
  return StringFromCString(text, kREALEncodingUTF8);
}

REALobject Twin(REALobject object) {
  REALobject twin = PluginNewInstance("CallShapesKZV");
  if (twin != nullptr) Fields(twin)->tag = Fields(object)->tag + 1;
  return twin;
}

// Each byref value changed: the strings and objects replaced by new ones, handed over.
void Bump(int32_t* integer, double* number, bool* boolean, int32_t* color, REALstring* text, REALobject* object) {
  *integer += 1;
  *number += 0.5;
  *boolean = !*boolean;
  *color ^= 0xFFFFFF;
  char bumped[64];
  std::snprintf(bumped, sizeof bumped, "%.*s!", static_cast<int>(StringLength(*text)), StringChars(*text));
  *text = StringFromCString(bumped, kREALEncodingUTF8);
  *object = *object != nullptr ? Twin(*object) : nullptr;
}

enum Event : uint32_t { kMixed, kAskDouble, kAskBoolean, kAskText, kAskTwin, kTell };

REALevent gEvents[] = {
    {"Mixed(a as integer, b as double, c as boolean, d as string, e as CallShapesKZV, f as color, g as double, "
     "h as integer, i as integer) as integer",
     0},
    {"AskDouble(x as double) as double", 0},
    {"AskBoolean(x as integer) as boolean", 0},
    {"AskText(x as integer) as string", 0},
    {"AskTwin as CallShapesKZV", 0},
    {"Tell(x as integer)", 0},
};

template <typename Handler>
Handler HandlerOf(REALobject object, Event event) {
  return reinterpret_cast<Handler>(GetEventInstance(object, gEvents[event].hostWord));
}

// Each Raise method passes its arguments to the event's handler and answers its answer; -1,
// 0.0, nil or nothing when no handler is set.
int32_t RaiseMixed(REALobject object, int32_t a, double b, bool c, REALstring d, REALobject e, int32_t f, double g,
                   int32_t h, int32_t i) {
  auto handler = HandlerOf<int32_t (*)(REALobject, int32_t, double, bool, REALstring, REALobject, int32_t, double,
                                       int32_t, int32_t)>(object, kMixed);
  return handler != nullptr ? handler(object, a, b, c, d, e, f, g, h, i) : -1;
}

double RaiseAskDouble(REALobject object, double x) {
  auto handler = HandlerOf<double (*)(REALobject, double)>(object, kAskDouble);
  return handler != nullptr ? handler(object, x) : 0.0;
}

// The answer as the plug-in reads a boolean, from AL: 1 or 0, -1 without a handler.
int32_t RaiseAskBoolean(REALobject object, int32_t x) {
  auto handler = HandlerOf<bool (*)(REALobject, int32_t)>(object, kAskBoolean);
  return handler != nullptr ? (handler(object, x) ? 1 : 0) : -1;
}

// The handler's string and object come with a reference, which passes on to the host.
REALstring RaiseAskText(REALobject object, int32_t x) {
  auto handler = HandlerOf<REALstring (*)(REALobject, int32_t)>(object, kAskText);
  return handler != nullptr ? handler(object, x) : nullptr;
}

REALobject RaiseAskTwin(REALobject object) {
  auto handler = HandlerOf<REALobject (*)(REALobject)>(object, kAskTwin);
  return handler != nullptr ? handler(object) : nullptr;
}

void RaiseTell(REALobject object, int32_t x) {
  auto handler = HandlerOf<void (*)(REALobject, int32_t)>(object, kTell);
  if (handler != nullptr) handler(object, x);
}

REALproperty gProperties[] = {
    StoredProperty("Tag", "Integer", 0),
};

REALmethodDefinition gMethods[] = {
    Method(Twin, "Twin as CallShapesKZV"),
    Method(RaiseMixed,
           "RaiseMixed(a as integer, b as double, c as boolean, d as string, e as CallShapesKZV, f as color, "
           "g as double, h as integer, i as integer) as integer"),
    Method(RaiseAskDouble, "RaiseAskDouble(x as double) as double"),
    Method(RaiseAskBoolean, "RaiseAskBoolean(x as integer) as integer"),
    Method(RaiseAskText, "RaiseAskText(x as integer) as string"),
    Method(RaiseAskTwin, "RaiseAskTwin as CallShapesKZV"),
    Method(RaiseTell, "RaiseTell(x as integer)"),
};

REALclassDefinition gShapesClass =
    ClassRecord("CallShapesKZV", nullptr, sizeof(ShapesFields), nullptr, nullptr,
                {gProperties, std::size(gProperties), gMethods, std::size(gMethods), gEvents, std::size(gEvents)});

REALmethodDefinition gGlobals[] = {
    Method(LastNote, "LastNote as integer"),
    Method(BooleanFromWord, "BooleanFromWord(word as integer) as boolean"),
    Method(ColorFromWord, "ColorFromWord(word as integer) as color"),
    Method(Text, "Text(n as integer) as string"),
    Method(Bump,
           "Bump(byref i as integer, byref d as double, byref b as boolean, byref c as color, byref s as string, "
           "byref o as CallShapesKZV)"),
};

// The declarations made at start-up: "Name2(a0 as integer, a1 as double) as integer".
char gDeclarationText[128 * 1024];
size_t gDeclarationUsed = 0;

const char* Declare(const char* name, size_t index, size_t count, const char* firstType, const char* type,
                    const char* result) {
  char* start = gDeclarationText + gDeclarationUsed;
  const size_t room = sizeof gDeclarationText - gDeclarationUsed;
  size_t used = std::snprintf(start, room, "%s%u(", name, static_cast<unsigned>(index));
  for (size_t i = 0; i < count && used < room; ++i) {
    used += std::snprintf(start + used, room - used, "%sa%u as %s", i > 0 ? ", " : "", static_cast<unsigned>(i),
                          i == 0 && firstType != nullptr ? firstType : type);
  }
  if (used < room) used += std::snprintf(start + used, room - used, ")%s%s", *result != 0 ? " as " : "", result);
  gDeclarationUsed += used < room ? used + 1 : room;
  return start;
}

// The families of functions, each with N = 0, 1, ... parameters of its kind (after the
// leading ones it always has).
struct IntegerWordsFamily {
  template <size_t... I>
  static constexpr auto function = &IntegerWords<I...>;
};
struct DoubleWordsFamily {
  template <size_t... I>
  static constexpr auto function = &DoubleWords<I...>;
};
struct NoteWordsFamily {
  template <size_t... I>
  static constexpr auto function = &NoteWords<I...>;
};
struct MethodWordsFamily {
  template <size_t... I>
  static constexpr auto function = &MethodWords<I...>;
};
struct DoubleArgumentsFamily {
  template <size_t... I>
  static constexpr auto function = &DoubleArguments<I...>;
};
struct OddDoubleArgumentsFamily {
  template <size_t... I>
  static constexpr auto function = &OddDoubleArguments<I...>;
};

template <typename Family, size_t... I>
void* FunctionOf(std::index_sequence<I...>) {
  return FunctionWord(Family::template function<I...>);
}

struct Shape {
  const char* name;
  const char* firstType;  // the leading parameter's type; null when there is none
  const char* type;
  const char* result;
};

// One method record per N, its declaration made from `shape`.
template <typename Family, size_t... N>
REALmethodDefinition* FamilyRecords(const Shape& shape, std::index_sequence<N...>) {
  static REALmethodDefinition records[] = {{FunctionOf<Family>(std::make_index_sequence<N>()), nullptr, "", 0}...};
  const size_t leading = shape.firstType != nullptr ? 1 : 0;
  for (size_t n = 0; n < sizeof...(N); ++n) {
    records[n].declaration = Declare(shape.name, n, n + leading, shape.firstType, shape.type, shape.result);
  }
  return records;
}

template <typename Family, size_t Count>
void RegisterFamily(const Shape& shape) {
  REALmethodDefinition* records = FamilyRecords<Family>(shape, std::make_index_sequence<Count>());
  RegisterMethods(records, Count);
}

// Counts of words up to one past what a call passes, so that the longest is refused.
constexpr size_t kWordCounts = call_shapes::kMostWords + 2;

REALproperty gWordsProperties[] = {
    StoredProperty("Tag", "Integer", 0),
};

REALclassDefinition gWordsClass;

}  // namespace

void RegisterCallShapes() {
  RegisterClassDefinition(&gShapesClass);
  RegisterMethods(gGlobals);
  RegisterFamily<IntegerWordsFamily, kWordCounts>({"IntegerWords", nullptr, "integer", "integer"});
  RegisterFamily<DoubleWordsFamily, kWordCounts>({"DoubleWords", nullptr, "integer", "double"});
  RegisterFamily<NoteWordsFamily, kWordCounts>({"NoteWords", nullptr, "integer", ""});
  // Two words each: up to one past the most, after an even and after an odd count of words.
  RegisterFamily<DoubleArgumentsFamily, call_shapes::kMostWords / 2 + 2>(
      {"DoubleArguments", nullptr, "double", "double"});
  RegisterFamily<OddDoubleArgumentsFamily, call_shapes::kMostWords / 2 + 1>(
      {"OddDoubleArguments", "integer", "double", "double"});
  constexpr size_t kMethods = kWordCounts - 1;  // the object takes a word
  REALmethodDefinition* methods = FamilyRecords<MethodWordsFamily>({"MethodWords", nullptr, "integer", "integer"},
                                                                   std::make_index_sequence<kMethods>());
  gWordsClass = ClassRecord("CallWordsKZV", nullptr, sizeof(ShapesFields), nullptr, nullptr,
                            {gWordsProperties, std::size(gWordsProperties), methods, kMethods, nullptr, 0});
  RegisterClassDefinition(&gWordsClass);
}
