// Graphics importers: components that read BMP, PNG, JPEG and GIF pictures, and the
// movie importers' look-up of data they can import.
#include "codecs/importers.h"
#include "codecs/picture_codecs.h"
#include "components/components.h"
#include "components/data_handlers.h"
#include "files/files.h"
#include "library.h"
#include "memory.h"

namespace qtimpl {

constexpr OSType kGraphicsImporterType = FOUR_CHAR_CODE("grip");

class GraphicsImporter : public ComponentObject {
 public:
  GraphicsImporter() : ComponentObject(kGraphicsImporterType) {}
  OpenedReference data;
};

std::unique_ptr<ComponentObject> OpenGraphicsImporter(const ComponentEntry&) {
  return std::make_unique<GraphicsImporter>();
}

namespace {

ComponentInstance ImporterFor(OpenedReference data) {
  const OSType subtype = PictureFormatOf(data);
  Check(subtype != 0, cantFindHandler);
  const Component component = FindComponent(kGraphicsImporterType, subtype);
  Check(component != nullptr, cantFindHandler);
  const ComponentInstance instance = OpenInstance(component);
  InstanceAs<GraphicsImporter>(instance, kGraphicsImporterType).data = std::move(data);
  return instance;
}

}  // namespace

OSErr GetGraphicsImporterForFile(const FSSpec* file, ComponentInstance* importer) {
  Check(file != nullptr && importer != nullptr, paramErr);
  *importer = nullptr;
  const std::string path = PathOfSpec(*file);
  *importer = ImporterFor({FileBytes(path), path, ""});
  return noErr;
}

OSErr GetGraphicsImporterForDataRef(Handle dataRef, OSType dataRefType, ComponentInstance* importer) {
  Check(importer != nullptr, paramErr);
  *importer = nullptr;
  *importer = ImporterFor(OpenDataReference(dataRefType, BytesOf(dataRef).copy()));
  return noErr;
}

ComponentResult GraphicsImportGetNaturalBounds(GraphicsImportComponent importer, Rect* bounds) {
  Check(bounds != nullptr, paramErr);
  const PictureSize size = NaturalSizeOf(InstanceAs<GraphicsImporter>(importer, kGraphicsImporterType).data);
  *bounds = {0, 0, static_cast<short>(size.height), static_cast<short>(size.width)};
  return noErr;
}

// The movie importer for the data: the component for its format. Pictures are no movies
// to our importers, whatever the flags.
OSErr GetMovieImporterForDataRef(OSType dataRefType, Handle dataRef, long, Component* importer) {
  Check(importer != nullptr, paramErr);
  *importer = nullptr;
  const OSType subtype = ImportedFormatOf(OpenDataReference(dataRefType, BytesOf(dataRef).copy()));
  Check(subtype != 0, cantFindHandler);
  *importer = FindComponent(FOUR_CHAR_CODE("eat "), subtype);
  Check(*importer != nullptr, cantFindHandler);
  return noErr;
}

}  // namespace qtimpl
