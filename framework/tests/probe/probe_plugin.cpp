// A plug-in built only for the framework's own tests: it exposes the shared helpers
// and the record forms through registered methods, so that tests reach them through the
// host as a program would.
#include <rb/global_buffer.h>
#include <rb/records.h>

#include <cstring>

namespace {

// The offsets are part of the contract with `gProperties`: 4 bytes of counter and 60 unused put
// `stored` at 64 and `readOnlyStored` at 68. Moving a field without changing the numbers there
// makes the host read and write the wrong bytes.
struct ProbeFields {
  int32_t counter;          // 0
  uint8_t unused[60];
  int32_t stored;           // 64: read and written by the host directly
  int32_t readOnlyStored;   // 68: read by the host, changed only by the plug-in
};

// Declared ahead because the definition needs the method table, the table needs the functions, and
// they reach their data through this record.
extern REALclassDefinition gProbeClass;
// The 0 is a place for the host word, which the host writes when the class is registered, so the
// array cannot be const and RaiseAsk works only after registration.
REALevent gProbeEvents[] = {{"Ask(x as integer) as integer", 0}};

ProbeFields* Fields(REALobject object) { return ClassData<ProbeFields>(object, gProbeClass); }

// Fifteen methods, each answering its own number, to check the method table's form.
template <int32_t N>
int32_t Numbered(REALobject) { return N; }

int32_t StoredSeenByPlugin(REALobject object) { return Fields(object)->stored; }
void BumpReadOnly(REALobject object) { ++Fields(object)->readOnlyStored; }

int32_t RaiseAsk(REALobject object, int32_t x) {
  // The cast must match the declared event, with the object put before its parameters. A null
  // instance means that the program set no handler, and the answer is then 0.
  auto handler = reinterpret_cast<int32_t (*)(REALobject, int32_t)>(GetEventInstance(object, gProbeEvents[0].hostWord));
  return handler != nullptr ? handler(object, x) : 0;
}

REALstring PathOf(REALfolderItem item) { return FolderItemPath(item); }
REALstring FromCString(REALstring s) { return StringFromCString(StringChars(s), kREALEncodingASCII); }
// `count` is passed on unchanged, so that tests can reach the helper's own treatment of zero and
// negative counts.
REALstring FromBytes(REALstring s, int32_t count) { return StringFromBytes(StringChars(s), count, kREALEncodingASCII); }
REALmemoryBlock BlockFromBytes(REALstring s) {
  return MemoryBlockFromBytes(s != nullptr ? StringChars(s) : nullptr, static_cast<int32_t>(StringLength(s)));
}
double VersionSeen() { return HostVersion(); }

// Kept at namespace scope so that the outcome of the look-up, found or not, lasts from call to
// call. The template's signature and the declaration text describe the same function and must
// change together.
HostGlobalMethod<REALfolderItem(REALstring, int32_t)> gGetFolderItem{
    "GetFolderItem(path as string, pathMode as integer) as folderitem"};
REALfolderItem FolderFromHost(REALstring path) { return gGetFolderItem(path, 0); }

// Shared by the next two functions: StartThrottle sets the starting point from which Throttle
// measures, so it has to run first.
int32_t gLastYield = 0;
void StartThrottle() { YieldThrottleStart(&gLastYield); }
void Throttle(int32_t ticks) { YieldThrottle(ticks, &gLastYield); }

REALproperty gProperties[] = {
    DirectProperty("Stored", "Integer", 64, Write::Direct),
    DirectProperty("ReadOnlyStored", "Integer", 68, Write::ReadOnly),
};

// The order matters to the tests: RaiseAsk must stay at index 13, and places 12 to 14 hold named
// methods, which is why the numbers jump from M11 to M15.
REALmethodDefinition gMethods[] = {
    Method(Numbered<1>, "M1 as integer"),   Method(Numbered<2>, "M2 as integer"),
    Method(Numbered<3>, "M3 as integer"),   Method(Numbered<4>, "M4 as integer"),
    Method(Numbered<5>, "M5 as integer"),   Method(Numbered<6>, "M6 as integer"),
    Method(Numbered<7>, "M7 as integer"),   Method(Numbered<8>, "M8 as integer"),
    Method(Numbered<9>, "M9 as integer"),   Method(Numbered<10>, "M10 as integer"),
    Method(Numbered<11>, "M11 as integer"), Method(StoredSeenByPlugin, "StoredSeenByPlugin as integer"),
    Method(BumpReadOnly, "BumpReadOnly"),   Method(RaiseAsk, "RaiseAsk(x as integer) as integer"),
    Method(Numbered<15>, "M15 as integer"),
};

// A new entry here also changes the count of eight globals that StartsWithoutRegisterPluginVersion
// expects.
REALmethodDefinition gGlobals[] = {
    Method(PathOf, "PathOf(f as folderitem) as string"),
    Method(FromCString, "FromCString(s as string) as string"),
    Method(FromBytes, "FromBytes(s as string, count as integer) as string"),
    Method(BlockFromBytes, "BlockFromBytes(s as string) as memoryblock"),
    Method(VersionSeen, "VersionSeen as double"),
    Method(FolderFromHost, "FolderFromHost(path as string) as folderitem"),
    Method(StartThrottle, "StartThrottle"),
    Method(Throttle, "Throttle(ticks as integer)"),
};

// The counts 2, 15 and 1 are written by hand and must follow the arrays; a method added without
// raising 15 would not be registered.
REALclassDefinition gProbeClass = ClassRecord("ProbeKZV", nullptr, sizeof(ProbeFields), nullptr, nullptr,
                                              {gProperties, 2, gMethods, 15, gProbeEvents, 1});

}  // namespace

void PluginEntry() {
  RegisterClassDefinition(&gProbeClass);
  RegisterMethods(gGlobals);
}
