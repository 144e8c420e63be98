// Fixture of KZVQuickTimePlugin's suites: the plug-in in a fresh host, our QuickTime
// behind it with its preferences in a folder of the test's own, and a check that nothing
// of QuickTime is left alive either.
#pragma once

#include <qt/QuickTime.h>
#include <quicktime_test_control.h>

#include <fixtures.h>
#include <plugin_test.h>

#include <string>
#include <vector>

namespace kzvqt {

using rbhost::ObjectRef;
using rbhost::Value;

// What of QuickTime is alive: movies, handles, component instances, open files, texts.
struct QuickTimeCounts {
  size_t movies, handles, components, files, texts;
  static QuickTimeCounts Now();
  bool operator==(const QuickTimeCounts& other) const;
};
std::string Describe(const QuickTimeCounts& counts);

class QuickTimePluginTest : public rbhost::testing::PluginTest {
 protected:
  QuickTimePluginTest() : PluginTest("KZVQuickTimePlugin") {}
  void SetUp() override;
  void TearDown() override;

  Value Global(const char* name, std::vector<Value> args = {}) { return host().callGlobal(name, args); }
  Value Call(const Value& target, const char* name, std::vector<Value> args = {}) {
    return host().call(target, name, args);
  }
  Value Text(const std::string& bytes) { return Value(host().string(bytes)); }
  Value Item(const std::string& path) { return Value(host().folderItem(path)); }
  // The QuickTime movie a host movie object owns.
  Movie QuickTimeMovieOf(const Value& movie) { return static_cast<Movie>(host().quickTimeMovie(movie.object())); }
  // A host Movie owning a movie built in memory.
  Value MovieOf(const qttest::MovieSpec& spec);
  // No more of QuickTime alive than when the test began.
  void ExpectQuickTimeAsAtStart();

  QuickTimeCounts atStart_{};
  std::string preferencesFolder_;  // the test's own, where QuickTime keeps its files
};

// A movie's tracks, duration and media types agree with what ffprobe says of the file.
void ExpectAsProbed(Movie movie, const std::string& path);

OSType Code(const std::string& text);

// The format of the media's first sample description, 0 for none.
OSType FormatOf(Media media);

}  // namespace kzvqt
