// Movies from data references and from new-movie properties.
#include <cstring>

#include "seam_parts.h"

#include "components/data_handlers.h"
#include "files/native_files.h"
#include "library.h"
#include "memory.h"
#include "objects.h"
#include "resets.h"
#include "text_objects.h"
#include "toolbox/model.h"

namespace qtimpl {

Movie NewMovieOfData(const OpenedReference& data, short flags);

namespace {

// The data reference the last NewMovieFromDataRef was given, for tests.
struct LastDataReference {
  std::string bytes;
};
LastDataReference& lastDataReference() { return processWide<LastDataReference>(); }
const ResetHook resetLastDataReference([] { lastDataReference().bytes.clear(); });

}  // namespace

OSErr NewMovieFromDataRef(Movie* movie, short flags, short*, Handle dataRef, OSType dataRefType) {
  Check(movie != nullptr, paramErr);
  *movie = nullptr;
  const std::string reference = BytesOf(dataRef).copy();
  lastDataReference().bytes = reference;
  *movie = NewMovieOfData(OpenDataReference(dataRefType, reference), flags);
  return noErr;
}

namespace {

constexpr OSType kDataLocation = FOUR_CHAR_CODE("dloc");

struct MovieProperties {
  std::string path;
  bool located = false;
  bool active = false;
  bool preservePitch = false;
};

bool BooleanValue(const QTNewMoviePropertyElement& property) {
  Check(property.propValueSize == 1 && property.propValueAddress != nullptr, paramErr);
  return *static_cast<const Boolean*>(property.propValueAddress) != 0;
}

// A text object's path, with Windows separators where the program gave them.
std::string PathValue(const QTNewMoviePropertyElement& property) {
  Check(property.propValueSize == sizeof(CFStringRef) && property.propValueAddress != nullptr, paramErr);
  std::string path = Utf8Of(*static_cast<const CFStringRef*>(property.propValueAddress));
  for (char& c : path) c = c == '\\' ? '/' : c;
  return path;
}

// What one property asks for; its status tells whether it was understood.
void Take(QTNewMoviePropertyElement& property, MovieProperties& movie) {
  const OSType kind = property.propClass;
  const OSType id = property.propID;
  property.propStatus = noErr;
  if (kind == kDataLocation && (id == FOUR_CHAR_CODE("cfwp") || id == FOUR_CHAR_CODE("cfnp"))) {
    Check(!movie.located, paramErr);
    movie.path = PathValue(property);
    movie.located = true;
  } else if (kind == FOUR_CHAR_CODE("mprp") && id == FOUR_CHAR_CODE("actv")) {
    movie.active = BooleanValue(property);
  } else if (kind == FOUR_CHAR_CODE("audi") && id == FOUR_CHAR_CODE("aucp")) {
    movie.preservePitch = BooleanValue(property);
  } else if (kind == FOUR_CHAR_CODE("mins") && id == FOUR_CHAR_CODE("asok")) {
    BooleanValue(property);  // loading is never asynchronous here
  } else {
    property.propStatus = kQTPropertyNotSupportedErr;
    Check(kind != kDataLocation, kQTPropertyNotSupportedErr);
  }
}

}  // namespace

OSStatus NewMovieFromProperties(ItemCount inputCount, QTNewMoviePropertyElement* inputProperties, ItemCount,
                                QTNewMoviePropertyElement*, Movie* movie) {
  Check(movie != nullptr && (inputProperties != nullptr || inputCount == 0), paramErr);
  *movie = nullptr;
  MovieProperties wanted;
  for (ItemCount i = 0; i < inputCount; ++i) Take(inputProperties[i], wanted);
  Check(wanted.located, paramErr);
  const Movie made = NewMovieOfData({FileBytes(wanted.path), native::FileNameOf(wanted.path), ""},
                                    wanted.active ? newMovieActive : 0);
  MovieOf(made).ratePreservesPitch = wanted.preservePitch;
  *movie = made;
  return noErr;
}

}  // namespace qtimpl

namespace qtseam {

std::string lastMovieDataReference() { return qtimpl::lastDataReference().bytes; }

}  // namespace qtseam
