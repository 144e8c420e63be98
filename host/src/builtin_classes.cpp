#include "builtin_classes.h"

#include "movie_players.h"
#include "movies.h"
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
  // Bytes the block owns must come from malloc or its relatives; borrowed ones are left to their
  // owner.
  if (fields->ownsBytes) std::free(fields->bytes);
}

void ReleaseFolderItem(HostState& host, REALobject item) {
  std::free(host.builtInFields<FolderItemFields>(item)->path);
}

// The kinds whose objects carry fields of their own.
const BuiltInClass kBuiltIns[] = {
    {BuiltIn::FolderItem, nullptr, ReleaseFolderItem},
    {BuiltIn::MemoryBlock, InitializeMemoryBlock, ReleaseMemoryBlock},
    {BuiltIn::Picture, nullptr, ReleasePicture},
    {BuiltIn::Graphics, nullptr, ReleaseGraphics},
    {BuiltIn::Movie, nullptr, ReleaseMovie},
    {BuiltIn::MoviePlayer, nullptr, ReleaseMoviePlayer},
    {BuiltIn::Window, InitializeWindow, ReleaseWindow},
    {BuiltIn::Date, InitializeDate, nullptr},
    {BuiltIn::Control, InitializeControl, nullptr},
};

}  // namespace

const BuiltInClass* FindBuiltInClass(BuiltIn kind) {
  for (const BuiltInClass& b : kBuiltIns) {
    if (b.kind == kind) return &b;
  }
  return nullptr;
}

void AddBuiltInClasses(HostState& host) { AddHostClasses(host.registry, kObjectHeaderSize); }

}  // namespace rbhost
