// The plug-in's main operations with every failure point failed in turn: host entries,
// host allocations, the Win32 substitute's failable calls and QuickTime's operations. A
// run that met no failure answers the whole result; one that met it answers the failure
// value or the correct answer, never a wrong one; nothing of the host's or QuickTime's is
// left alive.
#include <cstring>
#include <optional>

#include "qt_core_test.h"

namespace kzvqtcore {
namespace {

using rbhost::testing::SweepAnswer;
using rbhost::testing::SweepPoint;
using rbhost::testing::TextOrNil;

// The movie methods' plug-in beside this one, as a program that copies movies' user data has it.
class QTCoreSweepTest : public QTCoreTest {
 protected:
  QTCoreSweepTest() : QTCoreTest({"KZVQTMoviePlugin"}) {}
};

// A string answer: nil or the correct one once a failure was met, the correct one before.
void ExpectText(SweepAnswer& parts, const SweepPoint& point, const std::string& what, const rbhost::Value& got,
                const std::string& correct) {
  const std::optional<std::string> text = TextOrNil(got);
  if (text) {
    EXPECT_EQ(*text, correct) << what;
  }
  if (!point.hit()) {
    EXPECT_TRUE(text.has_value()) << what << " without a failure";
  }
  parts.part(what, text, std::optional<std::string>(correct));
}

TEST_F(QTCoreSweepTest, UserDataItemsAndTheWholeList) {
  SweepAll("user data", [](rbhost::Host& host, const SweepPoint& point) {
    SweepAnswer parts;
    const auto text = [&host](const std::string& bytes) { return rbhost::Value(host.string(bytes)); };
    const rbhost::Value first(host.newObject("QTUserDataKZV"));
    host.call(first, "AddText", {text("name"), 1, 0, text("Title")});
    host.call(first, "AddData", {text("data"), text("bytes")});
    host.call(first, "AddData", {text("gone"), text("x")});
    host.call(first, "RemoveData", {text("gone"), 1});
    ExpectText(parts, point, "GetText", host.call(first, "GetText", {text("name"), 1, 0}), "Title");
    ExpectText(parts, point, "GetData", host.call(first, "GetData", {text("data"), 1}), "bytes");
    parts.part("CountType", host.call(first, "CountType", {text("gone")}).integer(), 0);
    const rbhost::Value whole = host.call(first, "BinaryData");
    const rbhost::Value second(host.newObject("QTUserDataKZV"));
    host.set(second, "BinaryData", whole);
    const std::optional<std::string> copied = TextOrNil(host.call(second, "GetText", {text("name"), 1, 0}));
    if (copied) {
      EXPECT_EQ(*copied, "Title");
    }
    parts.part("the copied list's text", copied, std::optional<std::string>("Title"));
    host.call(first, "Close");
    host.call(second, "Close");
    return parts;
  });
}

TEST_F(QTCoreSweepTest, ArmingAndFiring) {
  SweepAll("rate changed", [](rbhost::Host& host, const SweepPoint&) {
    SweepAnswer parts;
    const Movie made = qttest::makeMovie(VideoMovie());
    std::vector<rbhost::Value> args = {static_cast<int32_t>(reinterpret_cast<intptr_t>(made))};
    const rbhost::Value movie = host.callGlobal("OpenMovieHandleKZV", args);
    if (movie.isNil()) DisposeMovie(made);
    if (!parts.part("the movie", !movie.isNil())) return parts;
    int actions = 0;
    const rbhost::Value watcher(host.newObject("QTMovieRateChangedKZV"));
    host.setEventHandler(watcher.object(), "Action", [&actions](std::vector<rbhost::Value>&) {
      ++actions;
      return rbhost::Value();
    });
    host.call(watcher, "QTMovieRateChangedKZV", {movie, int32_t{triggerRateChange}, 0.0});
    const int32_t armed = host.get(watcher, "Lasterror").integer();
    host.call(movie, "PlayKZV");
    host.call(movie, "MoviePollKZV");
    host.call(movie, "StopKZV");
    host.call(watcher, "Reset");
    host.call(movie, "PlayKZV");
    host.call(movie, "MoviePollKZV");
    // Without the first arming, only the second can raise an Action.
    EXPECT_LE(actions, armed == noErr ? 2 : 1);
    parts.part("armed", armed, int32_t{noErr});
    parts.part("the Actions", actions, 2);
    host.call(watcher, "Close");
    return parts;
  });
}

TEST_F(QTCoreSweepTest, AChannelPlaysAndTakesCommands) {
  SweepAll("sound output", [](rbhost::Host& host, const SweepPoint& point) {
    SweepAnswer parts;
    const rbhost::Value output(host.newObject("QTSoundOutputKZV"));
    const int32_t made = host.get(output, "Lasterror").integer();
    const SndChannelPtr channel =
        reinterpret_cast<SndChannelPtr>(static_cast<intptr_t>(host.get(output, "Handle").integer()));
    if (!parts.part("the channel", made == noErr && channel != nullptr)) {
      EXPECT_TRUE(point.hit());
      EXPECT_EQ(channel, nullptr) << "a channel only when it was made";
      return parts;
    }
    host.set(output, "SampleRate", 8000);
    ObjectRef block;
    try {
      block = host.memoryBlock(800);
    } catch (const std::bad_alloc&) {
      EXPECT_TRUE(point.hit());
      parts.part("the memoryblock", false);
      host.call(output, "Close");
      return parts;
    }
    std::memset(host.memoryBlockBytes(block), 0x11, 800);
    host.call(output, "Play", {rbhost::Value(block), 800});
    const int32_t queued = host.get(output, "Lasterror").integer();
    host.call(output, "SetVolume", {0x80, 0x40});
    std::vector<rbhost::Value> volume = {0, 0};
    host.call(output, "GetVolume", volume);
    if (host.get(output, "Lasterror").integer() == noErr && !point.hit()) {
      EXPECT_EQ(volume[0].integer(), 0x80);
      EXPECT_EQ(volume[1].integer(), 0x40);
    }
    win32test::advanceClock(100);
    const std::vector<qttest::PlayedSound> played = qttest::channelPlayed(channel);
    if (queued == noErr) {
      // Unless the memoryblock's size could not be read: then nothing of it is played.
      if (!point.hit()) {
        EXPECT_EQ(played.size(), 1u) << "a queued buffer plays";
      }
    } else {
      EXPECT_TRUE(played.empty()) << "a buffer that was not queued does not";
    }
    parts.part("Play", queued, int32_t{noErr});
    host.call(output, "Flush");
    host.call(output, "Close");
    return parts;
  });
}

}  // namespace
}  // namespace kzvqtcore
