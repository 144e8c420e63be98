// Fixture of the suites of the plug-ins that work on movies: the plug-in in a fresh host
// beside KZVQuickTimePlugin, which opens the movies a program works on, our QuickTime
// behind them with its preferences in a folder of the test's own, and a check that nothing
// of QuickTime is left alive. Its sweeps start every run the same way.
#pragma once

#include <qt/QuickTime.h>
#include <quicktime_test_control.h>
#include <win32_test_control.h>

#include <fixtures.h>
#include <plugin_test.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace qtplugintest {

using rbhost::ObjectRef;
using rbhost::Value;

// What of QuickTime is alive.
struct QuickTimeCounts {
  size_t movies, handles, pointers, components, files, userDataLists, callBacks, soundChannels, metadataReferences;
  static QuickTimeCounts Now();
  bool operator==(const QuickTimeCounts& other) const;
};
std::ostream& operator<<(std::ostream& out, const QuickTimeCounts& counts);

class QTPluginTest : public rbhost::testing::PluginTest {
 protected:
  // `companions`: the plug-ins loaded beside this one and KZVQuickTimePlugin.
  explicit QTPluginTest(const char* plugin, std::vector<std::string> companions = {})
      : PluginTest(plugin), companions_(std::move(companions)) {}
  void SetUp() override;
  void TearDown() override;

  // KZVQuickTimePlugin and the companions beside this one, as a program that opens movies has them.
  void LoadMovieOpener() const;

  Value Call(const Value& target, const char* name, std::vector<Value> args = {}) {
    return host().call(target, name, args);
  }
  Value Get(const Value& target, const char* name) { return host().get(target, name); }
  void Set(const Value& target, const char* name, const Value& value) { host().set(target, name, value); }
  Value Text(const std::string& bytes) { return Value(host().string(bytes)); }
  Value New(const char* className) { return Value(host().newObject(className)); }
  Value Item(const std::string& path) { return Value(host().folderItem(path)); }
  // The QuickTime movie a host movie object owns.
  Movie QuickTimeMovieOf(const Value& movie) { return static_cast<Movie>(host().quickTimeMovie(movie.object())); }
  // A host Movie owning a movie built in memory, or the movie of a file.
  Value MovieOf(const qttest::MovieSpec& spec);
  Value MovieOfFile(const std::string& path) { return Call(Item(path), "OpenAsMovieKZV"); }
  // A movie object without a QuickTime movie.
  Value EmptyMovie() { return New("Movie"); }
  void ExpectQuickTimeAsAtStart();

  using Operation = std::function<rbhost::testing::SweepAnswer(rbhost::Host&, const rbhost::testing::SweepPoint&)>;
  // The harness's sweep, QuickTime's operations among its kinds. Every run starts from
  // QuickTime's defaults, on the virtual clock, with the plug-ins that open movies loaded.
  void SweepAll(const std::string& name, const Operation& operation);

  QuickTimeCounts atStart_{};

 private:
  std::vector<std::string> companions_;
};

// A movie of 600 units a second with one video track of `frames` frames of 0.1 s.
qttest::MovieSpec VideoMovie(long frames = 10);

}  // namespace qtplugintest
