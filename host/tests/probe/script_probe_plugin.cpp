// A deliverable made only for the script runner's tests: overloads told apart by count
// and type, ByRef parameters (one a Double), a get/set pair, and properties holding an
// object and a string, so that scripts reach each of them by declared names.
#include <rb/records.h>

#include <utility>

namespace {

struct ScriptProbeFields {
  REALobject tag;    // 0: Tag, read and written by the host
  REALstring label;  // 4: Label, read and written by the host
  int32_t level;     // 8: behind the Level get/set pair
};

extern REALclassDefinition gScriptProbeClass;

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

// The fields the host wrote hold one reference each.
void Destroy(REALobject object) {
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

REALclassDefinition gScriptProbeClass = ClassRecord("ScriptProbeKZV", nullptr, sizeof(ScriptProbeFields), nullptr,
                                                    FunctionWord(Destroy), Tables(gProperties, gMethods));

}  // namespace

void PluginEntry() {
  RegisterClassDefinition(&gScriptProbeClass);
  RegisterMethods(gGlobals);
}
