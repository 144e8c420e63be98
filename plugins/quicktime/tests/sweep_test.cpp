// The plug-in's main operations with every failure point failed in turn: host entries,
// host allocations (our QuickTime's among them), each library's failable Win32 calls,
// short writes and QuickTime's own operations. Each call answers its full, correct result
// unless the run's point was met during it, and then its failure value or the full result,
// never a half-made one; nothing of the host's or of QuickTime's is left alive after any
// run.
#include <cstring>
#include <functional>

#include "quicktime_plugin_test.h"

namespace kzvqt {
namespace {

using rbhost::testing::SweepAnswer;
using rbhost::testing::SweepPoint;

// Whether the run's failure point has been met so far.
using Hit = std::function<bool()>;

// A call's answer and whether it must be the full one: the failure value is sound only when
// the run's point was met during the call (one met before it leaves it whole).
struct Answer {
  Value value;
  bool mustBeFull;
};

template <typename Call>
Answer Called(const Hit& hit, const Call& call) {
  const bool before = hit();
  Value value = call();
  return {value, before || !hit()};
}

class QuickTimeSweepTest : public QuickTimePluginTest {
 protected:
  using Operation = std::function<SweepAnswer(rbhost::Host&, const Hit&)>;

  // The harness's sweep, QuickTime's operations among its kinds. Every run starts from
  // QuickTime's defaults, with preferences of its own.
  void SweepAll(const std::string& name, const Operation& operation) {
    unsigned runs = 0;
    const auto freshQuickTime = [&] {
      {
        SCOPED_TRACE("left by the run before this one");
        ExpectQuickTimeAsAtStart();
      }
      qttest::reset();
      qttest::setPreferencesFolder(qtfixtures::Scratch(name + " preferences " + std::to_string(++runs)));
    };
    const auto run = [&](rbhost::Host& host, const SweepPoint& point) {
      return operation(host, [&point] { return point.hit(); });
    };
    const rbhost::testing::SweepCounts counts = Sweep(name, run, freshQuickTime);
    EXPECT_GT(counts.of("QuickTime call"), 0u) << name << ": the sweep reached no QuickTime operation";
    ExpectQuickTimeAsAtStart();
  }
};

// A movie of the class asked for with the file's two tracks, or nil where nil is sound.
void ExpectMovie(rbhost::Host& host, SweepAnswer& parts, const Answer& answer, const char* what,
                 const char* className = "Movie") {
  if (!parts.part(what, !answer.value.isNil())) {
    EXPECT_FALSE(answer.mustBeFull) << what << " gave nil without a failure";
    return;
  }
  const std::string madeClass = host.classOf(answer.value.object()).name;
  const int tracks = qttest::movieTrackCount(static_cast<Movie>(host.quickTimeMovie(answer.value.object())));
  EXPECT_EQ(madeClass, className) << what;
  EXPECT_EQ(tracks, 2) << what;
  parts.part(std::string(what) + "'s class", madeClass, className);
  parts.part(std::string(what) + "'s tracks", tracks, 2);
}

// A boolean whose full answer is `expected`: false where a failure makes it false.
void ExpectTruth(SweepAnswer& parts, const Answer& answer, bool expected, const std::string& what) {
  if (answer.mustBeFull || answer.value.boolean()) {
    EXPECT_EQ(answer.value.boolean(), expected) << what;
  }
  parts.part(what, answer.value.boolean(), expected);
}

TEST_F(QuickTimeSweepTest, OpeningMovies) {
  const std::string path = qtfixtures::Simple();
  const std::string bytes = qtfixtures::ReadFile(path);
  SweepAll("opening movies", [&](rbhost::Host& host, const Hit& hit) {
    SweepAnswer parts;
    const Value item(host.folderItem(path));
    const auto call = [&](const char* method, std::vector<Value> args = {}) {
      return Called(hit, [&] { return host.call(item, method, args); });
    };
    const auto global = [&](const char* method, std::vector<Value> args) {
      return Called(hit, [&] { return host.callGlobal(method, args); });
    };
    ExpectMovie(host, parts, call("OpenAsMovieKZV"), "OpenAsMovieKZV");
    ExpectMovie(host, parts, call("OpenAsEditableMovieKZV"), "OpenAsEditableMovieKZV", "EditableMovie");
    ExpectMovie(host, parts, call("OpenAsMovieWithFlagsKZV", {0x10000}), "OpenAsMovieWithFlagsKZV");
    ExpectMovie(host, parts, call("OpenAsEditableMovieWithFlagsKZV", {0}), "OpenAsEditableMovieWithFlagsKZV",
                "EditableMovie");
    ExpectMovie(host, parts, call("OpenAsMovieWithPropertiesKZV", {true, false}), "OpenAsMovieWithPropertiesKZV");
    const Value name(host.string("simple.mov"));
    const Value mime(host.string("video/quicktime"));
    ExpectMovie(host, parts, global("OpenMovieFromStringKZV", {Value(host.string(bytes)), name, mime}),
                "OpenMovieFromStringKZV");
    const auto size = static_cast<int32_t>(bytes.size());
    const rbhost::ObjectRef block = host.memoryBlock(size + 20);
    std::memcpy(host.memoryBlockBytes(block) + 10, bytes.data(), bytes.size());
    ExpectMovie(host, parts, global("OpenMovieFromMemoryBlockKZV", {Value(block), 10, size, name, mime}),
                "OpenMovieFromMemoryBlockKZV");
    ExpectMovie(host, parts, global("OpenMovieURLKZV", {Value(host.string("file://" + path)), 0}), "OpenMovieURLKZV");

    // A movie handed over stays its caller's when no object takes it.
    qttest::MovieSpec spec;
    spec.tracks.resize(2);
    Movie made = qttest::makeMovie(spec);
    const Answer handed = global("OpenMovieHandleKZV", {static_cast<int32_t>(reinterpret_cast<intptr_t>(made))});
    ExpectMovie(host, parts, handed, "OpenMovieHandleKZV");
    if (handed.value.isNil()) {
      EXPECT_EQ(qttest::movieTrackCount(made), 2) << "the caller's movie is left alone";
      DisposeMovie(made);
    } else {
      EXPECT_EQ(host.quickTimeMovie(handed.value.object()), static_cast<void*>(made));
      parts.part("OpenMovieHandleKZV's movie", host.quickTimeMovie(handed.value.object()) == made);
    }

    std::vector<Value> query = {Value(host.string("qtim")), 0};
    const Answer version = Called(hit, [&] { return host.callGlobal("GestaltKZV", query); });
    ExpectTruth(parts, version, true, "GestaltKZV");
    if (version.value.boolean()) {
      EXPECT_EQ(query[1].integer(), qttest::defaultGestaltVersion());
      parts.part("GestaltKZV's version", query[1].integer(), qttest::defaultGestaltVersion());
    }
    return parts;
  });
}

TEST_F(QuickTimeSweepTest, MovieContents) {
  SweepAll("movie contents", [&](rbhost::Host& host, const Hit& hit) {
    SweepAnswer parts;
    qttest::MovieSpec spec;
    spec.tracks.resize(3);
    spec.tracks[0].enabled = false;  // video, not enabled
    spec.tracks[1].mediaType = Code("soun");
    spec.tracks[2].mediaType = Code("tmcd");
    spec.tracks[2].enabled = false;
    spec.userData = {{Code("ctyp"), "qtvr"}, {Code("play"), std::string(1, '\1')}};
    Movie made = qttest::makeMovie(spec);
    const Value movie = host.callGlobal("OpenMovieHandleKZV", {static_cast<int32_t>(reinterpret_cast<intptr_t>(made))});
    if (!parts.part("OpenMovieHandleKZV", !movie.isNil())) {
      EXPECT_TRUE(hit()) << "OpenMovieHandleKZV gave nil without a failure";
      DisposeMovie(made);
      return parts;
    }
    struct Case {
      const char* method;
      std::vector<Value> args;
      bool expected;
    };
    const Case cases[] = {
        {"IsQTVRmovieKZV", {}, true},
        {"IsAutoPlayMovieKZV", {}, true},
        {"IsStreamedMovieKZV", {}, false},
        {"IsMediaTypeInMovieKZV", {Value(host.string("soun"))}, true},
        {"IsMediaTypeInMovieKZV", {Value(host.string("vide"))}, false},
        {"MovieHasTimeCodeTrackKZV", {}, true},
        {"MovieHasSoundTrackKZV", {}, true},
    };
    for (const Case& c : cases) {
      std::vector<Value> args = c.args;
      ExpectTruth(parts, Called(hit, [&] { return host.call(movie, c.method, args); }), c.expected, c.method);
    }
    host.call(movie, "MoviePollKZV", {});
    host.callGlobal("QuickTimePollKZV", {});
    return parts;
  });
}

TEST_F(QuickTimeSweepTest, FilesAndThumbnails) {
  const std::string picture = qtfixtures::Picture("png");
  const std::string wave = qtfixtures::Wave();
  SweepAll("files and thumbnails", [&](rbhost::Host& host, const Hit& hit) {
    SweepAnswer parts;
    const Value pictureItem(host.folderItem(picture));
    const Value waveItem(host.folderItem(wave));
    const auto call = [&](const Value& target, const char* method) {
      return Called(hit, [&] { return host.call(target, method, {}); });
    };
    ExpectTruth(parts, call(waveItem, "IsMovieFileKZV"), true, "IsMovieFileKZV of a WAV file");
    ExpectTruth(parts, call(pictureItem, "IsMovieFileKZV"), false, "IsMovieFileKZV of a picture file");
    ExpectTruth(parts, call(pictureItem, "IsPictureFileKZV"), true, "IsPictureFileKZV of a picture file");
    ExpectTruth(parts, call(waveItem, "IsPictureFileKZV"), false, "IsPictureFileKZV of a WAV file");
    // Thumbnails fit within 80 × 80 and keep their proportions: 160 × 120 gives 80 × 60.
    const auto expectThumbnail = [&](const Answer& answer, const std::string& what) {
      if (!parts.part(what, !answer.value.isNil())) {
        EXPECT_FALSE(answer.mustBeFull) << what << " gave nil without a failure";
        return;
      }
      const int32_t width = host.pictureWidth(answer.value.object());
      const int32_t height = host.pictureHeight(answer.value.object());
      EXPECT_EQ(width, 80) << what;
      EXPECT_EQ(height, 60) << what;
      parts.part(what + "'s width", width, 80);
      parts.part(what + "'s height", height, 60);
    };
    const Answer thumbnail = call(pictureItem, "MakeThumbnailPictureKZV");
    expectThumbnail(thumbnail, "the picture file's thumbnail");
    if (!thumbnail.value.isNil()) {
      expectThumbnail(call(thumbnail.value, "MakeThumbnailPictureKZV"), "the thumbnail's thumbnail");
    }
    return parts;
  });
}

TEST_F(QuickTimeSweepTest, PreferencesAndAccessKeys) {
  SweepAll("preferences and access keys", [&](rbhost::Host& host, const Hit& hit) {
    SweepAnswer parts;
    const auto global = [&](const char* method, std::vector<Value> args) {
      return Called(hit, [&] { return host.callGlobal(method, args); });
    };
    const Answer stored = global("QuickTimeSetUsersConnectionSpeedKZV", {33600});
    ExpectTruth(parts, stored, true, "QuickTimeSetUsersConnectionSpeedKZV");
    // 2800 stands for a speed that could not be read, and for one never stored.
    const Answer read = global("QuickTimeGetUsersConnectionSpeedKZV", {});
    const int32_t expected = stored.value.boolean() ? 33600 : 2800;
    if (read.mustBeFull || read.value.integer() != 2800) {
      EXPECT_EQ(read.value.integer(), expected);
    }
    parts.part("QuickTimeGetUsersConnectionSpeedKZV", read.value.integer(), 33600);

    const std::vector<Value> key = {Value(host.string("Type")), 0, Value(host.string("Key"))};
    const Answer registered = global("QTRegisterAccessKeyKZV", key);
    if (registered.mustBeFull) {
      EXPECT_EQ(registered.value.integer(), noErr);
    }
    if (parts.part("QTRegisterAccessKeyKZV", registered.value.integer(), noErr)) {
      const Answer unregistered = global("QTUnregisterAccessKeyKZV", key);
      if (unregistered.mustBeFull) {
        EXPECT_EQ(unregistered.value.integer(), noErr);
      }
      parts.part("QTUnregisterAccessKeyKZV", unregistered.value.integer(), noErr);
    }
    return parts;
  });
}

// A player's controller driven through the Movieplayer methods, and both filters attached,
// taking status messages and every action, and closed.
TEST_F(QuickTimeSweepTest, PlayersAndFilters) {
  SweepAll("players and filters", [&](rbhost::Host& host, const Hit& hit) {
    SweepAnswer parts;
    qttest::MovieSpec spec;
    spec.tracks.resize(1);
    Movie made = qttest::makeMovie(spec);
    const Value movie = host.callGlobal("OpenMovieHandleKZV", {static_cast<int32_t>(reinterpret_cast<intptr_t>(made))});
    if (!parts.part("OpenMovieHandleKZV", !movie.isNil())) {
      EXPECT_TRUE(hit()) << "OpenMovieHandleKZV gave nil without a failure";
      DisposeMovie(made);
      return parts;
    }
    const Value player(host.newObject("MoviePlayer"));
    host.setMoviePlayerMovie(player.object(), movie.object());
    if (!parts.part("the player's controller", host.moviePlayerController(player.object()) != nullptr)) {
      EXPECT_TRUE(hit()) << "no controller without a failure";
      return parts;
    }
    const auto integer = [&](const char* method, std::vector<Value> args = {}) {
      return Called(hit, [&] { return host.call(player, method, args); });
    };
    const auto expectInteger = [&](const Answer& answer, int32_t expected, const char* what) {
      if (answer.mustBeFull) {
        EXPECT_EQ(answer.value.integer(), expected) << what;
      }
      parts.part(what, answer.value.integer(), expected);
    };
    host.call(player, "SelectAllKZV", {});
    expectInteger(integer("ControlbarHeightKZV"), 16, "ControlbarHeightKZV");
    // A setter answers nothing: a failure it meets shows in what is read back.
    const auto setThenRead = [&](const char* property, const Value& value) {
      return Called(hit, [&] {
        host.set(player, property, value);
        return host.call(player, property, {});
      });
    };
    expectInteger(setThenRead("VolumeKZV", Value(0x80)), 0x80, "VolumeKZV");
    const Answer editable = setThenRead("EditableKZV", Value(true));
    ExpectTruth(parts, editable, true, "EditableKZV");
    if (editable.value.boolean()) {
      expectInteger(integer("ClearKZV"), noErr, "ClearKZV");
      expectInteger(integer("UndoKZV"), noErr, "UndoKZV");
    }

    for (const char* cls : {"QTStatusFilterKZV", "MoviePlayerActionFilterKZV"}) {
      const Value filter(host.newObject(cls));
      if (!parts.part(cls, !filter.isNil())) continue;
      int actions = 0;
      host.setEventHandler(filter.object(), "Action", [&actions](std::vector<Value>&) {
        ++actions;
        return Value(true);
      });
      const Answer attached = Called(hit, [&] { return host.call(filter, "Attach", {player}); });
      if (attached.mustBeFull) {
        EXPECT_EQ(attached.value.integer(), noErr) << cls;
      }
      if (parts.part(std::string(cls) + " attached", attached.value.integer(), noErr)) {
        const Answer shown = integer("ShowStatusMessage", {Value(host.string("Connecting"))});
        if (shown.mustBeFull) {
          EXPECT_EQ(actions, 1) << cls << ": the status message reached the event";
        }
        parts.part(std::string(cls) + "'s event", actions, 1);
      }
      host.call(filter, "Close", {});
      host.call(filter, "Close", {});
      EXPECT_TRUE(host.get(filter, "Player").isNil());
    }
    return parts;
  });
}

// A walk through the data handlers against their count.
TEST_F(QuickTimeSweepTest, ComponentWalk) {
  SweepAll("component walk", [&](rbhost::Host& host, const Hit& hit) {
    SweepAnswer parts;
    const Value walk(host.newObject("QTComponentInformationKZV"));
    if (!parts.part("QTComponentInformationKZV", !walk.isNil())) return parts;
    const Value type(host.string("dhlr"));
    const Answer count = Called(hit, [&] { return host.call(walk, "CountComponentsOfType", {type}); });
    if (count.mustBeFull) {
      EXPECT_EQ(count.value.integer(), 3);
    }
    parts.part("CountComponentsOfType", count.value.integer(), 3);
    std::vector<std::string> names;
    bool whole = true;
    for (int i = 0; i < 3; ++i) {
      const Answer moved = Called(hit, [&] { return host.call(walk, "NextComponentOfType", {type}); });
      if (!moved.value.boolean()) {
        EXPECT_FALSE(moved.mustBeFull) << "the walk ended early without a failure";
        whole = false;
        break;
      }
      // A string the host could not make stays nil.
      names.push_back(host.get(walk, "Name").text());
      const std::string walked = host.get(walk, "Type").text();
      if (moved.mustBeFull) {
        EXPECT_EQ(walked, "dhlr");
      }
      whole = whole && walked == "dhlr" && !names.back().empty();
    }
    parts.part("the walk", whole);
    if (whole) parts.part("the names", names.size(), size_t{3});
    host.call(walk, "Close", {});
    return parts;
  });
}

// The sound of a short movie as raw samples: all of them or nil.
TEST_F(QuickTimeSweepTest, SoundExtraction) {
  const std::string path = qtfixtures::MadeByFfmpeg(
      "sweep sound.mov", "-f lavfi -i sine=frequency=440:sample_rate=8000:duration=0.25 -c:a pcm_s16le");
  std::string expected;
  {
    rbhost::Host& host = this->host();
    const Value movie = host.call(Value(host.folderItem(path)), "OpenAsMovieKZV", {});
    const Value raw = host.call(movie, "SoundRawDataKZV", {});
    ASSERT_FALSE(raw.isNil());
    expected.assign(reinterpret_cast<const char*>(host.memoryBlockBytes(raw.object())),
                    static_cast<size_t>(host.memoryBlockSize(raw.object())));
  }
  SweepAll("sound extraction", [&](rbhost::Host& host, const Hit& hit) {
    SweepAnswer parts;
    const Value movie = host.call(Value(host.folderItem(path)), "OpenAsMovieKZV", {});
    if (!parts.part("OpenAsMovieKZV", !movie.isNil())) return parts;
    const Answer raw = Called(hit, [&] { return host.call(movie, "SoundRawDataKZV", {}); });
    if (!parts.part("SoundRawDataKZV", !raw.value.isNil())) {
      EXPECT_FALSE(raw.mustBeFull) << "nil without a failure";
      return parts;
    }
    const std::string bytes(reinterpret_cast<const char*>(host.memoryBlockBytes(raw.value.object())),
                            static_cast<size_t>(host.memoryBlockSize(raw.value.object())));
    EXPECT_TRUE(bytes == expected) << "a partial extraction";
    parts.part("the samples", bytes == expected);
    return parts;
  });
}

// Three frames: each a whole frame of 600 units in the track, or a failure in Lasterror.
// Where the run's point was met the track may hold other than what was reported: our
// QuickTime's AddMediaSample may keep a sample it reported memFullErr for, and CloseTrack
// inserts whatever duration the media reports, its edits ended or not.
TEST_F(QuickTimeSweepTest, PictureTrack) {
  SweepAll("picture track", [&](rbhost::Host& host, const Hit& hit) {
    SweepAnswer parts;
    const size_t worlds = qttest::liveGraphicsWorlds();
    Movie made = qttest::makeMovie(qttest::MovieSpec{});
    const Value movie =
        host.callGlobal("OpenEditableMovieHandleKZV", {static_cast<int32_t>(reinterpret_cast<intptr_t>(made))});
    if (!parts.part("OpenEditableMovieHandleKZV", !movie.isNil())) {
      DisposeMovie(made);
      return parts;
    }
    const Value track(host.newObject("QTPictureMovieTrackKZV"));
    if (!parts.part("QTPictureMovieTrackKZV", !track.isNil())) return parts;
    host.set(track, "ReleaseGWorld", Value(true));
    const auto lastError = [&](const char* method, std::vector<Value> args) {
      return Called(hit, [&] {
        host.call(track, method, args);
        return host.get(track, "Lasterror");
      });
    };
    const auto expectDone = [&](const Answer& answer, const std::string& what) {
      EXPECT_TRUE(!answer.mustBeFull || answer.value.integer() == noErr) << what << ": " << answer.value.integer();
      return parts.part(what, answer.value.integer(), noErr);
    };
    const Answer created = Called(hit, [&] {
      return host.call(track, "CreateTrack", {movie, Value(int32_t{8}), Value(int32_t{6})});
    });
    EXPECT_TRUE(!created.mustBeFull || created.value.boolean()) << "CreateTrack gave false without a failure";
    if (parts.part("CreateTrack", created.value.boolean())) {
      int32_t frames = 0;
      for (int i = 0; i < 3; ++i) {
        const rbhost::ObjectRef picture = host.newPicture(8, 6, 32);
        if (!parts.part("picture " + std::to_string(i), static_cast<bool>(picture))) continue;
        frames += expectDone(lastError("AddPicture", {Value(picture)}), "AddPicture " + std::to_string(i));
      }
      // A picture that was not added is not in the track: only a failure met while the track
      // was closed may leave its duration short.
      const Answer closed = lastError("CloseTrack", {});
      if (expectDone(closed, "CloseTrack")) {
        const auto inserted = GetTrackDuration(reinterpret_cast<Track>(host.get(track, "TrackHandle").integer()));
        const bool read = GetMoviesError() == noErr;  // the reading itself may be the failed call
        EXPECT_TRUE(!closed.mustBeFull || !read || inserted == frames * 600)
            << inserted << " for " << frames << " pictures";
        parts.part("the track's duration", inserted, TimeValue{1800});
      }
    }
    host.call(track, "Close", {});
    EXPECT_EQ(qttest::liveGraphicsWorlds(), worlds) << "the offscreen released";
    return parts;
  });
}

}  // namespace
}  // namespace kzvqt
