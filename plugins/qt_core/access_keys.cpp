// The movie extensions that register and unregister QuickTime access keys; the receiving
// movie is not used.
#include <algorithm>
#include <cstring>

#include "qt_core.h"
#include "qt_core_quicktime.h"

namespace {

using AccessKeyCall = OSErr (*)(ConstStr255Param, long, Handle);

int32_t CallWithKey(REALstring keyType, RBBoolean systemWide, REALstring key, AccessKeyCall call) {
  if (QuickTimeReadyFlag() == 0) return -1;
  // The key type as a length-prefixed string; a longer one is cut at 255 characters.
  Str255 type = {};
  const uint32_t length = std::min<uint32_t>(StringLength(keyType), 255);
  type[0] = static_cast<unsigned char>(length);
  std::memcpy(type + 1, StringChars(keyType), length);
  Handle handle = nullptr;
  if (StringLength(key) > 0 && HandleOfString(key, &handle) != noErr) return -1;
  const OSErr result = call(type, systemWide ? 1 : 0, handle);
  if (handle != nullptr) DisposeHandle(handle);
  return result;
}

OSErr Register(ConstStr255Param type, long flags, Handle key) { return QTRegisterAccessKey(type, flags, key); }
OSErr Unregister(ConstStr255Param type, long flags, Handle key) { return QTUnregisterAccessKey(type, flags, key); }

}  // namespace

int32_t RegisterAccessKey(REALmovie, REALstring keyType, RBBoolean systemWide, REALstring key) {
  return CallWithKey(keyType, systemWide, key, Register);
}

int32_t UnregisterAccessKey(REALmovie, REALstring keyType, RBBoolean systemWide, REALstring key) {
  return CallWithKey(keyType, systemWide, key, Unregister);
}
