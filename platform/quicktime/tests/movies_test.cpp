// Movies, tracks, media and user data of movies built in memory.
#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "quicktime_test.h"

namespace {

class MoviesTest : public QuickTimeTest {
 protected:
  void SetUp() override {
    // The base takes its counts of live objects here, so the movie has to be made afterwards. Made
    // before, it would be part of the baseline and its disposal would show as a difference.
    QuickTimeTest::SetUp();
    movie = qttest::makeMovie(ThreeTrackSpec());
    ASSERT_NE(movie, nullptr);
  }
  void TearDown() override {
    // Has to come before the base's TearDown, which expects the number of live movies to be back
    // at what it was before the movie was made.
    DisposeMovie(movie);
    QuickTimeTest::TearDown();
  }
  Movie movie = nullptr;
};

TEST_F(MoviesTest, TracksAndTimes) {
  EXPECT_EQ(GetMovieTimeScale(movie), 600);
  EXPECT_EQ(GetMovieDuration(movie), 600) << "the longest track: one second";
  ASSERT_EQ(GetMovieTrackCount(movie), 3);
  // The media duration is in the media's own time scale, the track duration in the movie's. The
  // third track has 22050 samples at 44100 a second, half a second, which is 300 units at the
  // movie's 600.
  struct Expected {
    long index;
    OSType type;
    TimeScale scale;
    TimeValue mediaDuration;
    TimeValue trackDuration;
    bool enabled;
  };
  const Expected tracks[] = {
      {1, FOUR_CHAR_CODE("vide"), 600, 600, 600, true},
      {2, FOUR_CHAR_CODE("soun"), 44100, 44100, 600, false},
      {3, FOUR_CHAR_CODE("soun"), 44100, 22050, 300, true},
  };
  for (const Expected& e : tracks) {
    SCOPED_TRACE(e.index);
    Track track = GetMovieIndTrack(movie, e.index);
    ASSERT_NE(track, nullptr);
    // IDs follow the order of the tracks in the spec, so here the index serves as the expected ID
    // too.
    EXPECT_EQ(GetTrackID(track), e.index);
    EXPECT_EQ(GetMovieTrack(movie, e.index), track);
    EXPECT_EQ(GetTrackMovie(track), movie);
    EXPECT_EQ(GetTrackEnabled(track) != 0, e.enabled);
    EXPECT_EQ(GetTrackDuration(track), e.trackDuration);
    Media media = GetTrackMedia(track);
    ASSERT_NE(media, nullptr);
    EXPECT_EQ(GetMediaTrack(media), track);
    EXPECT_EQ(GetMediaTimeScale(media), e.scale);
    EXPECT_EQ(GetMediaDuration(media), e.mediaDuration);
    OSType type = 0;
    OSType manufacturer = 0;
    Str255 name = {};
    GetMediaHandlerDescription(media, &type, name, &manufacturer);
    EXPECT_EQ(type, e.type);
    EXPECT_EQ(manufacturer, FOUR_CHAR_CODE("appl"));
    // The name is a Pascal string: its first byte is the length, so this says that the name is not
    // empty.
    EXPECT_GT(name[0], 0);
  }
  // A missing index and a missing ID both give nil and differ only in the error, which is read
  // right after each lookup.
  EXPECT_EQ(GetMovieIndTrack(movie, 4), nullptr);
  EXPECT_EQ(GetMoviesError(), badTrackIndex);
  EXPECT_EQ(GetMovieTrack(movie, 99), nullptr);
  EXPECT_EQ(GetMoviesError(), trackIDNotFound);
}

TEST_F(MoviesTest, TracksByTypeCharacteristicAndEnabledState) {
  // The index counts only the tracks that match the code and the flags, not all tracks of the
  // movie. Index 1 of "soun" is track 2, but with movieTrackEnabledOnly it is track 3, since track
  // 2 is disabled.
  struct Case {
    const char* what;
    long index;
    OSType code;
    long flags;
    long expectedID;  // 0: none
  };
  const Case cases[] = {
      {"first sound track", 1, FOUR_CHAR_CODE("soun"), movieTrackMediaType, 2},
      {"first enabled sound track", 1, FOUR_CHAR_CODE("soun"), movieTrackMediaType | movieTrackEnabledOnly, 3},
      {"second sound track", 2, FOUR_CHAR_CODE("soun"), movieTrackMediaType, 3},
      {"audible and enabled", 1, FOUR_CHAR_CODE("ears"), movieTrackCharacteristic | movieTrackEnabledOnly, 3},
      {"visual", 1, FOUR_CHAR_CODE("eyes"), movieTrackCharacteristic, 1},
      {"no streaming track", 1, FOUR_CHAR_CODE("strm"), movieTrackMediaType | movieTrackEnabledOnly, 0},
      {"no time code track", 1, FOUR_CHAR_CODE("tmcd"), movieTrackMediaType, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Track track = GetMovieIndTrackType(movie, c.index, c.code, c.flags);
    // Nil becomes 0, which is no track's ID here, so one comparison covers found and not found.
    EXPECT_EQ(track != nullptr ? GetTrackID(track) : 0, c.expectedID);
  }
  // Track 3 was the only enabled sound track, so the query that found it above must now find
  // nothing.
  SetTrackEnabled(GetMovieIndTrack(movie, 3), false);
  EXPECT_EQ(GetMovieIndTrackType(movie, 1, FOUR_CHAR_CODE("soun"), movieTrackMediaType | movieTrackEnabledOnly),
            nullptr);
}

TEST_F(MoviesTest, SamplesAndTheirDescription) {
  Media video = GetTrackMedia(GetMovieIndTrack(movie, 1));
  EXPECT_EQ(GetMediaSampleCount(video), 10);
  ASSERT_EQ(GetMediaSampleDescriptionCount(video), 1);
  // Starts empty: the call sizes the handle to the description it writes.
  Handle description = NewHandle(0);
  GetMediaSampleDescription(video, 1, reinterpret_cast<SampleDescriptionHandle>(description));
  ASSERT_EQ(GetHandleSize(description), static_cast<Size>(sizeof(ImageDescription)));
  // Points into the handle's block, so the fields are read before the handle is passed to another
  // call that may resize it.
  const auto* image = reinterpret_cast<const ImageDescription*>(*description);
  EXPECT_EQ(image->cType, FOUR_CHAR_CODE("raw "));
  EXPECT_EQ(image->width, 160);
  EXPECT_EQ(image->height, 120);
  GetMediaSampleDescription(video, 2, reinterpret_cast<SampleDescriptionHandle>(description));
  EXPECT_EQ(GetMoviesError(), invalidSampleDescIndex);

  Handle data = NewHandle(0);
  long size = 0, count = 0, index = 0;
  TimeValue at = 0, duration = 0;
  // Starts at a value that is not expected back, so that the 0 checked below shows the call wrote
  // it.
  short flags = -1;
  // Frames last 60 units each, so time 130 falls in the third one, which runs from 120 to 180. Its
  // 64 bytes all have the value 3, which shows that the data is that of the same frame as the
  // time.
  ASSERT_EQ(GetMediaSample(video, data, 0, &size, 130, &at, &duration, nullptr, &index, 0, &count, &flags), noErr);
  EXPECT_EQ(size, 64);
  EXPECT_EQ(at, 120) << "the sample playing at 130";
  EXPECT_EQ(duration, 60);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(index, 1);
  EXPECT_EQ(flags, 0);
  EXPECT_EQ(BytesOf(data), std::string(64, '\3'));

  Media sound = GetTrackMedia(GetMovieIndTrack(movie, 3));
  // A chunk has 4410 samples. From sample 4400 the first chunk has 10 left, and at 4 bytes each
  // they make 40 bytes. A sample limit of 0 leaves the end of the chunk as the only bound.
  ASSERT_EQ(GetMediaSample(sound, data, 0, &size, 4400, &at, &duration, nullptr, nullptr, 0, &count, nullptr), noErr);
  EXPECT_EQ(at, 4400);
  EXPECT_EQ(count, 10) << "the rest of its chunk";
  EXPECT_EQ(size, 40);
  // Here the limit of 100 samples ends the read long before the chunk does.
  ASSERT_EQ(GetMediaSample(sound, data, 0, &size, 0, &at, &duration, nullptr, nullptr, 100, &count, nullptr), noErr);
  EXPECT_EQ(count, 100);
  // The media lasts 22050 units, so its last sample is at 22049 and this is the first time past
  // the end.
  EXPECT_EQ(GetMediaSample(sound, data, 0, &size, 22050, &at, nullptr, nullptr, nullptr, 0, &count, nullptr),
            invalidTime);
  // A limit of 2 bytes has no room for even one sample of 4. The 0 passed in the calls above sets
  // no limit.
  EXPECT_EQ(GetMediaSample(sound, data, 2, &size, 0, &at, nullptr, nullptr, nullptr, 0, &count, nullptr),
            maxSizeToGrowTooSmall);
  DisposeHandle(data);
  DisposeHandle(description);
}

// Decode and display times by sample number and back (the same without composition
// offsets), track times through the whole media; what lies outside gives its error.
TEST_F(MoviesTest, SampleTimesAndTrackTimes) {
  Media video = GetTrackMedia(GetMovieIndTrack(movie, 1));
  Track sound = GetMovieIndTrack(movie, 3);
  struct Case {
    const char* what;
    std::function<int64_t()> answer;
    int64_t expected;
    OSErr error;
  };
  const auto decodeTime = [video](SInt64 sample) {
    TimeValue64 time = -1, duration = -1;
    SampleNumToMediaDecodeTime(video, sample, &time, &duration);
    return time * 1000 + duration;
  };
  const auto displayTime = [video](SInt64 sample) {
    TimeValue64 time = -1, duration = -1;
    SampleNumToMediaDisplayTime(video, sample, &time, &duration);
    return time * 1000 + duration;
  };
  const auto decodedAt = [video](TimeValue64 time) {
    SInt64 sample = -1;
    TimeValue64 start = -1;
    MediaDecodeTimeToSampleNum(video, time, &sample, &start, nullptr);
    return sample * 1000 + start;
  };
  const auto displayedAt = [video](TimeValue64 time) {
    SInt64 sample = -1;
    TimeValue64 start = -1;
    MediaDisplayTimeToSampleNum(video, time, &sample, &start, nullptr);
    return sample * 1000 + start;
  };
  const Case cases[] = {
      {"decode time and duration of sample 3", [&] { return decodeTime(3); }, 120 * 1000 + 60, noErr},
      {"display time and duration of sample 3", [&] { return displayTime(3); }, 120 * 1000 + 60, noErr},
      {"sample decoded at 130, and its start", [&] { return decodedAt(130); }, 3 * 1000 + 120, noErr},
      {"sample displayed at 599, and its start", [&] { return displayedAt(599); }, 10 * 1000 + 540, noErr},
      {"no sample 0", [&] { return decodeTime(0); }, -1001, invalidSampleNum},
      {"no sample 11", [&] { return displayTime(11); }, -1001, invalidSampleNum},
      {"nothing decoded at the end", [&] { return decodedAt(600); }, -1001, invalidTime},
      {"nothing displayed before 0", [&] { return displayedAt(-1); }, -1001, invalidTime},
      {"track time 150 of the sound", [&] { return TrackTimeToMediaTime(150, sound); }, 11025, noErr},
      {"the sound's track time at its end", [&] { return TrackTimeToMediaTime(300, sound); }, -1, noErr},
      {"a track time before 0", [&] { return TrackTimeToMediaTime(-1, sound); }, -1, noErr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.answer(), c.expected);
    EXPECT_EQ(GetMoviesError(), c.error);
  }
}

TEST_F(MoviesTest, UserDataItems) {
  UserData userData = GetMovieUserData(movie);
  ASSERT_NE(userData, nullptr);
  char play = 0;
  EXPECT_EQ(GetUserDataItem(userData, &play, 1, FOUR_CHAR_CODE("play"), 0), noErr) << "index 0 is the first";
  EXPECT_EQ(play, 1);
  OSType type = 0;
  EXPECT_EQ(GetUserDataItem(userData, &type, 4, FOUR_CHAR_CODE("ctyp"), 1), noErr);
  // Compared as bytes because a four-character code is a number with its first character in the
  // top byte; on a little-endian machine its bytes in memory run the other way round.
  EXPECT_EQ(std::memcmp(&type, "qtvr", 4), 0) << "the bytes as they are";
  long wide = 0;
  EXPECT_EQ(GetUserDataItem(userData, &wide, 4, FOUR_CHAR_CODE("play"), 1), paramErr) << "more than it holds";
  EXPECT_EQ(GetUserDataItem(userData, &type, 4, FOUR_CHAR_CODE("ctyp"), 2), userDataItemNotFound);
  EXPECT_EQ(CountUserDataType(userData, FOUR_CHAR_CODE("ctyp")), 1);

  Handle text = HandleOf("second");
  EXPECT_EQ(AddUserData(userData, text, FOUR_CHAR_CODE("ctyp")), noErr);
  EXPECT_EQ(CountUserDataType(userData, FOUR_CHAR_CODE("ctyp")), 2);
  // Overwrites the handle that was just added. The item "second" is still found further down, so
  // the list holds a copy of its own.
  EXPECT_EQ(GetUserData(userData, text, FOUR_CHAR_CODE("ctyp"), 1), noErr);
  EXPECT_EQ(BytesOf(text), "qtvr");
  // The walk starts from 0 and ends with 0, and gives each type once, although "ctyp" has two
  // items by now.
  EXPECT_EQ(GetNextUserDataType(userData, 0), static_cast<long>(FOUR_CHAR_CODE("play")));
  EXPECT_EQ(GetNextUserDataType(userData, FOUR_CHAR_CODE("play")), static_cast<long>(FOUR_CHAR_CODE("ctyp")));
  EXPECT_EQ(GetNextUserDataType(userData, FOUR_CHAR_CODE("ctyp")), 0);
  // Removing item 1 moves the one after it down, so "second" is then found at index 1.
  EXPECT_EQ(RemoveUserData(userData, FOUR_CHAR_CODE("ctyp"), 1), noErr);
  EXPECT_EQ(GetUserData(userData, text, FOUR_CHAR_CODE("ctyp"), 1), noErr);
  EXPECT_EQ(BytesOf(text), "second");
  DisposeHandle(text);

  UserData trackData = GetTrackUserData(GetMovieIndTrack(movie, 1));
  // One byte longer than the eight characters of the item, which is stored without a terminator;
  // the zero left at the end makes it a C string.
  char name[9] = {};
  EXPECT_EQ(GetUserDataItem(trackData, name, 8, FOUR_CHAR_CODE("name"), 1), noErr);
  EXPECT_STREQ(name, "pictures");

  UserData own = nullptr;
  ASSERT_EQ(NewUserData(&own), noErr);
  EXPECT_EQ(SetUserDataItem(own, name, 3, FOUR_CHAR_CODE("abcd"), 1), noErr);
  EXPECT_EQ(CountUserDataType(own, FOUR_CHAR_CODE("abcd")), 1);
  // The list has one item, and index 3 would leave a gap, so nothing is stored.
  EXPECT_EQ(SetUserDataItem(own, name, 3, FOUR_CHAR_CODE("abcd"), 3), userDataItemNotFound);
  EXPECT_EQ(DisposeUserData(own), noErr);
  EXPECT_EQ(DisposeUserData(own), paramErr);
  EXPECT_EQ(DisposeUserData(userData), paramErr) << "a movie's own list is the movie's";
}

TEST_F(MoviesTest, ReferencesThatAreGoneOrForeign) {
  Track track = GetMovieIndTrack(movie, 1);
  // Made only to be disposed of, so that the calls below get a reference that was once valid.
  Movie other = qttest::makeMovie(ThreeTrackSpec());
  DisposeMovie(other);
  EXPECT_EQ(GetMovieDuration(other), 0);
  EXPECT_EQ(GetMoviesError(), invalidMovie);
  DisposeMovie(other);
  EXPECT_EQ(GetMoviesError(), invalidMovie) << "disposed of twice, harmlessly";
  EXPECT_EQ(GetMovieDuration(reinterpret_cast<Movie>(track)), 0) << "a track is no movie";
  EXPECT_EQ(GetMoviesError(), invalidMovie);
  // A value that was never a reference has to be recognised without being followed, and each kind
  // of object reports its own error.
  EXPECT_EQ(GetTrackID(reinterpret_cast<Track>(0x1234)), 0);
  EXPECT_EQ(GetMoviesError(), invalidTrack);
  EXPECT_EQ(GetMediaDuration(nullptr), 0);
  EXPECT_EQ(GetMoviesError(), invalidMedia);
}

// The references a movie's objects hold: the movie's, its tracks', their media's and the
// movie's and tracks' user data lists'.
std::vector<uintptr_t> ReferencesOf(Movie movie) {
  const auto key = [](const void* reference) { return reinterpret_cast<uintptr_t>(reference); };
  std::vector<uintptr_t> all = {key(movie), key(GetMovieUserData(movie))};
  for (long i = 1; i <= GetMovieTrackCount(movie); ++i) {
    const Track track = GetMovieIndTrack(movie, i);
    all.insert(all.end(), {key(track), key(GetTrackUserData(track)), key(GetTrackMedia(track))});
  }
  return all;
}

std::string UserDataText(UserData list, const char* type, long size) {
  std::string bytes(static_cast<size_t>(size), '\0');
  const OSErr read = GetUserDataItem(list, bytes.data(), size, Code(type), 1);
  return read == noErr ? bytes : "error " + std::to_string(read);
}

// Once every reference has been handed out, new objects never take one a living object
// still holds.
TEST_F(MoviesTest, ReferencesOnceTheCounterComesRound) {
  UserData kept = nullptr;
  ASSERT_EQ(NewUserData(&kept), noErr);
  char byte = 7;
  ASSERT_EQ(SetUserDataItem(kept, &byte, 1, Code("keep"), 1), noErr);
  qttest::comeRoundReferences();
  Movie keptMovie = qttest::makeMovie(ThreeTrackSpec());
  ASSERT_NE(keptMovie, nullptr);
  const std::vector<uintptr_t> live = ReferencesOf(keptMovie);
  const Track keptTrack = GetMovieIndTrack(keptMovie, 1);

  qttest::comeRoundReferences();
  uintptr_t highest = reinterpret_cast<uintptr_t>(kept);
  for (uintptr_t reference : live) highest = std::max(highest, reference);
  for (uintptr_t made = 0; made <= highest;) {
    UserData list = nullptr;
    ASSERT_EQ(NewUserData(&list), noErr);
    ASSERT_NE(list, kept);
    Movie other = qttest::makeMovie(ThreeTrackSpec());
    ASSERT_NE(other, nullptr);
    for (uintptr_t reference : ReferencesOf(other)) {
      ASSERT_EQ(std::count(live.begin(), live.end(), reference), 0) << "a live movie's reference was handed out again";
      ASSERT_NE(reference, reinterpret_cast<uintptr_t>(kept));
      made = std::max(made, reference);
    }
    ASSERT_EQ(std::count(live.begin(), live.end(), reinterpret_cast<uintptr_t>(list)), 0);
    made = std::max(made, reinterpret_cast<uintptr_t>(list));
    DisposeMovie(other);
    DisposeUserData(list);
  }
  EXPECT_EQ(CountUserDataType(kept, Code("keep")), 1) << "the kept list is still itself";
  EXPECT_EQ(DisposeUserData(kept), noErr);
  EXPECT_EQ(ReferencesOf(keptMovie), live) << "the kept movie still has its tracks, media and user data";
  EXPECT_EQ(GetTrackMovie(keptTrack), keptMovie);
  EXPECT_EQ(GetMediaTrack(GetTrackMedia(keptTrack)), keptTrack);
  EXPECT_EQ(UserDataText(GetTrackUserData(keptTrack), "name", 8), "pictures");
  EXPECT_EQ(UserDataText(GetMovieUserData(keptMovie), "ctyp", 4), "qtvr");
  DisposeMovie(keptMovie);
}

TEST_F(MoviesTest, IdleTimeForActiveMovies) {
  // Made without newMovieActive, unlike the fixture's movie, which gets time from the call for nil
  // below.
  Movie inactive = NewMovie(0);
  ASSERT_NE(inactive, nullptr);
  EXPECT_FALSE(GetMovieActive(inactive));
  MoviesTask(nullptr, 0);
  EXPECT_EQ(qttest::movieTasks(movie), 1u);
  EXPECT_EQ(qttest::movieTasks(inactive), 0u) << "only active movies";
  MoviesTask(inactive, 0);
  EXPECT_EQ(qttest::movieTasks(inactive), 1u) << "a movie named gets its time";
  SetMovieActive(inactive, true);
  MoviesTask(nullptr, 0);
  // One from the call that named the movie and one from this round, which reaches it now that it
  // is active.
  EXPECT_EQ(qttest::movieTasks(inactive), 2u);
  DisposeMovie(inactive);

  ExitMovies();
  EXPECT_EQ(NewMovie(newMovieActive), nullptr);
  EXPECT_EQ(GetMoviesError(), movieToolboxUninitialized);
  // Entered again because TearDown still disposes of the fixture's movie and calls ExitMovies.
  EXPECT_EQ(EnterMovies(), noErr);
}

TEST_F(MoviesTest, TrackReferences) {
  qttest::MovieSpec spec;
  spec.tracks.resize(2);
  spec.tracks[1].mediaType = FOUR_CHAR_CODE("tmcd");
  // The 2 names the second track, the time code track, as the target of the first track's
  // reference.
  spec.tracks[0].references = {{FOUR_CHAR_CODE("tmcd"), 2}};
  Movie withTimeCode = qttest::makeMovie(spec);
  Track video = GetMovieIndTrack(withTimeCode, 1);
  EXPECT_EQ(GetTrackReferenceCount(video, FOUR_CHAR_CODE("tmcd")), 1);
  EXPECT_EQ(GetTrackReference(video, FOUR_CHAR_CODE("tmcd"), 1), GetMovieIndTrack(withTimeCode, 2));
  // A type without references gives nil, not a track of some other reference type.
  EXPECT_EQ(GetTrackReference(video, FOUR_CHAR_CODE("chap"), 1), nullptr);
  DisposeMovie(withTimeCode);
}

}  // namespace
