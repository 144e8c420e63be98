// QTTrackKZV and QTChapterTrackKZV through the host, by their declared names: a track object
// without a track, the movie a track object keeps alive, times and settings, the matrix,
// cloning, the media's files, the sound media handler, graphics modes and chapter texts.
#include <cstring>

#include "qt_movie_test.h"

namespace kzvqtmovie {
namespace {

class TracksTest : public QTMovieTest {
 protected:
  Value TrackOf(const Value& movie, int32_t index) { return Call(movie, "GetTrackIndexKZV", {index}); }
  int32_t LastError(const Value& track) { return Get(track, "Lasterror").integer(); }
  Track QuickTimeTrack(const Value& track) {
    return reinterpret_cast<Track>(static_cast<intptr_t>(Get(track, "TrackHandle").integer()));
  }
};

qttest::TrackSpec SoundTrack() {
  qttest::TrackSpec sound;
  sound.mediaType = FOUR_CHAR_CODE("soun");
  sound.format = FOUR_CHAR_CODE("twos");
  sound.timeScale = 44100;
  sound.sampleDuration = 4410;
  sound.sampleSize = 4;
  return sound;
}

// A text sample: its 16-bit big-endian length, the text, then what a chapter track adds.
std::string TextSample(const std::string& text) {
  std::string sample;
  sample += static_cast<char>(text.size() >> 8);
  sample += static_cast<char>(text.size() & 0xFF);
  sample += text;
  return sample;
}

// A video track (the first) whose chapters are a text track (the third), beside a sound
// track; a disabled fourth track refers to the sound track as its chapters.
qttest::MovieSpec ChapteredMovie() {
  qttest::TrackSpec video;
  video.references = {{FOUR_CHAR_CODE("chap"), 3}};
  qttest::TrackSpec text;
  text.mediaType = FOUR_CHAR_CODE("text");
  text.format = FOUR_CHAR_CODE("text");
  text.sampleDuration = 200;
  text.sampleBytes = {TextSample("hello") + std::string("\0\0\0\x0c" "encd\0\0\x01\0", 12), std::string(2, '\0'),
                      TextSample("x")};
  qttest::TrackSpec disabled;
  disabled.enabled = false;
  disabled.references = {{FOUR_CHAR_CODE("chap"), 2}};
  return {600, {video, SoundTrack(), text, disabled}, {}};
}

TEST_F(TracksTest, ATrackObjectWithoutATrack) {
  const Value track(host().newObject("QTTrackKZV"));
  struct Case {
    const char* method;
    std::vector<Value> args;
    const char* expected;  // as the host describes the answer
    int32_t lastError;     // after the call; 0 where the method records nothing
  };
  const std::vector<Case> cases = {
      {"HasChapterTrack", {}, "False", 0},
      {"IsChapterTrack", {}, "False", 0},
      {"ChapterTrack", {}, "nil", 0},
      {"Duration", {}, "Integer 0", 0},
      {"TimeOffset", {}, "Integer 0", 0},
      {"Layer", {}, "Integer 0", 0},
      {"TrackCreationTime", {}, "Integer 0", 0},
      {"TrackModificationTime", {}, "Integer 0", 0},
      {"TrackEnabled", {}, "False", 0},
      {"Width", {}, "Integer 0", 0},
      {"Height", {}, "Integer 0", 0},
      {"MediaType", {}, "nil String", 0},
      {"MediaHandlerHandle", {}, "Integer 0", 0},
      {"MediaHandle", {}, "Integer 0", 0},
      {"FileCount", {}, "Integer 0", 0},
      {"File", {1}, "nil", 0},
      {"MediaSampleDescriptionCount", {}, "Integer 0", 0},
      {"TrackVolume", {}, "Integer 0", 0},
      {"SoundBalance", {}, "Integer 0", -1},
      {"SoundOutputComponentHandle", {}, "Integer 0", -1},
      {"SoundGetEffectiveBalance", {}, "Integer 0", -1},
      {"SoundGetEffectiveVolume", {}, "Integer 0", -1},
      {"SoundLevelMeteringEnabled", {}, "False", -1},
      {"SoundBass", {}, "Integer 0", -1},
      {"SoundTreble", {}, "Integer 0", -1},
      {"SoundSetDefaultEqualizerBands", {}, "Integer -1", -1},
      {"SoundGetEqualizerBandLevels", {8}, "nil", -1},
      {"MediaVideoSampleDescription", {1}, "nil", -1},
      {"MediaSampleDescription", {1}, "nil", -1},
      {"AddClonedTrackToMovie", {MovieOf(VideoMovie()), 0}, "nil", -1},
      {"TrackClipMask", {}, "nil", -1},
      {"TimeCodeAtTime", {0}, "nil", -1},
      {"CurrentTimeCode", {}, "nil", -1},
      {"TimeCodeToString", {Value()}, "nil String", -1},
      {"MetaDataKZV", {}, "nil", invalidTrack},  // QuickTime asked with no track
  };
  for (const Case& c : cases) {
    Set(track, "Lasterror", 0);
    EXPECT_EQ(Call(track, c.method, c.args).describe(), c.expected) << c.method;
    EXPECT_EQ(LastError(track), c.lastError) << c.method;
  }
  std::vector<Value> times = {5, 7};
  EXPECT_FALSE(host().call(track, "NextInterestingTimeKZV", times).boolean());
  EXPECT_EQ(LastError(track), -1);
  EXPECT_EQ(times[0].integer(), 5) << "left as it was";
  std::vector<Value> meters = {3, 3, 3};
  host().call(track, "SoundLevelMeterInfo", meters);
  for (const Value& meter : meters) EXPECT_EQ(meter.integer(), 0);
  std::vector<Value> mode = {9, 0};
  host().call(track, "MediaGetGraphicsMode", mode);
  EXPECT_EQ(mode[0].integer(), 0);
  EXPECT_EQ(LastError(track), -1);
  // Setters do nothing; those that record set -1.
  Set(track, "TrackVolume", 5);
  EXPECT_EQ(LastError(track), -1);
  Set(track, "Lasterror", 0);
  for (const char* setter : {"TimeOffset", "Layer"}) Set(track, setter, 1);
  Set(track, "TrackEnabled", true);
  Call(track, "SetTrackDimensions", {10, 10});
  EXPECT_EQ(LastError(track), 0);
  Call(track, "SetTrackMatrix", {0, 0, 10, 10});
  EXPECT_EQ(LastError(track), -1);
  EXPECT_EQ(Call(track, "SoundSetEqualizerBands", {1, Value(host().memoryBlock(4))}).integer(), -1);
  EXPECT_TRUE(Get(track, "Movie").isNil());
}

// A track object keeps its movie: the movie outlives the program's own reference, and goes
// when the last reference to the track goes, unlocked once.
TEST_F(TracksTest, ATrackObjectKeepsItsMovieAlive) {
  Value movie = MovieOf(VideoMovie());
  Value track = TrackOf(movie, 1);
  ASSERT_FALSE(track.isNil());
  EXPECT_TRUE(host().isA(track.object(), "QTTrackKZV"));
  EXPECT_EQ(Get(track, "Movie").object(), movie.object());
  Value again = track;
  movie = Value();
  EXPECT_EQ(qttest::liveMovies(), atStart_.movies + 1) << "the track object holds the movie";
  EXPECT_EQ(Call(track, "TrackID").integer(), 1);
  const int unlocks = host().entryCalls("REALUnlockObject");
  track = Value();
  EXPECT_EQ(host().entryCalls("REALUnlockObject"), unlocks) << "another reference holds the track object";
  again = Value();
  EXPECT_EQ(host().entryCalls("REALUnlockObject"), unlocks + 1);
  EXPECT_EQ(qttest::liveMovies(), atStart_.movies);
}

TEST_F(TracksTest, TracksByIndexAndID) {
  const Value movie = MovieOf(ChapteredMovie());
  for (const int32_t index : {0, 5, -1}) EXPECT_TRUE(TrackOf(movie, index).isNil()) << index;
  for (const int32_t id : {0, 5}) EXPECT_TRUE(Call(movie, "GetTrackIDKZV", {id}).isNil()) << id;
  const Value byID = Call(movie, "GetTrackIDKZV", {2});
  EXPECT_EQ(Call(byID, "TrackID").integer(), 2);
  EXPECT_EQ(Call(byID, "MediaType").text(), "soun");
  EXPECT_EQ(Call(TrackOf(movie, 1), "MediaType").text(), "vide");
  EXPECT_NE(Call(byID, "MediaHandle").integer(), 0);
  EXPECT_NE(Call(byID, "MediaHandlerHandle").integer(), 0);
  EXPECT_EQ(Call(byID, "MediaSampleDescriptionCount").integer(), 1);
}

TEST_F(TracksTest, TimesAndSettings) {
  const Value movie = MovieOf(ChapteredMovie());
  const Value video = TrackOf(movie, 1);
  EXPECT_EQ(Call(video, "Duration").integer(), 600);
  EXPECT_EQ(Call(video, "Width").integer(), 160);
  EXPECT_EQ(Call(video, "Height").integer(), 120);
  Call(video, "SetTrackDimensions", {320, 240});
  EXPECT_EQ(Call(video, "Width").integer(), 320);
  EXPECT_EQ(Call(video, "Height").integer(), 240);
  Set(video, "Layer", 0x18000);
  EXPECT_EQ(Get(video, "Layer").integer(), -0x8000) << "the low 16 bits, sign-extended";
  Set(video, "TimeOffset", 120);
  EXPECT_EQ(Get(video, "TimeOffset").integer(), 120);
  EXPECT_EQ(Call(video, "Duration").integer(), 720);
  Set(video, "TrackEnabled", false);
  EXPECT_FALSE(Get(video, "TrackEnabled").boolean());
  const Value sound = TrackOf(movie, 2);
  EXPECT_EQ(Get(sound, "TrackVolume").integer(), 0x100);
  Set(sound, "Lasterror", 7);
  Set(sound, "TrackVolume", 0x1FF80);
  EXPECT_EQ(LastError(sound), 0);
  EXPECT_EQ(Get(sound, "TrackVolume").integer(), -0x80);
  EXPECT_EQ(Call(sound, "TrackCreationTime").integer(), 0);
}

// The two-argument form counts an edge at the time it starts from (from 0 on); the form
// with a rate only from 0.
TEST_F(TracksTest, NextInterestingTimes) {
  const Value movie = MovieOf(VideoMovie());
  const Value track = TrackOf(movie, 1);
  struct Case {
    int32_t from;
    bool withRate;
    double rate;
    int32_t time;
    int32_t duration;
  };
  for (const Case& c : std::vector<Case>{{60, false, 0, 60, 60},
                                          {60, true, 1.0, 120, 60},
                                          {0, true, 1.0, 0, 60},
                                          {5, false, 0, 60, 60},
                                          {5, true, 1.0, 60, 60},
                                          {180, true, -1.0, 120, 60},
                                          {590, false, 0, -1, 0}}) {
    std::vector<Value> args = {c.from, 0};
    if (c.withRate) args.push_back(c.rate);
    Set(track, "Lasterror", 7);
    EXPECT_TRUE(host().call(track, "NextInterestingTimeKZV", args).boolean());
    EXPECT_EQ(args[0].integer(), c.time) << c.from << (c.withRate ? " at a rate" : "");
    EXPECT_EQ(args[1].integer(), c.duration) << c.from;
    EXPECT_EQ(LastError(track), noErr);
  }
}

// The track's box (0, 0)-(160, 120) mapped to (10, 20)-(330, 260): a scale by 2 and a move.
TEST_F(TracksTest, SetTrackMatrixMapsTheTrackOntoTheRectangle) {
  const Value movie = MovieOf(VideoMovie());
  const Value track = TrackOf(movie, 1);
  Call(track, "SetTrackMatrix", {10, 20, 320, 240});
  EXPECT_EQ(LastError(track), noErr);
  MatrixRecord matrix{};
  GetTrackMatrix(QuickTimeTrack(track), &matrix);
  const Fixed expected[3][3] = {{2 << 16, 0, 0}, {0, 2 << 16, 0}, {10 << 16, 20 << 16, 1 << 30}};
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 3; ++column)
      EXPECT_EQ(matrix.matrix[row][column], expected[row][column]) << row << ", " << column;
  EXPECT_TRUE(Call(movie, "HasMovieChangedKZV").boolean());
}

TEST_F(TracksTest, ClonesJoinTheOtherMovie) {
  const Value source = MovieOf(ChapteredMovie());
  const Value destination = MovieOf(VideoMovie(3));
  const Value sound = TrackOf(source, 2);
  EXPECT_TRUE(Call(sound, "AddClonedTrackToMovie", {Value(), 0}).isNil());
  EXPECT_EQ(LastError(sound), -1);
  const Value clone = Call(sound, "AddClonedTrackToMovie", {destination, 0});
  ASSERT_FALSE(clone.isNil());
  EXPECT_EQ(LastError(sound), noErr);
  EXPECT_EQ(Get(clone, "Movie").object(), destination.object());
  EXPECT_EQ(Call(destination, "TrackCountKZV").integer(), 2);
  EXPECT_EQ(Call(clone, "TrackID").integer(), 2);
  EXPECT_EQ(Call(clone, "MediaType").text(), "soun");
  EXPECT_EQ(Call(clone, "Duration").integer(), Call(sound, "Duration").integer());
  const Value withoutEdits = Call(sound, "AddClonedTrackToMovie", {destination, int32_t{kQTCloneDontCopyEdits}});
  ASSERT_FALSE(withoutEdits.isNil());
  EXPECT_EQ(Call(destination, "TrackCountKZV").integer(), 3);
}

// A reference to the movie's own file is an alias of it, which leads to the file; one to
// memory is no alias and leads to none.
TEST_F(TracksTest, FilesOfTheMedia) {
  const Value inMemory = MovieOf(VideoMovie());
  const Value memoryTrack = TrackOf(inMemory, 1);
  EXPECT_EQ(Call(memoryTrack, "FileCount").integer(), 1);
  EXPECT_TRUE(Call(memoryTrack, "File", {1}).isNil());
  const std::string path = qtfixtures::Scratch("files of the media.mov");
  ASSERT_TRUE(qttest::writeMovieFile(VideoMovie(), path));
  const Value movie = MovieOfFile(path);
  ASSERT_FALSE(movie.isNil());
  const Value track = TrackOf(movie, 1);
  EXPECT_EQ(Call(track, "FileCount").integer(), 1);
  const Value file = Call(track, "File", {1});
  ASSERT_FALSE(file.isNil());
  EXPECT_EQ(host().folderItemPath(file.object()), path);
  for (const int32_t index : {0, 2, -1}) EXPECT_TRUE(Call(track, "File", {index}).isNil()) << index;
  const Value low = Call(track, "File", {0x10001});
  ASSERT_FALSE(low.isNil()) << "the index's low 16 bits";
  EXPECT_EQ(host().folderItemPath(low.object()), path);
  // A clone's samples stay in the file they are in: its reference is an alias of it.
  const Value clone = Call(track, "AddClonedTrackToMovie", {inMemory, 0});
  const Value cloneFile = Call(clone, "File", {1});
  ASSERT_FALSE(cloneFile.isNil());
  EXPECT_EQ(host().folderItemPath(cloneFile.object()), path);
}

TEST_F(TracksTest, TheSoundMediaHandler) {
  const Value movie = MovieOf(ChapteredMovie());
  const Value sound = TrackOf(movie, 2);
  EXPECT_TRUE(Call(sound, "SoundGetEqualizerBandLevels", {0}).isNil());
  EXPECT_EQ(LastError(sound), -1);
  EXPECT_EQ(Call(sound, "SoundSetDefaultEqualizerBands").integer(), noErr);
  EXPECT_EQ(LastError(sound), noErr);
  const Value levels = Call(sound, "SoundGetEqualizerBandLevels", {8});
  ASSERT_FALSE(levels.isNil());
  EXPECT_EQ(host().memoryBlockSize(levels.object()), 8);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(host().memoryBlockBytes(levels.object())[i], 0) << i;
  EXPECT_EQ(Call(sound, "SoundSetEqualizerBands", {0, Value(host().memoryBlock(4))}).integer(), -1);
  EXPECT_EQ(Call(sound, "SoundSetEqualizerBands", {1, Value()}).integer(), -1);
  const Value bands = Value(host().memoryBlock(8));
  EXPECT_EQ(Call(sound, "SoundSetEqualizerBands", {2, bands}).integer(), noErr);

  Set(sound, "SoundBalance", 0x10040);
  EXPECT_EQ(LastError(sound), noErr);
  EXPECT_EQ(Get(sound, "SoundBalance").integer(), 0x40) << "the low 16 bits";
  EXPECT_EQ(Call(sound, "SoundGetEffectiveBalance").integer(), 0x40);
  Set(sound, "SoundBalance", -0x80);
  EXPECT_EQ(Get(sound, "SoundBalance").integer(), -0x80) << "sign-extended";
  EXPECT_EQ(Call(sound, "SoundGetEffectiveVolume").integer(), 0x100);

  Set(sound, "SoundBass", 40);
  Set(sound, "SoundTreble", -30);
  EXPECT_EQ(Get(sound, "SoundBass").integer(), 40) << "setting the treble keeps the bass";
  EXPECT_EQ(Get(sound, "SoundTreble").integer(), -30);
  EXPECT_EQ(LastError(sound), noErr);

  EXPECT_FALSE(Get(sound, "SoundLevelMeteringEnabled").boolean());
  Set(sound, "SoundLevelMeteringEnabled", true);
  EXPECT_TRUE(Get(sound, "SoundLevelMeteringEnabled").boolean());
  std::vector<Value> meters = {9, 9, 9};
  host().call(sound, "SoundLevelMeterInfo", meters);
  EXPECT_EQ(meters[0].integer(), 2) << "the channels";
  EXPECT_EQ(meters[1].integer(), 0);
  EXPECT_EQ(meters[2].integer(), 0);

  EXPECT_EQ(Get(sound, "SoundOutputComponentHandle").integer(), 0) << "the system's own";
  Set(sound, "SoundOutputComponentHandle", 12345);
  EXPECT_NE(LastError(sound), noErr) << "no component";
  Set(sound, "SoundOutputComponentHandle", 0);
  EXPECT_EQ(LastError(sound), noErr);

  // A video track's handler plays no sound.
  const Value video = TrackOf(movie, 1);
  EXPECT_EQ(Get(video, "SoundBalance").integer(), 0);
  EXPECT_EQ(LastError(video), badComponentSelector);
  EXPECT_EQ(Call(video, "SoundSetDefaultEqualizerBands").integer(), badComponentSelector);
}

TEST_F(TracksTest, GraphicsModes) {
  const Value movie = MovieOf(ChapteredMovie());
  const Value video = TrackOf(movie, 1);
  std::vector<Value> mode = {9, 0};
  host().call(video, "MediaGetGraphicsMode", mode);
  EXPECT_EQ(mode[0].integer(), ditherCopy);
  Call(video, "MediaSetGraphicsMode", {int32_t{graphicsModeStraightAlpha}, 0x00FF8000});
  EXPECT_EQ(LastError(video), noErr);
  mode = {9, 0x123456};
  host().call(video, "MediaGetGraphicsMode", mode);
  EXPECT_EQ(mode[0].integer(), graphicsModeStraightAlpha);
  long graphicsMode = 0;
  RGBColor opColor{};
  MediaGetGraphicsMode(GetMediaHandler(GetTrackMedia(QuickTimeTrack(video))), &graphicsMode, &opColor);
  EXPECT_EQ(opColor.red, 0xFFFF);
  EXPECT_EQ(opColor.green, 0x8080);
  EXPECT_EQ(opColor.blue, 0);
  const Value sound = TrackOf(movie, 2);
  Call(sound, "MediaSetGraphicsMode", {0, 0});
  EXPECT_EQ(LastError(sound), badComponentSelector) << "sound is not drawn";
}

TEST_F(TracksTest, ChapterTracksAndTheirTexts) {
  const Value movie = MovieOf(ChapteredMovie());
  const Value video = TrackOf(movie, 1);
  const Value text = TrackOf(movie, 3);
  EXPECT_TRUE(Call(video, "HasChapterTrack").boolean());
  EXPECT_FALSE(Call(video, "IsChapterTrack").boolean());
  EXPECT_FALSE(Call(text, "HasChapterTrack").boolean());
  EXPECT_TRUE(Call(text, "IsChapterTrack").boolean());
  EXPECT_TRUE(Call(TrackOf(movie, 2), "IsChapterTrack").boolean()) << "a disabled track's reference counts";
  const Value chapters = Call(video, "ChapterTrack");
  ASSERT_FALSE(chapters.isNil());
  EXPECT_TRUE(host().isA(chapters.object(), "QTChapterTrackKZV"));
  EXPECT_EQ(Call(chapters, "TrackID").integer(), 3);
  EXPECT_TRUE(Call(text, "ChapterTrack").isNil());

  // The movie's chapter track is the first enabled track's; a disabled one's does not count.
  EXPECT_TRUE(Call(movie, "HasQTChapterTrackKZV").boolean());
  const Value movieChapters = Call(movie, "ChapterTrackKZV");
  ASSERT_FALSE(movieChapters.isNil());
  EXPECT_EQ(Call(movieChapters, "TrackID").integer(), 3);
  Set(video, "TrackEnabled", false);
  EXPECT_FALSE(Call(movie, "HasQTChapterTrackKZV").boolean());
  EXPECT_TRUE(Call(movie, "ChapterTrackKZV").isNil());

  struct Case {
    int32_t time;
    const char* expected;  // nil for none
  };
  for (const Case& c : std::vector<Case>{{0, "hello"}, {199, "hello"}, {200, nullptr}, {400, "x"}}) {
    const Value chapter = Call(chapters, "ChapterText", {c.time});
    EXPECT_EQ(LastError(chapters), noErr) << c.time;
    if (c.expected == nullptr) {
      EXPECT_TRUE(chapter.isNil()) << c.time;
    } else {
      EXPECT_EQ(chapter.text(), c.expected) << c.time;
      EXPECT_EQ(host().stringEncoding(chapter.stringRef()), 0x600u);
    }
  }
  EXPECT_TRUE(Call(chapters, "ChapterText", {600}).isNil()) << "past the end";
  EXPECT_NE(LastError(chapters), noErr);
  const Value none(host().newObject("QTChapterTrackKZV"));
  EXPECT_TRUE(Call(none, "ChapterText", {0}).isNil());
  EXPECT_NE(LastError(none), noErr);
}

// The clip mask: none at first; a picture's dark pixels become the clip region, which reads
// back black on white at the track's size; nil takes the clipping away.
TEST_F(TracksTest, ClipMasks) {
  const Value movie = MovieOf(VideoMovie());
  const Value track = TrackOf(movie, 1);
  Set(track, "Lasterror", 7);
  EXPECT_TRUE(Get(track, "TrackClipMask").isNil()) << "not clipped";
  EXPECT_EQ(LastError(track), noErr);

  const Value mask(host().newPicture(200, 100));
  for (int y = 20; y < 40; ++y)
    for (int x = 10; x < 50; ++x) host().setPicturePixel(mask.object(), x, y, y == 30 ? 0x404040 : 0x000000);
  host().setPicturePixel(mask.object(), 150, 90, 0xC0C0C0);  // light: outside
  Set(track, "TrackClipMask", mask);
  EXPECT_EQ(LastError(track), noErr);
  EXPECT_TRUE(Call(movie, "HasMovieChangedKZV").boolean());
  const RgnHandle clip = GetTrackClipRgn(QuickTimeTrack(track));
  ASSERT_NE(clip, nullptr);
  const Rect box = (*clip)->rgnBBox;
  EXPECT_EQ(box.top, 20);
  EXPECT_EQ(box.left, 10);
  EXPECT_EQ(box.bottom, 40);
  EXPECT_EQ(box.right, 50);
  DisposeRgn(clip);

  const Value read = Get(track, "TrackClipMask");
  ASSERT_FALSE(read.isNil());
  EXPECT_EQ(host().pictureWidth(read.object()), 160) << "the track's size";
  EXPECT_EQ(host().pictureHeight(read.object()), 120);
  struct Pixel {
    int x, y;
    uint32_t color;
  };
  for (const Pixel& p : std::vector<Pixel>{
           {10, 20, 0}, {49, 39, 0}, {30, 30, 0}, {9, 20, 0xFFFFFF}, {50, 39, 0xFFFFFF}, {10, 40, 0xFFFFFF},
           {0, 0, 0xFFFFFF}, {159, 119, 0xFFFFFF}}) {
    EXPECT_EQ(host().picturePixel(read.object(), p.x, p.y), p.color) << p.x << ", " << p.y;
  }

  // A graphics world's rows are longer than its pixels when its width is no multiple of 4.
  Call(track, "SetTrackDimensions", {37, 30});
  const Value narrow = Get(track, "TrackClipMask");
  ASSERT_FALSE(narrow.isNil());
  EXPECT_EQ(host().pictureWidth(narrow.object()), 37);
  for (const Pixel& p : std::vector<Pixel>{{10, 20, 0}, {36, 29, 0}, {9, 29, 0xFFFFFF}, {36, 19, 0xFFFFFF},
                                           {0, 29, 0xFFFFFF}}) {
    EXPECT_EQ(host().picturePixel(narrow.object(), p.x, p.y), p.color) << p.x << ", " << p.y;
  }

  Set(track, "TrackClipMask", Value());
  EXPECT_EQ(LastError(track), noErr);
  EXPECT_TRUE(Get(track, "TrackClipMask").isNil()) << "nil takes the clipping away";
  EXPECT_EQ(GetTrackClipRgn(QuickTimeTrack(track)), nullptr);
}

}  // namespace
}  // namespace kzvqtmovie
