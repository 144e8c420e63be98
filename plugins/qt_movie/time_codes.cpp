// A movie's time code tracks: adding one from a set of parameters, finding, showing and
// removing them, and the current time code as text. The time code handler of a movie is
// that of its first time code track's media.
#include <qt/helpers.h>

#include <cstring>

#include "qt_movie_functions.h"
#include "time_code_classes.h"

namespace {

constexpr OSType kTimeCode = FOUR_CHAR_CODE("tmcd");
constexpr OSType kVideo = FOUR_CHAR_CODE("vide");
constexpr int32_t kNoVideoTrack = -2030;
constexpr uint32_t kASCII = 0x600;

Track FirstTrackOfType(Movie movie, OSType type) { return GetMovieIndTrackType(movie, 1, type, movieTrackMediaType); }

MediaHandler TimeCodeHandlerOf(Movie movie) {
  const Track track = FirstTrackOfType(movie, kTimeCode);
  const Media media = track != nullptr ? GetTrackMedia(track) : nullptr;
  return media != nullptr ? GetMediaHandler(media) : nullptr;
}

void PascalOf(REALstring text, Str255 out) {
  const uint32_t length = StringLength(text) > 255 ? 255 : StringLength(text);
  out[0] = static_cast<unsigned char>(length);
  std::memcpy(out + 1, StringChars(text), length);
}

// The 16.16 height of a line of the current port's text, two pixels of room included.
Fixed TextHeight(short font, short face, short size) {
  TextFont(font);
  TextFace(face);
  TextSize(size);
  FontInfo info{};
  GetFontInfo(&info);
  return static_cast<Fixed>(info.ascent + info.descent + 2) << 16;
}

RGBColor ColorOf(int32_t color) {
  const auto channel = [color](int shift) { return static_cast<unsigned short>(((color >> shift) & 0xFF) * 257); };
  return {channel(16), channel(8), channel(0)};
}

// Handles the time code track is made with, disposed of however it ends.
struct Handles {
  Handle description = nullptr;
  Handle sample = nullptr;
  ~Handles() {
    if (description != nullptr) DisposeHandle(description);
    if (sample != nullptr) DisposeHandle(sample);
  }
};

// The description's source: a user data list of the name as text, given to the handler.
OSErr SetSourceName(MediaHandler handler, Handle description, const Str255 sourceName) {
  UserData names = nullptr;
  OSErr result = NewUserData(&names);
  if (result != noErr) return result;
  Handle text = nullptr;
  result = PtrToHand(sourceName + 1, &text, sourceName[0]);
  if (result == noErr) {
    result = AddUserDataText(names, text, FOUR_CHAR_CODE("name"), 1, 0);
    if (result == noErr) {
      result = static_cast<OSErr>(
          TCSetSourceRef(handler, reinterpret_cast<TimeCodeDescriptionHandle>(description), names));
    }
    DisposeHandle(text);
  }
  DisposeUserData(names);
  return result;
}

}  // namespace

RBBoolean HasTimeCodeTrack(REALmovie object) {
  const Movie movie = QuickTimeMovieOf(object);
  return movie != nullptr && FirstTrackOfType(movie, kTimeCode) != nullptr;
}

// Each time code track goes with every reference other tracks have to it. A track that
// cannot be disposed of ends the work rather than being taken again and again.
void DeleteTimeCodeTracks(REALmovie object) {
  const Movie movie = QuickTimeMovieOf(object);
  if (movie == nullptr) return;
  while (const Track timeCode = FirstTrackOfType(movie, kTimeCode)) {
    const Movie owner = GetTrackMovie(timeCode);
    const long count = GetMovieTrackCount(owner);
    for (long index = 1; index <= count; ++index) {
      const Track other = GetMovieIndTrack(owner, index);
      if (other == nullptr || other == timeCode) continue;
      for (OSType type = GetNextTrackReferenceType(other, 0); type != 0;
           type = GetNextTrackReferenceType(other, type)) {
        for (long reference = GetTrackReferenceCount(other, type); reference >= 1; --reference) {
          if (GetTrackReference(other, type, reference) == timeCode) DeleteTrackReference(other, type, reference);
        }
      }
    }
    DisposeMovieTrack(timeCode);
    if (GetMoviesError() != noErr) return;
  }
}

REALstring CurrentTimeCodeString(REALmovie object) {
  const Movie movie = QuickTimeMovieOf(object);
  if (movie == nullptr) return nullptr;
  const MediaHandler handler = TimeCodeHandlerOf(movie);
  if (handler == nullptr) return nullptr;
  TimeCodeDef definition{};
  TimeCodeRecord record{};
  if (TCGetCurrentTimeCode(handler, nullptr, &definition, &record, nullptr) != noErr) return nullptr;
  Str255 text{};
  if (TCTimeCodeToString(handler, &definition, &record, text) != noErr) return nullptr;
  return StringFromBytes(text + 1, text[0], kASCII);
}

// The steps of adding a time code track below the first video track; the result is that
// of the step that ended it. What was made before a failure stays in the movie.
int32_t AddTimeCodeToMovie(REALmovie object, REALobject parameters) {
  const Movie movie = QuickTimeMovieOf(object);
  if (movie == nullptr) return 0;
  if (parameters == nullptr) return paramErr;
  TimeCodeParametersFields& p = TimeCodeParametersData(parameters);

  Str255 sourceName{};
  Str255 fontName{};
  PascalOf(p.sourceName, sourceName);
  PascalOf(p.fontName, fontName);
  short fontNumber = 0;
  GetFNum(fontName, &fontNumber);
  const short face = static_cast<short>(p.fontFace < 0 ? 0 : p.fontFace);
  const short size = static_cast<short>(p.fontSize < 0 ? 12 : p.fontSize);
  const Fixed firstHeight = TextHeight(fontNumber, face, size);

  const Track video = FirstTrackOfType(movie, kVideo);
  if (video == nullptr) return kNoVideoTrack;
  Fixed videoWidth = 0;
  Fixed videoHeight = 0;
  GetTrackDimensions(video, &videoWidth, &videoHeight);
  if (p.height < firstHeight) p.height = firstHeight;

  const Track track = NewMovieTrack(movie, videoWidth, p.height, 0);
  if (track == nullptr) return 0;
  const Media media = NewTrackMedia(track, kTimeCode, GetMovieTimeScale(movie), nullptr, 0);
  const MediaHandler handler = media != nullptr ? GetMediaHandler(media) : nullptr;
  if (handler == nullptr) return 0;

  TimeCodeDef definition{};
  TimeCodeRecord record{};
  if (p.useTimeCode) {
    definition.flags = (p.dropFrames ? long{tcDropFrame} : 0) | (p.isNeg ? long{tcNegTimesOK} : 0) |
                       (p.use24Hours ? long{tc24HourMax} : 0);
    record.t.hours = static_cast<UInt8>(p.hours);
    record.t.minutes = static_cast<UInt8>(p.minutes | (p.isNeg ? 0x80 : 0));
    record.t.seconds = static_cast<UInt8>(p.seconds);
    record.t.frames = static_cast<UInt8>(p.frames);
  } else {
    definition.flags = tcCounter;
    record.c.counter = p.counterStartValue;
  }
  definition.fTimeScale = p.timeScale;
  definition.frameDuration = p.frameDuration;
  definition.numFrames = static_cast<UInt8>(p.numberOfFrames);

  TCTextOptions options{};
  TCGetDisplayOptions(handler, &options);
  if (p.fontFace >= 0) options.txFace = static_cast<short>(p.fontFace);
  if (p.fontSize >= 0) options.txSize = static_cast<short>(p.fontSize);
  options.txFont = fontNumber;
  options.foreColor = ColorOf(p.fontForeColor);
  options.backColor = ColorOf(p.fontBackColor);
  TCSetDisplayOptions(handler, &options);
  SetTrackDimensions(track, videoWidth, TextHeight(options.txFont, options.txFace, options.txSize));

  MatrixRecord matrix{};
  GetTrackMatrix(track, &matrix);
  if (p.displayBelowVideo) TranslateMatrix(&matrix, 0, videoHeight);
  SetTrackMatrix(track, &matrix);
  SetTrackEnabled(track, p.displayTimeCode);
  TCSetTimeCodeFlags(handler, p.displayTimeCode ? long{tcdfShowTimeCode} : 0, tcdfShowTimeCode);

  const TimeValue duration = GetMovieDuration(movie);
  Handles handles;
  OSErr result = BeginMediaEdits(media);
  if (result == noErr) {
    handles.description = NewHandleClear(sizeof(TimeCodeDescription));
    if (handles.description == nullptr) return 0;
    auto* description = reinterpret_cast<TimeCodeDescription*>(*handles.description);
    description->descSize = sizeof(TimeCodeDescription);
    description->dataFormat = kTimeCode;
    description->timeCodeDef = definition;
    result = SetSourceName(handler, handles.description, sourceName);

    handles.sample = NewHandle(sizeof(long));
    if (handles.sample == nullptr) return result;
    HLock(handles.description);
    long frame = 0;
    TCTimeCodeToFrameNumber(handler, &reinterpret_cast<TimeCodeDescription*>(*handles.description)->timeCodeDef,
                            &record, &frame);
    HUnlock(handles.description);
    const auto bigEndian = static_cast<unsigned long>(frame);
    for (int i = 0; i < 4; ++i) (*handles.sample)[i] = static_cast<char>(bigEndian >> (24 - 8 * i));
    result = AddMediaSample(media, handles.sample, 0, sizeof(long), duration,
                            reinterpret_cast<SampleDescriptionHandle>(handles.description), 1, 0, nullptr);
    if (result != noErr) return result;
  }
  result = EndMediaEdits(media);
  if (result != noErr) return result;
  result = InsertMediaIntoTrack(track, 0, 0, duration, 0x10000);
  if (result != noErr) return result;
  return AddTrackReference(video, track, kTimeCode, nullptr);
}

RBBoolean TimeCodeDisplayed(REALmovie object) {
  const Movie movie = QuickTimeMovieOf(object);
  const MediaHandler handler = movie != nullptr ? TimeCodeHandlerOf(movie) : nullptr;
  long flags = 0;
  if (handler == nullptr || TCGetTimeCodeFlags(handler, &flags) != noErr) return false;
  return (flags & tcdfShowTimeCode) != 0;
}

void SetTimeCodeDisplayed(REALmovie object, RBBoolean shown) {
  const Movie movie = QuickTimeMovieOf(object);
  const MediaHandler handler = movie != nullptr ? TimeCodeHandlerOf(movie) : nullptr;
  if (handler == nullptr) return;
  long flags = 0;
  TCGetTimeCodeFlags(handler, &flags);
  flags = shown ? (flags | tcdfShowTimeCode) : (flags & ~tcdfShowTimeCode);
  TCSetTimeCodeFlags(handler, flags, tcdfShowTimeCode);
  SetTrackEnabled(FirstTrackOfType(movie, kTimeCode), shown);
}
