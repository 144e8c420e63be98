// Lazily resolved host entries. Each entry is its own wrapper with its own cache word:
// the first call asks the resolver by name; a null answer is not remembered, so the next
// call asks again. A missing entry answers its default (null, 0, 0.0, false, nothing).
#pragma once

#include "rb/host_types.h"

namespace rb {

// The resolver REALPluginMain received; null before start-up.
void* ResolveHostEntry(const char* name);

template <typename Signature>
class HostEntry;

// Splits a signature such as int32_t(REALmemoryBlock) into result and parameter types, so a call
// is checked by the compiler like that of an ordinary function.
template <typename Result, typename... Args>
class HostEntry<Result(Args...)> {
 public:
  // Keeps only the pointer, so the name must outlive the wrapper; the entries below pass string
  // literals. Being constexpr, it lets the global wrappers be set up at compile time, ready before
  // any dynamic initialiser runs.
  constexpr explicit HostEntry(const char* name) : name_(name) {}

  // The address is cast to the declared signature and nothing verifies it at run time: a signature
  // that differs from the host's function corrupts the call.
  Result operator()(Args... args) {
    if (address_ == nullptr) address_ = ResolveHostEntry(name_);
    // Result() is the zero value of the type, and for void a plain return. The caller cannot tell
    // this default from a real answer of 0 or null; where that matters, it asks available() first.
    if (address_ == nullptr) return Result();
    return reinterpret_cast<Result (*)(Args...)>(address_)(args...);
  }

  // Resolves and caches the address without calling it. CountWithinBlock needs this: the default 0
  // of a missing "memoryBlockGetSize" would look like an empty block and cut its count to 0.
  bool available() {
    if (address_ == nullptr) address_ = ResolveHostEntry(name_);
    return address_ != nullptr;
  }

 private:
  const char* name_;
  void* address_ = nullptr;
};

}  // namespace rb

// Declarations are enough here because the entries only pass pointers to these records; code that
// fills them includes their own headers.
struct REALclassDefinition;
struct REALmethodDefinition;
struct REALcontrol;
struct REALpictureDescription;

// The entries, named as the host names them. Only those a plug-in calls end up in it.
inline rb::HostEntry<void(int32_t)> RegisterPluginVersion{"RegisterPluginVersion"};
inline rb::HostEntry<void(REALclassDefinition*)> PluginRegisterClass{"PluginRegisterClass"};
inline rb::HostEntry<void(REALclassDefinition*)> PluginRegisterClassExtension{"PluginRegisterClassExtension"};
inline rb::HostEntry<void(REALmethodDefinition*)> PluginRegisterMethod{"PluginRegisterMethod"};
inline rb::HostEntry<void(REALcontrol*)> PluginRegisterControl{"PluginRegisterControl"};
inline rb::HostEntry<REALobject(const char*)> PluginNewInstance{"PluginNewInstance"};
inline rb::HostEntry<void(REALobject)> REALLockObject{"REALLockObject"};
inline rb::HostEntry<void(REALobject)> REALUnlockObject{"REALUnlockObject"};
inline rb::HostEntry<void(REALstring)> REALLockString{"REALLockString"};
inline rb::HostEntry<void(REALstring)> REALUnlockString{"REALUnlockString"};
inline rb::HostEntry<REALstring(const void*, int32_t)> REALBuildString{"REALBuildString"};
inline rb::HostEntry<void(REALstring, uint32_t)> REALSetStringEncoding{"REALSetStringEncoding"};
inline rb::HostEntry<uint32_t(REALstring)> REALGetStringEncoding{"REALGetStringEncoding"};
inline rb::HostEntry<REALstring(REALstring, uint32_t)> REALConvertString{"REALConvertString"};
inline rb::HostEntry<uint32_t(const char*)> REALGetFontEncoding{"REALGetFontEncoding"};
inline rb::HostEntry<REALstring(REALfolderItem)> REALpathFromFolderItem{"REALpathFromFolderItem"};
inline rb::HostEntry<REALfolderItem(const char*)> FolderItemFromPath{"FolderItemFromPath"};
inline rb::HostEntry<void*(const char*, const char*)> REALLoadGlobalMethod{"REALLoadGlobalMethod"};
inline rb::HostEntry<REALmemoryBlock(int32_t)> newMemoryBlock{"newMemoryBlock"};
inline rb::HostEntry<void*(REALmemoryBlock)> memoryBlockGetPtr{"memoryBlockGetPtr"};
inline rb::HostEntry<int32_t(REALmemoryBlock)> memoryBlockGetSize{"memoryBlockGetSize"};
inline rb::HostEntry<REALmemoryBlock(void*)> PtrToMemoryBlock{"PtrToMemoryBlock"};
inline rb::HostEntry<double()> REALGetRBVersion{"REALGetRBVersion"};
inline rb::HostEntry<void()> REALYieldToRB{"REALYieldToRB"};
inline rb::HostEntry<void*(REALobject, uint32_t)> GetEventInstance{"GetEventInstance"};
inline rb::HostEntry<void*(REALwindow)> REALGetWindowHandle{"REALGetWindowHandle"};
inline rb::HostEntry<REALpicture(int32_t, int32_t, int32_t)> newPicture{"newPicture"};
inline rb::HostEntry<REALgraphics(REALpicture)> pluginPictureGraphicsGetter{"pluginPictureGraphicsGetter"};
inline rb::HostEntry<void*(REALgraphics)> REALGraphicsDC{"REALGraphicsDC"};
inline rb::HostEntry<int32_t()> REALenterMovies{"REALenterMovies"};
inline rb::HostEntry<void*(REALmovie)> getMovieMovie{"getMovieMovie"};
inline rb::HostEntry<void(REALmovie, void*)> REALSetMovieMovie{"REALSetMovieMovie"};
inline rb::HostEntry<void*(REALobject)> getMoviePlayerController{"getMoviePlayerController"};
inline rb::HostEntry<void(REALpicture, REALpictureDescription*)> lockPictureDescription{"lockPictureDescription"};
inline rb::HostEntry<void(REALpicture)> unlockPictureDescription{"unlockPictureDescription"};
inline rb::HostEntry<REALpicture(void*, RBBoolean)> REALBuildPictureFromDIB{"REALBuildPictureFromDIB"};
inline rb::HostEntry<void(void*, REALpicture, const REALrect*, int32_t)> drawPicturePrimitive{"drawPicturePrimitive"};
