// The movie toolbox's objects: movies, their tracks, each track's media with its sample
// table and sample descriptions, edit lists, track references, user data lists and data
// references. Movies, tracks, media and user data lists are handed out as opaque
// references (objects.h); a movie owns its tracks, a track its media.
#pragma once

#include <qt/types.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "components/byte_source.h"
#include "toolbox/playback.h"
#include "toolbox/sample_table.h"

namespace qtimpl {

using Matrix = std::array<int32_t, 9>;
constexpr Matrix kIdentityMatrix = {0x10000, 0, 0, 0, 0x10000, 0, 0, 0, 0x40000000};

// Typed, indexed items: the items of one type count from 1 in the order they were added.
struct UserDataList {
  struct Item {
    OSType type;
    std::string data;
  };
  std::vector<Item> items;
  UserData reference = nullptr;

  // The index-th item of that type (index 0 is taken as 1), or null.
  const Item* find(OSType type, long index) const;
  Item* find(OSType type, long index);
  long count(OSType type) const;
  bool remove(OSType type, long index);
};

// Where a media's samples are: a data reference as its handle holds it, and the bytes it
// leads to once resolved.
struct DataReference {
  OSType type = 0;
  std::string data;
  std::shared_ptr<ByteSource> source;  // null until resolved
};

struct Edit {
  int32_t trackDuration;  // in the movie's time scale
  int32_t mediaTime;      // -1: an empty edit
  int32_t rate;           // 16.16

  bool operator==(const Edit& other) const {
    return trackDuration == other.trackDuration && mediaTime == other.mediaTime && rate == other.rate;
  }
  bool operator!=(const Edit& other) const { return !(*this == other); }
};

struct TrackReference {
  OSType type;
  std::vector<uint32_t> trackIDs;
};

// What a time code media's handler shows: its display flags and text.
struct TimeCodeDisplay {
  long flags = 0;  // tcdfShowTimeCode
  TCTextOptions text = {1, 0, 12, 0, {0, 0, 0}, {0xFFFF, 0xFFFF, 0xFFFF}};
};

struct TrackRecord;
struct MovieRecord;
struct MetadataStore;  // toolbox/metadata.cpp
struct MovieDrawing;  // images/movie_drawing.h
class TrackFrames;    // images/track_frames.h

// What a media's handler is set to: the graphics mode of visual media, and the balance,
// output, level metering, equalizer bands, bass and treble of sound.
struct HandlerSettings {
  long graphicsMode = ditherCopy;
  RGBColor opColor = {0x8000, 0x8000, 0x8000};
  int16_t balance = 0;  // 8.8, -1.0 (left) to 1.0 (right)
  int16_t bass = 0;
  int16_t treble = 0;
  bool levelMetering = false;
  Component soundOutput = nullptr;  // none: the system's own
  std::vector<UnsignedFixed> equalizerBands;
};

// The instance of the media's handler while one is open: a copy of the media has none of
// its own yet, and the instance closes with the media.
class HandlerInstance {
 public:
  HandlerInstance() = default;
  HandlerInstance(const HandlerInstance&) {}
  HandlerInstance& operator=(const HandlerInstance&) = delete;
  ~HandlerInstance() { close(); }

  ComponentInstance get() const { return instance_; }
  void set(ComponentInstance instance) { instance_ = instance; }
  void close();

 private:
  ComponentInstance instance_ = nullptr;
};

struct MediaRecord {
  TrackRecord* track = nullptr;
  Media reference = nullptr;
  OSType type = 0;  // the media handler's type: 'vide', 'soun', ...
  OSType handlerManufacturer = 0;
  std::string handlerName;
  int32_t timeScale = 600;
  int64_t duration = 0;
  uint16_t language = 0;
  uint16_t quality = 0;
  uint32_t creationTime = 0;
  uint32_t modificationTime = 0;
  std::vector<DataReference> dataReferences;
  std::vector<std::string> descriptions;  // in native byte order, as a handle gives them
  SampleTable samples;
  UserDataList userData;
  HandlerSettings handler;
  HandlerInstance handlerInstance;
  TimeCodeDisplay timeCode;  // of 'tmcd' media
  bool editing = false;      // between BeginMediaEdits and EndMediaEdits
};

struct TrackRecord {
  MovieRecord* movie = nullptr;
  Track reference = nullptr;
  uint32_t id = 0;
  bool enabled = true;
  int16_t layer = 0;
  int16_t alternateGroup = 0;
  int16_t volume = 0;
  Matrix matrix = kIdentityMatrix;
  int32_t width = 0;   // 16.16
  int32_t height = 0;  // 16.16
  uint32_t creationTime = 0;
  uint32_t modificationTime = 0;
  std::vector<Edit> edits;  // none: the whole media, once
  std::vector<TrackReference> references;
  UserDataList userData;
  std::string clip;  // the bytes of its clip region; none: it is not clipped
  std::string metadata;  // the track's 'meta' atom as the file holds it
  std::shared_ptr<MetadataStore> metadataStore;  // its items, once a program asked for them
  std::unique_ptr<MediaRecord> media;
  std::shared_ptr<TrackFrames> frames;  // its decoded video frames, once a picture needed one

  // In the movie's time scale.
  int64_t duration() const;
};

struct MovieRecord {
  Movie reference = nullptr;
  int32_t timeScale = 600;
  int32_t preferredRate = 0x10000;
  int16_t preferredVolume = 0x100;
  Matrix matrix = kIdentityMatrix;
  int32_t previewTime = 0;
  int32_t previewDuration = 0;
  int32_t posterTime = 0;
  int32_t selectionTime = 0;
  int32_t selectionDuration = 0;
  int32_t currentTime = 0;
  uint32_t nextTrackID = 1;
  uint32_t creationTime = 0;
  uint32_t modificationTime = 0;
  std::vector<std::unique_ptr<TrackRecord>> tracks;
  UserDataList userData;
  std::string metadata;  // the movie's 'meta' atom as the file holds it
  std::shared_ptr<MetadataStore> metadataStore;  // its items, once a program asked for them
  bool active = false;
  bool changed = false;  // since the movie was made or its changed mark cleared
  bool ratePreservesPitch = false;
  Playback playback;
  TimeBase timeBase = nullptr;  // the movie's time base, known while the movie is
  unsigned tasks = 0;  // MoviesTask calls that served it
  std::shared_ptr<ByteSource> defaultSource;  // the file or memory the movie was read from
  std::shared_ptr<MovieDrawing> drawing;      // the graphics world it draws into, what it drew
  MovieProgressUPP progress = nullptr;        // called while it is flattened; -1: QuickTime's own
  long progressRefcon = 0;

  int64_t duration() const;
};

// The live objects, found by their references.
MovieRecord& MovieOf(Movie movie);  // fails with invalidMovie
TrackRecord& TrackOf(Track track);  // fails with invalidTrack
MediaRecord& MediaOf(Media media);  // fails with invalidMedia
UserDataList& UserDataOf(UserData userData);  // fails with paramErr
MovieRecord& MovieOfTimeBase(TimeBase timeBase);  // fails with paramErr

// A movie becomes known (and its tracks, media, user data and time base with it) once it is
// complete; giving it up forgets them all.
Movie Register(std::unique_ptr<MovieRecord> movie);
std::unique_ptr<MovieRecord> Unregister(Movie movie);
// A track added to a registered movie, and one about to leave it.
void RegisterTrack(TrackRecord& track);
void UnregisterTrack(TrackRecord& track);
// New media given to a registered track.
void RegisterMedia(TrackRecord& track);
size_t LiveMovies();
std::vector<Movie> AllMovies();

// A movie or track going away: its metadata, which references may keep, belongs to
// nothing any more.
void DetachMetadata(MetadataStore* metadata);

// Free-standing user data lists (NewUserData).
UserData AddUserDataList(std::unique_ptr<UserDataList> list);
bool DisposeUserDataList(UserData userData);

// The bytes a media's data reference leads to, or null when it leads nowhere we can read.
std::shared_ptr<ByteSource> ResolveDataReference(const MediaRecord& media, const DataReference& reference);
// The bytes of the data reference numbered `index` (from 1), resolved once.
const ByteSource& SourceOf(MediaRecord& media, uint32_t index);

// Time values between time scales, truncated toward zero.
int64_t Rescale(int64_t value, int32_t from, int32_t to);

// The edits of a track whose media's first sample belongs at media time `start` (in the
// media's time scale), in a movie of time scale `movieScale`: later than 0, an empty edit
// up to it and then the whole media; earlier, the media from where time 0 falls in it;
// none at 0. Fails with invalidDuration for edits longer than 32 bits hold.
std::vector<Edit> EditsStartingAt(const MediaRecord& media, int64_t start, int32_t movieScale);

}  // namespace qtimpl
