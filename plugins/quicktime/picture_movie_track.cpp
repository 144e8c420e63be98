// The picture track's steps. Whatever a failing CreateTrack made stays in the fields until
// the next reset; the offscreen outlives clean-up unless ReleaseGWorld is set, since the
// program may hold it (GWorld).
#include "picture_movie_track.h"

#include <qt/helpers.h>
#include <rb/four_char_codes.h>

#include <initializer_list>

#include "saved_port.h"

namespace {

constexpr OSType kAnimation = FOUR_CHAR_CODE("rle ");
constexpr OSType kVideo = FOUR_CHAR_CODE("vide");
constexpr Fixed kNormalRate = 0x10000;
constexpr int32_t kNotReady = -1;

PictureMovieTrackFields& FieldsOf(REALobject object) {
  return *ClassData<PictureMovieTrackFields>(object, gPictureMovieTrackClass);
}

template <typename T>
T As(int32_t word) {
  return reinterpret_cast<T>(static_cast<intptr_t>(word));
}

template <typename T>
int32_t WordOf(T reference) {
  return static_cast<int32_t>(reinterpret_cast<intptr_t>(reference));
}

OSType CodecOf(const PictureMovieTrackFields& fields) {
  return fields.codec != nullptr ? OSTypeFromString(fields.codec) : kAnimation;
}

Rect FrameRect(const PictureMovieTrackFields& fields) {
  return Rect{0, 0, static_cast<short>(fields.height), static_cast<short>(fields.width)};
}

// The buffers go; the offscreen too when the program asked for it.
void CleanUp(PictureMovieTrackFields& fields) {
  for (void** handle : {&fields.compressedData, &fields.imageDescription}) {
    if (*handle != nullptr) DisposeHandle(static_cast<Handle>(*handle));
    *handle = nullptr;
  }
  if (fields.pixMap != nullptr) UnlockPixels(static_cast<PixMapHandle>(fields.pixMap));
  fields.pixMap = nullptr;
  if (fields.releaseGWorld && fields.gWorld != 0) {
    DisposeGWorld(As<GWorldPtr>(fields.gWorld));
    fields.gWorld = 0;
    fields.releaseGWorld = false;
  }
}

// Media edits still open stay open.
void Reset(PictureMovieTrackFields& fields) {
  CleanUp(fields);
  fields.track = 0;
  fields.media = 0;
  if (fields.movie != nullptr) REALUnlockObject(fields.movie);
  fields.movie = nullptr;
  fields.lastError = 0;
  fields.editing = false;
}

}  // namespace

void PictureMovieTrackConstruct(REALobject object) {
  PictureMovieTrackFields& fields = FieldsOf(object);
  fields.depth = 32;
  fields.quality = codecNormalQuality;
  fields.codec = StringFromOSType(kAnimation);
  fields.frameDuration = 1.0;
  fields.timeScale = 600;
}

void PictureMovieTrackClose(REALobject object) {
  PictureMovieTrackFields& fields = FieldsOf(object);
  Reset(fields);
  REALUnlockString(fields.codec);
  fields.codec = nullptr;
}

RBBoolean CreatePictureTrack(REALobject object, REALmovie target, int32_t width, int32_t height) {
  PictureMovieTrackFields& fields = FieldsOf(object);
  Reset(fields);
  const OSType codec = CodecOf(fields);
  fields.lastError = kNotReady;
  if (target == nullptr) return false;
  fields.movie = target;
  REALLockObject(target);
  fields.width = width;
  fields.height = height;

  // The sizes in 16.16 fixed point: their low 16 bits.
  const Track track = NewMovieTrack(QuickTimeMovieOf(target), static_cast<Fixed>(static_cast<uint32_t>(width) << 16),
                                    static_cast<Fixed>(static_cast<uint32_t>(height) << 16), 0);
  fields.track = WordOf(track);
  fields.lastError = GetMoviesError();
  if (fields.lastError != noErr) return false;
  const Media media = NewTrackMedia(track, kVideo, fields.timeScale, nullptr, 0);
  fields.media = WordOf(media);
  fields.lastError = GetMoviesError();
  if (fields.lastError != noErr) return false;
  fields.lastError = BeginMediaEdits(media);
  fields.editing = true;
  if (fields.lastError != noErr) return false;

  const Rect frame = FrameRect(fields);
  GWorldPtr offscreen = nullptr;
  fields.lastError = NewGWorld(&offscreen, static_cast<short>(fields.depth), &frame, nullptr, nullptr, 0);
  if (fields.lastError != noErr) return false;
  fields.gWorld = WordOf(offscreen);
  const PixMapHandle pixMap = GetGWorldPixMap(offscreen);
  fields.pixMap = pixMap;
  if (pixMap == nullptr) return false;

  long largest = 0;
  fields.lastError = GetMaxCompressionSize(pixMap, &frame, static_cast<short>(fields.depth),
                                           static_cast<CodecQ>(fields.quality), codec, nullptr, &largest);
  if (fields.lastError != noErr) return false;
  const Handle buffer = NewHandle(largest);
  fields.lastError = MemError();
  if (fields.lastError != noErr) return false;
  fields.compressedData = buffer;
  HLockHi(buffer);
  fields.imageDescription = NewHandle(4);
  return fields.imageDescription != nullptr;
}

void AddPictureFrame(REALobject object, REALpicture picture) {
  PictureMovieTrackFields& fields = FieldsOf(object);
  const OSType codec = CodecOf(fields);
  if (picture == nullptr || fields.imageDescription == nullptr) {
    fields.lastError = kNotReady;
    return;
  }
  const auto description = static_cast<ImageDescriptionHandle>(fields.imageDescription);
  const auto data = static_cast<Handle>(fields.compressedData);
  const auto pixMap = static_cast<PixMapHandle>(fields.pixMap);
  const GWorldPtr offscreen = As<GWorldPtr>(fields.gWorld);
  SavedPort saved;
  SetGWorld(offscreen, nullptr);
  const Rect frame = FrameRect(fields);
  const REALrect bounds{frame.top, frame.left, frame.bottom, frame.right};
  drawPicturePrimitive(GetPortHDC(offscreen), picture, &bounds, 0);
  OSErr result = CompressImage(pixMap, &frame, static_cast<CodecQ>(fields.quality), codec, description, *data);
  if (result == noErr) {
    result = AddMediaSample(As<Media>(fields.media), data, 0, (**description).dataSize,
                            TimeValueOfSeconds(fields.frameDuration, fields.timeScale),
                            reinterpret_cast<SampleDescriptionHandle>(description), 1, 0, nullptr);
  }
  fields.lastError = result;
}

void ClosePictureTrack(REALobject object) {
  PictureMovieTrackFields& fields = FieldsOf(object);
  fields.lastError = kNotReady;
  CleanUp(fields);
  if (fields.media == 0) return;
  const Media media = As<Media>(fields.media);
  if (fields.editing) {
    EndMediaEdits(media);
    fields.editing = false;
  }
  fields.lastError = InsertMediaIntoTrack(As<Track>(fields.track), 0, 0, GetMediaDuration(media), kNormalRate);
}

double GetFrameDuration(REALobject object, int32_t) { return FieldsOf(object).frameDuration; }

void SetFrameDuration(REALobject object, int32_t, double seconds) { FieldsOf(object).frameDuration = seconds; }
