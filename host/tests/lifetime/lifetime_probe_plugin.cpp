// A plug-in made for the host's object-lifetime tests: its destructor does what a
// careless plug-in might do with the object being destroyed.
#include <rb/records.h>

namespace {

enum DestructorDoes : int32_t {
  kNothing = 0,
  kLockAndUnlockItself = 1,
  kRaiseEventWithItself = 2,
  kKeepAReference = 3,
};

struct LifetimeFields {
  int32_t destructorDoes;  // 0
};

extern REALclassDefinition gLifetimeClass;
REALevent gEvents[] = {{"Dying", 0}};

void Destruct(REALobject self) {
  switch (ClassData<LifetimeFields>(self, gLifetimeClass)->destructorDoes) {
    case kLockAndUnlockItself:
      REALLockObject(self);
      REALUnlockObject(self);
      break;
    case kRaiseEventWithItself:
      if (auto handler = reinterpret_cast<void (*)(REALobject)>(GetEventInstance(self, gEvents[0].hostWord))) {
        handler(self);
      }
      break;
    case kKeepAReference:
      REALLockObject(self);
      break;
    default:
      break;
  }
}

// Unlocks a string the caller holds after setting its reference count to 0, as a plug-in
// that wrote over the count would.
void UnlockZeroCount(REALstring s, int32_t countOffset) {
  *reinterpret_cast<uint32_t*>(reinterpret_cast<char*>(s) + countOffset) = 0;
  REALUnlockString(s);
}

REALproperty gProperties[] = {
    DirectProperty("DestructorDoes", "Integer", 0, Write::Direct),
};

REALmethodDefinition gGlobals[] = {
    Method(UnlockZeroCount, "UnlockZeroCount(s as string, countOffset as integer)"),
};

REALclassDefinition gLifetimeClass = ClassRecord("LifetimeKZV", nullptr, sizeof(LifetimeFields), nullptr,
                                                 FunctionWord(Destruct), {gProperties, 1, nullptr, 0, gEvents, 1});

}  // namespace

void PluginEntry() {
  RegisterClassDefinition(&gLifetimeClass);
  RegisterMethods(gGlobals);
}
