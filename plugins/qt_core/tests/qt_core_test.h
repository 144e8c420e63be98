// Fixture of KZVQTCorePlugin's suites: the plug-in in a fresh host beside KZVQuickTimePlugin,
// which opens the movies a program works on, our QuickTime behind them on the virtual
// clock, and a check that nothing of QuickTime is left alive.
#pragma once

#include <qt/QuickTime.h>
#include <quicktime_test_control.h>
#include <win32_test_control.h>

#include <fixtures.h>
#include <plugin_test.h>

#include <array>
#include <string>
#include <vector>

namespace kzvqtcore {

using rbhost::ObjectRef;
using rbhost::Value;

// What of QuickTime is alive: movies, handles, user data lists, callbacks, sound channels,
// component instances, pointers.
using QuickTimeCounts = std::array<size_t, 7>;
QuickTimeCounts QuickTimeNow();

class QTCoreTest : public rbhost::testing::PluginTest {
 protected:
  QTCoreTest() : PluginTest("KZVQTCorePlugin") {}
  void SetUp() override;
  void TearDown() override;

  // KZVQuickTimePlugin beside this one, as a program that opens movies has it.
  static void LoadMovieOpener();

  Value Call(const Value& target, const char* name, std::vector<Value> args = {}) {
    return host().call(target, name, args);
  }
  Value Get(const Value& target, const char* name) { return host().get(target, name); }
  void Set(const Value& target, const char* name, const Value& value) { host().set(target, name, value); }
  Value Text(const std::string& bytes) { return Value(host().string(bytes)); }
  Value New(const char* className) { return Value(host().newObject(className)); }
  // A host Movie owning a movie built in memory.
  Value MovieOf(const qttest::MovieSpec& spec);
  Movie QuickTimeMovieOf(const Value& movie) { return static_cast<Movie>(host().quickTimeMovie(movie.object())); }
  void ExpectQuickTimeAsAtStart();

  QuickTimeCounts atStart_{};
};

// A movie of 600 units a second with one video track of `frames` frames of 0.1 s.
qttest::MovieSpec VideoMovie(long frames = 10);

}  // namespace kzvqtcore
