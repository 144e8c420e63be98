// The deliverable's main operations with every failure point failed in turn: host entries,
// host allocations (our QuickTime's among them) and QuickTime's own operations. Each
// answers its result or its failure value, never a half-made one, and nothing of the
// host's or of QuickTime's is left alive after any run.
#include <cstring>
#include <functional>
#include <iostream>

#include "quicktime_plugin_test.h"

namespace kzvqt {
namespace {

using rbhost::testing::SweepPoint;

class QuickTimeSweepTest : public QuickTimePluginTest {
 protected:
  using Operation = std::function<void(rbhost::Host&)>;

  // Both sweeps: the harness's, and the n-th failable QuickTime operation failed in turn.
  void SweepAll(const std::string& name, const Operation& operation) {
    // Names the run before the current one, because a leak is noticed only when the next run
    // begins; the trace then points to the fault that caused it.
    std::string previous = "none";
    Sweep(name, [&](rbhost::Host& host, const SweepPoint& point) {
      SCOPED_TRACE("after the run of " + previous);
      ExpectQuickTimeAsAtStart();  // the run before left nothing behind
      previous = std::string(rbhost::testing::FaultKindName(point.kind())) + " point " + std::to_string(point.n());
      operation(host);
    });
    unsigned reached = 0;
    // Counts up until a run ends without reaching its n-th operation. If the work makes 12
    // failable calls, runs 1 to 12 each fail one, run 13 completes untouched and ends the loop,
    // and reached is 12. The upper bound only stops a sweep that would never end.
    for (unsigned n = 1; n < 100000; ++n) {
      Restart(5.9);
      // Checked before the fault is armed, so anything left over belongs to the run before.
      ExpectQuickTimeAsAtStart();
      qttest::failAnyOperation(n, memFullErr);
      operation(host());
      // Read before the fault is disarmed on the next line, and disarmed before the leak check, so
      // that the check itself cannot be made to fail.
      const bool hit = qttest::operationFailed();
      qttest::failAnyOperation(0, 0);
      SCOPED_TRACE(name + ": QuickTime operation " + std::to_string(n));
      ExpectNothingLeaked();
      if (::testing::Test::HasFailure() || !hit) break;
      ++reached;
    }
    // The loop checks each run's QuickTime leftovers at the start of the next, so the last run
    // needs this extra restart and check.
    Restart(5.9);
    ExpectQuickTimeAsAtStart();
    std::cout << "[ sweep    ] " << name << ": " << reached << " QuickTime operation\n";
    // A sweep that never hit an operation would pass without having tested anything.
    EXPECT_GT(reached, 0u);
  }

  // Nil is a proper answer when something was made to fail, but a movie that does come back must
  // have all its tracks. The movie is handed on so that the caller can go on using it.
  Value Opened(rbhost::Host& host, const Value& movie, long tracks) {
    if (!movie.isNil()) {
      EXPECT_EQ(qttest::movieTrackCount(static_cast<Movie>(host.quickTimeMovie(movie.object()))), tracks);
    }
    return movie;
  }
};

TEST_F(QuickTimeSweepTest, OpeningMovies) {
  const std::string path = qtfixtures::Simple();
  // Read once, outside the operation, so the sweep fails points in the plug-in's work and not in
  // the test's own file reading.
  const std::string bytes = qtfixtures::ReadFile(path);
  SweepAll("opening movies", [&](rbhost::Host& host) {
    const Value item(host.folderItem(path));
    std::vector<Value> none;
    for (const char* method : {"OpenAsMovieKZV", "OpenAsEditableMovieKZV"}) Opened(host, host.call(item, method, none), 2);
    std::vector<Value> properties = {true, false};
    Opened(host, host.call(item, "OpenAsMovieWithPropertiesKZV", properties), 2);
    std::vector<Value> fromString = {Value(host.string(bytes)), Value(host.string("simple.mov")),
                                     Value(host.string("video/quicktime"))};
    const Value movie = Opened(host, host.callGlobal("OpenMovieFromStringKZV", fromString), 2);
    std::vector<Value> url = {Value(host.string("file://" + path)), 0};
    Opened(host, host.callGlobal("OpenMovieURLKZV", url), 2);
    if (!movie.isNil()) {
      // These are false for this file and also when the query fails, so they can be checked in
      // every run. The sound query further down would be true but may turn false under a fault, so
      // its answer is not checked.
      for (const char* test : {"IsQTVRmovieKZV", "IsAutoPlayMovieKZV", "MovieHasTimeCodeTrackKZV"}) {
        EXPECT_FALSE(host.call(movie, test, none).boolean()) << test;
      }
      host.call(movie, "MovieHasSoundTrackKZV", none);
      host.callGlobal("QuickTimePollKZV", none);
    }
  });
}

TEST_F(QuickTimeSweepTest, FilesAndThumbnails) {
  const std::string picture = qtfixtures::Picture("png");
  const std::string wave = qtfixtures::Wave();
  SweepAll("files and thumbnails", [&](rbhost::Host& host) {
    std::vector<Value> none;
    const Value pictureItem(host.folderItem(picture));
    // The answer is left unchecked, as a failure may turn true into false; a picture, in the next
    // line, must never pass for a movie.
    host.call(Value(host.folderItem(wave)), "IsMovieFileKZV", none);
    EXPECT_FALSE(host.call(pictureItem, "IsMovieFileKZV", none).boolean());
    host.call(pictureItem, "IsPictureFileKZV", none);
    const Value thumbnail = host.call(pictureItem, "MakeThumbnailPictureKZV", none);
    if (!thumbnail.isNil()) {
      EXPECT_EQ(host.pictureWidth(thumbnail.object()), 80);
      // Takes the other way in, a picture object instead of a file. The thumbnail is already 80
      // wide, so a second one keeps the height of 60.
      const Value again = host.call(thumbnail, "MakeThumbnailPictureKZV", none);
      if (!again.isNil()) {
        EXPECT_EQ(host.pictureHeight(again.object()), 60);
      }
    }
  });
}

TEST_F(QuickTimeSweepTest, PreferencesAndAccessKeys) {
  SweepAll("preferences and access keys", [&](rbhost::Host& host) {
    std::vector<Value> speed = {33600};
    std::vector<Value> none;
    const bool stored = host.callGlobal("QuickTimeSetUsersConnectionSpeedKZV", speed).boolean();
    const int32_t read = host.callGlobal("QuickTimeGetUsersConnectionSpeedKZV", none).integer();
    if (stored) {
      // Even after a successful store the reading may be the step that fails, and it then falls
      // back to 2800. Any third value would be a half-read one.
      EXPECT_TRUE(read == 33600 || read == 2800) << read;
    }
    std::vector<Value> key = {Value(host.string("Type")), 0, Value(host.string("Key"))};
    // Removes the key only if it was registered; the removal may itself be the step made to fail,
    // so its code is not checked.
    if (host.callGlobal("QTRegisterAccessKeyKZV", key).integer() == noErr) host.callGlobal("QTUnregisterAccessKeyKZV", key);
  });
}

}  // namespace
}  // namespace kzvqt
