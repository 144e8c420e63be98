// A plug-in made only for the host's tests of calls by declaration: Integer
// parameters, properties and event results of every kind the host converts into, fields
// at offsets no word is aligned to, a method of 17 arguments, and an event its handler may
// answer by calling back into the plug-in; and the calling shapes of call_shapes_plugin.cpp.
#include <rb/records.h>

#include <cstring>
#include <iterator>

namespace {

struct CallProbeFields {
  int32_t count;       // 0: Count, read and written by the host
  int32_t amount;      // 4: behind Amount's accessors
  int32_t level;       // 8: behind the Level get/set pair
  uint8_t packed[12];  // 12: OddCount at 13, OddLabel at 17, read and written by the host
};

constexpr uint32_t kOddCountOffset = 13;
constexpr uint32_t kOddLabelOffset = 17;

extern REALclassDefinition gCallProbeClass;
REALevent gEvents[] = {{"Ask(x as integer) as integer", 0}};

CallProbeFields* Fields(REALobject object) { return ClassData<CallProbeFields>(object, gCallProbeClass); }

int32_t Echo(REALobject, int32_t x) { return x; }

int32_t Sum(REALobject, int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f, int32_t g, int32_t h,
            int32_t i, int32_t j, int32_t k, int32_t l, int32_t m, int32_t n, int32_t o, int32_t p, int32_t q) {
  return a + b + c + d + e + f + g + h + i + j + k + l + m + n + o + p + q;
}

int32_t RaiseAsk(REALobject object, int32_t x) {
  auto handler = reinterpret_cast<int32_t (*)(REALobject, int32_t)>(GetEventInstance(object, gEvents[0].hostWord));
  return handler != nullptr ? handler(object, x) : 0;
}

int32_t GetAmount(REALobject object, int32_t) { return Fields(object)->amount; }
void SetAmount(REALobject object, int32_t, int32_t value) { Fields(object)->amount = value; }

int32_t GetLevel(REALobject object) { return Fields(object)->level; }
void SetLevel(REALobject object, int32_t level) { Fields(object)->level = level; }

int32_t OddCountSeenByPlugin(REALobject object) {
  int32_t value;
  std::memcpy(&value, reinterpret_cast<char*>(Fields(object)) + kOddCountOffset, sizeof value);
  return value;
}

void Halve(int32_t* n) { *n /= 2; }

// The label the host wrote holds one reference.
void Destroy(REALobject object) {
  char* field = reinterpret_cast<char*>(Fields(object)) + kOddLabelOffset;
  REALstring label;
  std::memcpy(&label, field, sizeof label);
  if (label != nullptr) REALUnlockString(label);
}

REALproperty gProperties[] = {
    DirectProperty("Count", "Integer", 0, Write::Direct),
    AccessorProperty("Amount", "Integer", GetAmount, SetAmount),
    DirectProperty("OddCount", "Integer", kOddCountOffset, Write::Direct),
    DirectProperty("OddLabel", "String", kOddLabelOffset, Write::Direct),
};

REALmethodDefinition gMethods[] = {
    Method(Echo, "Echo(x as integer) as integer"),
    Method(Sum,
           "Sum(a as integer, b as integer, c as integer, d as integer, e as integer, f as integer, g as integer, "
           "h as integer, i as integer, j as integer, k as integer, l as integer, m as integer, n as integer, "
           "o as integer, p as integer, q as integer) as integer"),
    Method(RaiseAsk, "RaiseAsk(x as integer) as integer"),
    GetSetMethod(GetLevel, SetLevel, "Level as integer"),
    {nullptr, FunctionWord(SetLevel), "Floor as integer", 0},  // assigned, never called
    Method(OddCountSeenByPlugin, "OddCountSeenByPlugin as integer"),
};

REALmethodDefinition gGlobals[] = {
    Method(Halve, "Halve(byref n as integer)"),
};

REALclassDefinition gCallProbeClass =
    ClassRecord("CallProbeKZV", nullptr, sizeof(CallProbeFields), nullptr, FunctionWord(Destroy),
                {gProperties, std::size(gProperties), gMethods, std::size(gMethods), gEvents, std::size(gEvents)});

}  // namespace

void RegisterCallShapes();  // call_shapes_plugin.cpp

void PluginEntry() {
  RegisterClassDefinition(&gCallProbeClass);
  RegisterMethods(gGlobals);
  RegisterCallShapes();
}
