// The plug-in's main operations with every failure point failed in turn: host entries,
// host allocations (our QuickTime's among them), the Win32 substitute's failable calls and
// QuickTime's own operations. A call answers its full, correct result unless
// the run's point was met during it; an edit that failed leaves the movie as it was, one
// that answered success made it whole; nothing of the host's or QuickTime's is left alive.
#include "qt_movie_test.h"

namespace kzvqtmovie {
namespace {

using rbhost::testing::SweepAnswer;
using rbhost::testing::SweepPoint;

using QTMovieSweepTest = QTMovieTest;

// Calls by name, each answer noted as a part: whole when it is the correct one. Once the
// run's point has been met, what QuickTime answered then may have gone into the movie (a
// time scale of 0 into a segment in seconds), so only answers before it must be correct.
class Calls {
 public:
  Calls(rbhost::Host& host, const SweepPoint& point, SweepAnswer& parts) : host_(host), point_(point), parts_(parts) {}

  Value call(const Value& target, const char* method, std::vector<Value>& args) {
    return host_.call(target, method, args);
  }
  Value call(const Value& target, const char* method, std::vector<Value>&& args = {}) {
    return call(target, method, args);
  }
  void set(const Value& target, const char* method, const Value& value) { host_.set(target, method, value); }

  // The movie of the file at `path`, nil (noted as a part) when a failure stopped it.
  Value openMovie(const std::string& path) {
    const Value movie = call(Value(host_.folderItem(path)), "OpenAsMovieKZV");
    if (!parts_.part("OpenAsMovieKZV", !movie.isNil())) {
      EXPECT_TRUE(point_.hit()) << "no movie without a failure";
    }
    return movie;
  }

  template <typename T>
  void expect(const std::string& what, const T& got, const T& correct) {
    if (!point_.hit()) {
      EXPECT_EQ(got, correct) << what;
    }
    parts_.part(what, got, correct);
  }

 private:
  rbhost::Host& host_;
  const SweepPoint& point_;
  SweepAnswer& parts_;
};

TEST_F(QTMovieSweepTest, TimesSegmentsAndPlayingOnTheClock) {
  const std::string path = qtfixtures::Simple();  // one second at 1000 units a second, 10 frames
  SweepAll("times and playing", [&](rbhost::Host& host, const SweepPoint& point) {
    SweepAnswer parts;
    Calls calls(host, point, parts);
    const Value movie = calls.openMovie(path);
    if (movie.isNil()) return parts;
    calls.expect("TimeScaleKZV", calls.call(movie, "TimeScaleKZV").integer(), 1000);
    calls.expect("DurationKZV", calls.call(movie, "DurationKZV").number(), 1.0);
    calls.expect("TrackCountKZV", calls.call(movie, "TrackCountKZV").integer(), 2);
    calls.call(movie, "SetActiveSegmentKZV", {0.25, 0.5});
    std::vector<Value> segment = {0, 0};
    calls.call(movie, "GetActiveSegmentFramesKZV", segment);
    calls.expect("the segment's start", segment[0].integer(), 250);
    calls.expect("the segment's duration", segment[1].integer(), 500);
    std::vector<Value> next = {300, 0};
    calls.expect("NextInterestingVideoTimeKZV", calls.call(movie, "NextInterestingVideoTimeKZV", next).boolean(), true);
    calls.expect("the next frame", next[0].integer(), 400);
    calls.call(movie, "GoToBeginningKZV");
    calls.call(movie, "PlayKZV");
    win32test::advanceClock(200);
    calls.expect("TimeKZV while playing", calls.call(movie, "TimeKZV").integer(), 450);
    win32test::advanceClock(400);
    calls.expect("TimeKZV at the end", calls.call(movie, "TimeKZV").integer(), 750);
    calls.expect("IsMovieDoneKZV", calls.call(movie, "IsMovieDoneKZV").boolean(), true);
    return parts;
  });
}

// An edit is all or nothing: its result code says which.
TEST_F(QTMovieSweepTest, EditsWithTheSelection) {
  SweepAll("edits", [&](rbhost::Host& host, const SweepPoint& point) {
    SweepAnswer parts;
    Calls calls(host, point, parts);
    const auto open = [&](long frames) {
      const Movie made = qttest::makeMovie(VideoMovie(frames));
      std::vector<Value> args = {static_cast<int32_t>(reinterpret_cast<intptr_t>(made))};
      const Value movie = host.callGlobal("OpenMovieHandleKZV", args);
      if (movie.isNil()) DisposeMovie(made);
      return movie;
    };
    const Value movie = open(30);
    const Value source = open(10);
    if (!parts.part("the movies", !movie.isNil() && !source.isNil())) {
      EXPECT_TRUE(point.hit());
      return parts;
    }
    calls.set(movie, "SelectionStartFramesKZV", 600);
    calls.set(movie, "SelectionLengthFramesKZV", 600);
    // Whether the edit did what its result code says, unless a failure before it set it up
    // otherwise or the failure came while the movie was read back.
    const bool metBeforeDeleting = point.hit();
    const int32_t deleted = calls.call(movie, "DeleteMovieSelectionKZV").integer();
    const bool metBeforeReading = point.hit();
    const double duration = calls.call(movie, "DurationFramesKZV").number();
    if (!metBeforeDeleting && (metBeforeReading || !point.hit())) {
      EXPECT_EQ(duration, deleted == noErr ? 1200.0 : 1800.0) << "result " << deleted;
    }
    calls.expect("DeleteMovieSelectionKZV", deleted, int32_t{noErr});
    calls.expect("the duration after the cut", duration, 1200.0);

    calls.set(source, "SelectionLengthKZV", 1.0);
    calls.set(movie, "SelectionStartKZV", 2.0);
    const bool metBeforeAdding = point.hit();
    const int32_t added = calls.call(movie, "AddMovieSelectionKZV", {source}).integer();
    const long tracks = qttest::movieTrackCount(QuickTimeMovieOf(movie));
    if (!metBeforeAdding) {
      EXPECT_EQ(tracks, added == noErr ? 2 : 1) << "result " << added;
    }
    calls.expect("AddMovieSelectionKZV", added, int32_t{noErr});
    calls.expect("the tracks after adding", tracks, 2L);
    return parts;
  });
}

// A picture at a time, a draw into a graphics world, a reference movie saved and the movie
// flattened: each gives its whole answer or its failure value, and a file that a call
// reports written opens with the movie's two tracks.
TEST_F(QTMovieSweepTest, PicturesSavingAndFlattening) {
  const std::string path = qtfixtures::Simple();
  const std::string saved = qtfixtures::Scratch("swept reference.mov");
  const std::string flattened = qtfixtures::Scratch("swept flattened.mov");
  SweepAll("pictures, saving and flattening", [&](rbhost::Host& host, const SweepPoint& point) {
    SweepAnswer parts;
    Calls calls(host, point, parts);
    const Value movie = calls.openMovie(path);
    if (movie.isNil()) return parts;
    const Value picture = calls.call(movie, "MoviePictureKZV", {0.5});
    calls.expect("the picture's width", picture.isNil() ? 0 : host.pictureWidth(picture.object()), 32);

    const Rect bounds{0, 0, 24, 32};
    GWorldPtr world = nullptr;
    if (NewGWorld(&world, 32, &bounds, nullptr, nullptr, 0) == noErr) {
      const int32_t handle = static_cast<int32_t>(reinterpret_cast<intptr_t>(world));
      calls.expect("DrawMovieGWorldKZV", calls.call(movie, "DrawMovieGWorldKZV", {handle}).integer(), int32_t{noErr});
      DisposeGWorld(world);
    }

    // Whether the file a call reports written is a movie of the two tracks.
    const auto written = [&](const std::string& file, const char* what, int32_t result) {
      calls.expect(what, result, int32_t{noErr});
      if (result != noErr) return;
      point.settle();  // a failure not met yet is no failure of what reads the file back
      const Value reopened = host.call(Value(host.folderItem(file)), "OpenAsMovieKZV", {});
      EXPECT_FALSE(reopened.isNil()) << what;
      if (!reopened.isNil()) {
        EXPECT_EQ(host.call(reopened, "TrackCountKZV", {}).integer(), 2) << what;
      }
    };
    written(saved, "SaveKZV", calls.call(movie, "SaveKZV", {Value(host.folderItem(saved)), false, false}).integer());
    written(
        flattened, "FlattenMovieKZV",
        calls.call(movie, "FlattenMovieKZV", {Value(host.folderItem(flattened)), Value(), true, Value()}).integer());
    return parts;
  });
}

// Tracks of a movie file: their settings read and set, the clip mask, the media, its files,
// the sound handler, descriptions, chapters and a clone into another movie.
TEST_F(QTMovieSweepTest, TracksMediaAndDescriptions) {
  const std::string path = qtfixtures::ManyTracks();
  SweepAll("tracks", [&](rbhost::Host& host, const SweepPoint& point) {
    SweepAnswer parts;
    Calls calls(host, point, parts);
    const Value movie = calls.openMovie(path);
    if (movie.isNil()) return parts;
    const Value video = calls.call(movie, "GetTrackIndexKZV", {1});
    const Value sound = calls.call(movie, "GetTrackIDKZV", {5});
    if (!parts.part("the tracks", !video.isNil() && !sound.isNil())) return parts;
    calls.expect("the media type", calls.call(video, "MediaType").text(), std::string("vide"));
    calls.expect("the width", calls.call(video, "Width").integer(), 32);
    calls.set(video, "Layer", 3);
    calls.expect("the layer", calls.call(video, "Layer").integer(), 3);
    calls.call(video, "SetTrackMatrix", {0, 0, 64, 48});
    calls.expect("the matrix", host.get(video, "Lasterror").integer(), int32_t{noErr});
    const Value mask(host.newPicture(32, 24));
    if (!mask.isNil()) host.setPicturePixel(mask.object(), 3, 4, 0);
    calls.set(video, "TrackClipMask", mask);
    const Value read = calls.call(video, "TrackClipMask");
    calls.expect("the clip mask", read.isNil() ? 1u : host.picturePixel(read.object(), 3, 4), 0u);
    const Value file = calls.call(video, "File", {1});
    calls.expect("the file", file.isNil() ? std::string() : host.folderItemPath(file.object()), path);
    const Value description = calls.call(video, "MediaSampleDescription", {1});
    calls.expect("the video codec",
                 description.isNil() ? std::string() : host.get(description, "CodecType").text(), std::string("raw "));
    const Value soundDescription = calls.call(sound, "MediaSoundSampleDescription", {1});
    calls.expect("the sound rate",
                 soundDescription.isNil() ? 0.0 : host.get(soundDescription, "SampleRate").number(), 8000.0);
    calls.set(sound, "SoundBalance", 0x40);
    calls.expect("the balance", calls.call(sound, "SoundBalance").integer(), 0x40);
    calls.expect("the default bands", calls.call(sound, "SoundSetDefaultEqualizerBands").integer(), int32_t{noErr});
    const Value levels = calls.call(sound, "SoundGetEqualizerBandLevels", {8});
    calls.expect("the band levels", levels.isNil() ? 0 : host.memoryBlockSize(levels.object()), 8);
    const Value chapters = calls.call(movie, "ChapterTrackKZV");
    calls.expect("the first chapter",
                 chapters.isNil() ? std::string() : calls.call(chapters, "ChapterText", {0}).text(),
                 std::string("First"));
    const Movie made = qttest::makeMovie(VideoMovie());
    const Value other =
        host.callGlobal("OpenMovieHandleKZV", {static_cast<int32_t>(reinterpret_cast<intptr_t>(made))});
    if (!parts.part("the other movie", !other.isNil())) {
      DisposeMovie(made);  // no object took it
      return parts;
    }
    const Value clone = calls.call(sound, "AddClonedTrackToMovie", {other, 0});
    calls.expect("the clone's media", clone.isNil() ? std::string() : calls.call(clone, "MediaType").text(),
                 std::string("soun"));
    calls.expect("the other movie's tracks", calls.call(other, "TrackCountKZV").integer(), clone.isNil() ? 1 : 2);
    return parts;
  });
}

// A time code track added from a set of parameters, its text, a time code read through the
// track, showing and removing it: each answer is whole or its failure value, and nothing is
// left alive.
TEST_F(QTMovieSweepTest, TimeCodes) {
  const std::string path = qtfixtures::Simple();
  SweepAll("time codes", [&](rbhost::Host& host, const SweepPoint& point) {
    SweepAnswer parts;
    Calls calls(host, point, parts);
    const Value movie = calls.openMovie(path);
    if (movie.isNil()) return parts;
    const Value parameters(host.newObject("QTTimeCodeCreationParametersKZV"));
    if (!parts.part("the parameters", !parameters.isNil())) return parts;
    calls.set(parameters, "Hours", 2);
    calls.expect("AddTimeCodeToMovieKZV", calls.call(movie, "AddTimeCodeToMovieKZV", {parameters}).integer(),
                 int32_t{noErr});
    calls.expect("CurrentTimeCodeStringKZV", calls.call(movie, "CurrentTimeCodeStringKZV").text(),
                 std::string("02:00:00;00"));
    const Value track = calls.call(movie, "GetTrackIndexKZV", {3});
    const Value timeCode = track.isNil() ? Value() : calls.call(track, "TimeCodeAtTime", {0});
    calls.expect("TimeCodeAtTime and TimeCodeToString",
                 timeCode.isNil() ? std::string("(none)") : calls.call(track, "TimeCodeToString", {timeCode}).text(),
                 std::string("02:00:00;00"));
    if (!timeCode.isNil()) calls.call(timeCode, "Close");
    calls.set(movie, "TimeCodeDisplayedKZV", true);
    calls.expect("TimeCodeDisplayedKZV", calls.call(movie, "TimeCodeDisplayedKZV").boolean(), true);
    calls.call(movie, "DeleteTimeCodeTracksKZV");
    calls.expect("HasTimeCodeTrackKZV", calls.call(movie, "HasTimeCodeTrackKZV").boolean(), false);
    calls.call(parameters, "Close");
    return parts;
  });
}

// The metadata of a movie without any: an item added, walked, read and removed.
TEST_F(QTMovieSweepTest, Metadata) {
  SweepAll("metadata", [&](rbhost::Host& host, const SweepPoint& point) {
    SweepAnswer parts;
    Calls calls(host, point, parts);
    const Movie made = qttest::makeMovie(VideoMovie());
    std::vector<Value> handle = {static_cast<int32_t>(reinterpret_cast<intptr_t>(made))};
    const Value movie = host.callGlobal("OpenMovieHandleKZV", handle);
    if (!parts.part("the movie", !movie.isNil())) {
      DisposeMovie(made);
      return parts;
    }
    const Value metadata = calls.call(movie, "MetaDataKZV");
    if (!parts.part("MetaDataKZV", !metadata.isNil())) return parts;
    const auto string = [&](const char* text) { return Value(host.string(text)); };
    calls.expect("CountItems at first", calls.call(metadata, "CountItems").integer(), 0);
    const Value item = calls.call(metadata, "AddItem",
                                  {string("mdta"), string("mdta"), string("com.example.reel"), string("7"), 1});
    calls.expect("AddItem", item.isNil(), false);
    calls.expect("CountItems", calls.call(metadata, "CountItems").integer(), 1);
    const Value first = calls.call(metadata, "FirstItem");
    calls.expect("FirstItem", first.isNil() ? std::string("(none)") : calls.call(first, "GetString").text(),
                 std::string("7"));
    calls.call(metadata, "RemoveItem", {item});
    calls.expect("RemoveItem", host.get(metadata, "Lasterror").integer(), int32_t{noErr});
    calls.expect("CountItems after removing", calls.call(metadata, "CountItems").integer(), 0);
    calls.call(metadata, "Close");
    return parts;
  });
}

}  // namespace
}  // namespace kzvqtmovie
