#include "components/component_table.h"

#include "codecs/importers.h"
#include "codecs/sound_decoding.h"
#include "components/data_handlers.h"
#include "components/media_handlers.h"
#include "toolbox/media_types.h"
#include "toolbox/movie_controllers.h"
#include "toolbox/sound_converters.h"

namespace qtimpl {

namespace {

constexpr OSType kApple = FOUR_CHAR_CODE("appl");

ComponentEntry Entry(OSType type, OSType subtype, const char* name, const char* info,
                     std::unique_ptr<ComponentObject> (*open)(const ComponentEntry&) = nullptr) {
  return {{type, subtype, kApple, 0, 0}, name, info, open};
}

}  // namespace

std::vector<ComponentEntry> AllComponents() {
  std::vector<ComponentEntry> all;
  for (const MediaType& media : MediaTypes()) {
    all.push_back(Entry(kMediaHandlerType, media.type, media.handlerName, "Plays one kind of media", OpenMediaHandler));
  }
  const struct {
    OSType subtype;
    const char* name;
    const char* info;
  } kDataHandlers[] = {
      {FOUR_CHAR_CODE("ptr "), "Pointer Data Handler", "Reads movie data from memory"},
      {FOUR_CHAR_CODE("url "), "URL Data Handler", "Reads movie data from file URLs and paths"},
      {FOUR_CHAR_CODE("alis"), "Alias Data Handler", "Reads movie data from files"},
  };
  for (const auto& handler : kDataHandlers) {
    all.push_back(Entry(FOUR_CHAR_CODE("dhlr"), handler.subtype, handler.name, handler.info, OpenDataHandler));
  }
  all.push_back(Entry(FOUR_CHAR_CODE("play"), FOUR_CHAR_CODE("std "), "Standard Movie Controller",
                      "Plays, steps, selects and edits a movie", OpenMovieController));
  // The movie file's own importer, then those of the codecs.
  const char* const kImports = "Imports files as movies";
  all.push_back(Entry(FOUR_CHAR_CODE("eat "), FOUR_CHAR_CODE("MooV"), "QuickTime Movie", kImports));
  for (const ImporterComponent& importer : MovieImporterComponents()) {
    all.push_back(Entry(FOUR_CHAR_CODE("eat "), importer.subtype, importer.name, kImports));
  }
  for (const ImporterComponent& importer : GraphicsImporterComponents()) {
    all.push_back(
        Entry(FOUR_CHAR_CODE("grip"), importer.subtype, importer.name, "Reads pictures", OpenGraphicsImporter));
  }
  for (const SoundCodecComponent& codec : SoundDecompressorComponents()) {
    all.push_back(Entry(FOUR_CHAR_CODE("sdec"), codec.subtype, codec.name, "Converts sound to linear samples",
                        OpenSoundConverter));
  }
  return all;
}

}  // namespace qtimpl
