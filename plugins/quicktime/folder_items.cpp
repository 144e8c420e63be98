// The folderitem methods: movie and picture file tests, thumbnails of picture files, and
// the file opened as a movie, plainly, for editing, with flags or through new-movie
// properties.
#include <qt/helpers.h>

#include "quicktime_functions.h"
#include "thumbnails.h"

namespace {

constexpr short kOpenFlags = newMovieActive | newMovieDontAskUnresolvedDataRefs;  // 5

REALmovie OpenFile(REALfolderItem item, SInt8 permission, short flags, bool editable) {
  FSSpec spec;
  if (!FileSpecFromFolderItem(item, &spec)) return nullptr;
  short file = 0;
  if (OpenMovieFile(&spec, &file, permission) != noErr) return nullptr;
  Movie movie = nullptr;
  short resourceID = 0;
  const OSErr made = NewMovieFromFile(&movie, file, &resourceID, nullptr, flags, nullptr);
  CloseMovieFile(file);
  if (made != noErr || movie == nullptr) return nullptr;
  return editable ? AdoptEditableMovie(movie) : AdoptMovie(movie);
}

// The path as a text object: 16-bit characters, or characters of the path's encoding.
CFStringRef TextOfPath(REALstring path) {
  uint32_t encoding = REALGetStringEncoding(path);
  if (encoding == kREALEncodingUnknown) encoding = kREALEncodingMacRoman;
  if (encoding == kREALEncodingUTF16) {
    return CFStringCreateWithCharacters(nullptr, reinterpret_cast<const UniChar*>(StringChars(path)),
                                        static_cast<CFIndex>(StringLength(path) / 2));
  }
  return CFStringCreateWithCString(nullptr, StringChars(path), encoding);
}

}  // namespace

// A movie file ('MooV'), or a file a movie importer takes (graphics importers aside).
RBBoolean IsMovieFile(REALfolderItem item) {
  FSSpec spec;
  if (item == nullptr || !FileSpecFromFolderItem(item, &spec)) return false;
  FInfo info;
  if (FSpGetFInfo(&spec, &info) == noErr && info.fdType == FOUR_CHAR_CODE("MooV")) return true;
  AliasHandle alias = nullptr;
  if (NewAliasMinimal(&spec, &alias) != noErr || alias == nullptr) return false;
  Component importer = nullptr;
  const bool found = GetMovieImporterForDataRef(FOUR_CHAR_CODE("alis"), alias,
                                                kGetMovieImporterDontConsiderGraphicsImporters,
                                                &importer) == noErr &&
                     importer != nullptr;
  DisposeHandle(alias);
  return found;
}

RBBoolean IsPictureFile(REALfolderItem item) {
  FSSpec spec;
  if (item == nullptr || !FileSpecFromFolderItem(item, &spec)) return false;
  ComponentInstance importer = nullptr;
  const bool found = GetGraphicsImporterForFile(&spec, &importer) == noErr && importer != nullptr;
  if (importer != nullptr) CloseComponent(importer);
  return found;
}

REALpicture FileThumbnail(REALfolderItem item) {
  FSSpec spec;
  if (!FileSpecFromFolderItem(item, &spec)) return nullptr;
  short file = 0;
  if (FSpOpenDF(&spec, fsCurPerm, &file) != noErr) return nullptr;
  REALpicture result =
      Thumbnail([file](PicHandle thumbnail) { return MakeThumbnailFromPictureFile(file, 0, thumbnail, nullptr); });
  FSClose(file);
  return result;
}

REALmovie OpenAsMovie(REALfolderItem item) { return OpenFile(item, fsRdPerm, kOpenFlags, false); }

REALmovie OpenAsEditableMovie(REALfolderItem item) { return OpenFile(item, fsRdWrPerm, kOpenFlags, true); }

// Only the low 16 bits of the flags count.
REALmovie OpenAsMovieWithFlags(REALfolderItem item, int32_t flags) {
  return OpenFile(item, fsRdPerm, static_cast<short>(flags | kOpenFlags), false);
}

REALmovie OpenAsEditableMovieWithFlags(REALfolderItem item, int32_t flags) {
  return OpenFile(item, fsRdWrPerm, static_cast<short>(flags | kOpenFlags), true);
}

// QuickTime 7 makes the movie from new-movie properties: the file's Windows path, whether
// rate changes keep the pitch, the movie active, loading asynchronous or not.
REALmovie OpenAsMovieWithProperties(REALfolderItem item, RBBoolean preservePitch, RBBoolean async) {
  if (item == nullptr) return nullptr;
  long version = 0;
  if (Gestalt(FOUR_CHAR_CODE("qtim"), &version) != noErr || version < 0x07000000) return nullptr;
  REALstring path = REALpathFromFolderItem(item);
  if (path == nullptr) return nullptr;
  CFStringRef location = TextOfPath(path);
  REALUnlockString(path);
  if (location == nullptr) return nullptr;
  Boolean pitch = preservePitch != 0 ? 1 : 0;
  Boolean active = 1;
  Boolean asynchronous = async != 0 ? 1 : 0;
  QTNewMoviePropertyElement properties[] = {
      {FOUR_CHAR_CODE("dloc"), FOUR_CHAR_CODE("cfwp"), sizeof location, &location, 0},
      {FOUR_CHAR_CODE("audi"), FOUR_CHAR_CODE("aucp"), 1, &pitch, 0},
      {FOUR_CHAR_CODE("mprp"), FOUR_CHAR_CODE("actv"), 1, &active, 0},
      {FOUR_CHAR_CODE("mins"), FOUR_CHAR_CODE("asok"), 1, &asynchronous, 0},
  };
  Movie movie = nullptr;
  const OSStatus made = NewMovieFromProperties(4, properties, 0, nullptr, &movie);
  CFRelease(location);
  return made == noErr ? AdoptMovie(movie) : nullptr;
}
