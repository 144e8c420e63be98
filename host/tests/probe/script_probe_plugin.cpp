// A plug-in made only for the script runner's tests: overloads told apart by count and
// type, ByRef parameters (one a Double), a get/set pair, properties holding an object and
// a string, an event raised while the object is destroyed, and a control that raises an
// event when the host tells it of a change, so that scripts reach each of them by
// declared names.
#include <rb/records.h>

#include <iterator>
#include <utility>

namespace {

struct ScriptProbeFields {
  REALobject tag;    // 0: Tag, read and written by the host
  REALstring label;  // 4: Label, read and written by the host
  int32_t level;     // 8: behind the Level get/set pair
};

extern REALclassDefinition gScriptProbeClass;
REALevent gScriptProbeEvents[] = {{"Destroying", 0}};

ScriptProbeFields* Fields(REALobject object) { return ClassData<ScriptProbeFields>(object, gScriptProbeClass); }

REALstring Text(const char* text) { return StringFromCString(text, kREALEncodingUTF8); }

REALstring KindOfInteger(REALobject, int32_t) { return Text("Integer"); }
REALstring KindOfDouble(REALobject, double) { return Text("Double"); }
REALstring KindOfString(REALobject, REALstring) { return Text("String"); }
REALstring KindOfPair(REALobject, int32_t, int32_t) { return Text("two Integers"); }

void Swap(REALobject, int32_t* a, int32_t* b) { std::swap(*a, *b); }
// The string written there is handed over to the caller.
void Greet(REALobject, REALstring* text) { *text = Text("written by the plug-in"); }

int32_t GetLevel(REALobject object) { return Fields(object)->level; }
void SetLevel(REALobject object, int32_t level) { Fields(object)->level = level; }

REALstring NoText(REALobject) { return nullptr; }

void Twice(int32_t* n) { *n *= 2; }
void StoreDouble(double* target, double value) { *target = value; }

// The program hears of the object's end first; the fields the host wrote hold one
// reference each.
void Destroy(REALobject object) {
  if (void* handler = GetEventInstance(object, gScriptProbeEvents[0].hostWord)) {
    reinterpret_cast<void (*)(REALobject)>(handler)(object);
  }
  ScriptProbeFields* fields = Fields(object);
  if (fields->tag != nullptr) REALUnlockObject(std::exchange(fields->tag, nullptr));
  if (fields->label != nullptr) REALUnlockString(std::exchange(fields->label, nullptr));
}

REALproperty gProperties[] = {
    DirectProperty("Tag", "Object", 0, Write::Direct),
    DirectProperty("Label", "String", 4, Write::Direct),
};

REALmethodDefinition gMethods[] = {
    Method(KindOfInteger, "KindOf(x as integer) as string"),
    Method(KindOfDouble, "KindOf(x as double) as string"),
    Method(KindOfString, "KindOf(x as string) as string"),
    Method(KindOfPair, "KindOf(x as integer, y as integer) as string"),
    Method(Swap, "Swap(byref a as integer, byref b as integer)"),
    Method(Greet, "Greet(byref text as string)"),
    GetSetMethod(GetLevel, SetLevel, "Level as integer"),
    Method(NoText, "NoText as string"),
};

REALmethodDefinition gGlobals[] = {
    Method(Twice, "Twice(byref n as integer)"),
    Method(StoreDouble, "StoreDouble(byref target as double, value as double)"),
};

REALclassDefinition gScriptProbeClass =
    ClassRecord("ScriptProbeKZV", nullptr, sizeof(ScriptProbeFields), nullptr, FunctionWord(Destroy),
                {gProperties, std::size(gProperties), gMethods, std::size(gMethods), gScriptProbeEvents, 1});

// ProbeControlKZV: a control without data whose one event, Changed, tells the program what
// the host said changed (2 enabled, 4 visible, 8 bounds).
REALevent gProbeControlEvents[] = {{"Changed(what as integer)", 0}};

void ControlStateChanged(REALobject control, uint32_t changed) {
  if (void* handler = GetEventInstance(control, gProbeControlEvents[0].hostWord)) {
    reinterpret_cast<void (*)(REALobject, int32_t)>(handler)(control, static_cast<int32_t>(changed));
  }
}

constexpr int kStateChangedPosition = 19;  // counted from 0
void* gProbeControlBehaviour[kControlBehaviourPositions] = {};

REALcontrol gProbeControl = {
    kREALControlRecordVersion, "ProbeControlKZV", 0, 0, 0, 0, 100, 20, nullptr, 0, nullptr, 0, gProbeControlEvents,
    1, gProbeControlBehaviour, 0, {},
};

}  // namespace

void PluginEntry() {
  RegisterClassDefinition(&gScriptProbeClass);
  RegisterMethods(gGlobals);
  gProbeControlBehaviour[kStateChangedPosition] = FunctionWord(ControlStateChanged);
  RegisterControl(&gProbeControl);
}
