#include "builtin_classes.h"

#include "pictures.h"
#include "controls.h"
#include "dates.h"
#include "system_windows.h"

#include <cstdlib>

namespace rbhost {

namespace {

void InitializeMemoryBlock(HostState& host, REALobject block) {
  *host.builtInFields<MemoryBlockFields>(block) = {nullptr, -1, 0, 1};
}

void ReleaseMemoryBlock(HostState& host, REALobject block) {
  auto* fields = host.builtInFields<MemoryBlockFields>(block);
  if (fields->ownsBytes) std::free(fields->bytes);
}

void ReleaseFolderItem(HostState& host, REALobject item) { std::free(host.builtInFields<FolderItemFields>(item)->path); }

const BuiltInClass kBuiltIns[] = {
    {"Object", BuiltIn::Object, nullptr, nullptr, nullptr},
    {"FolderItem", BuiltIn::FolderItem, nullptr, nullptr, ReleaseFolderItem},
    {"MemoryBlock", BuiltIn::MemoryBlock, nullptr, InitializeMemoryBlock, ReleaseMemoryBlock},
    {"Picture", BuiltIn::Picture, nullptr, nullptr, ReleasePicture},
    {"Graphics", BuiltIn::Graphics, nullptr, nullptr, ReleaseGraphics},
    {"Movie", BuiltIn::Movie, nullptr, nullptr, nullptr},
    {"EditableMovie", BuiltIn::Movie, "Movie", nullptr, nullptr},
    {"MoviePlayer", BuiltIn::MoviePlayer, nullptr, nullptr, nullptr},
    {"Window", BuiltIn::Window, nullptr, InitializeWindow, ReleaseWindow},
    {"Application", BuiltIn::Application, nullptr, nullptr, nullptr},
    {"PopupMenu", BuiltIn::PopupMenu, nullptr, nullptr, nullptr},
    {"Date", BuiltIn::Date, nullptr, InitializeDate, nullptr},
    {"RectControl", BuiltIn::Control, nullptr, InitializeControl, nullptr},
};

}  // namespace

const BuiltInClass* FindBuiltInClass(BuiltIn kind) {
  for (const BuiltInClass& b : kBuiltIns) {
    if (b.kind == kind) return &b;
  }
  return nullptr;
}

void AddBuiltInClasses(HostState& host) {
  for (const BuiltInClass& b : kBuiltIns) {
    ClassInfo cls;
    cls.name = b.name;
    cls.builtIn = b.kind;
    cls.hostClass = true;
    if (b.kind != BuiltIn::Object) cls.super = host.registry.findClass(b.superName != nullptr ? b.superName : "Object");
    cls.dataOffset = kObjectHeaderSize;
    cls.objectSize = kObjectHeaderSize;
    host.registry.addClass(std::move(cls));
  }
}

}  // namespace rbhost
