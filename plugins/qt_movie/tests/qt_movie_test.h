// Fixture of KZVQTMoviePlugin's suites: the plug-in in a fresh host beside KZVQuickTimePlugin,
// which opens the movies a program works on, our QuickTime behind them with its preferences
// in a folder of the test's own, and a check that nothing of QuickTime is left alive.
#pragma once

#include <qt/QuickTime.h>
#include <quicktime_test_control.h>
#include <win32_test_control.h>

#include <fixtures.h>
#include <plugin_test.h>

#include <array>
#include <string>
#include <vector>

namespace kzvqtmovie {

using rbhost::ObjectRef;
using rbhost::Value;

// What of QuickTime is alive: movies, handles, component instances, open files, metadata
// references.
using QuickTimeCounts = std::array<size_t, 5>;
QuickTimeCounts QuickTimeNow();

class QTMovieTest : public rbhost::testing::PluginTest {
 protected:
  QTMovieTest() : PluginTest("KZVQTMoviePlugin") {}
  void SetUp() override;
  void TearDown() override;

  // KZVQuickTimePlugin beside this one, as a program that opens movies has it.
  static void LoadMovieOpener();

  Value Call(const Value& target, const char* name, std::vector<Value> args = {}) {
    return host().call(target, name, args);
  }
  Value Get(const Value& target, const char* name) { return host().get(target, name); }
  void Set(const Value& target, const char* name, const Value& value) { host().set(target, name, value); }
  Value Item(const std::string& path) { return Value(host().folderItem(path)); }
  // The QuickTime movie a host movie object owns.
  Movie QuickTimeMovieOf(const Value& movie) { return static_cast<Movie>(host().quickTimeMovie(movie.object())); }
  // A host Movie owning a movie built in memory, or the movie of a file.
  Value MovieOf(const qttest::MovieSpec& spec);
  Value MovieOfFile(const std::string& path) { return Call(Item(path), "OpenAsMovieKZV"); }
  // A movie object without a QuickTime movie.
  Value EmptyMovie() { return Value(host().newObject("Movie")); }
  void ExpectQuickTimeAsAtStart();

  QuickTimeCounts atStart_{};
};

// A movie of 600 units a second with one video track of `frames` frames of 0.1 s.
qttest::MovieSpec VideoMovie(long frames = 10);

}  // namespace kzvqtmovie
