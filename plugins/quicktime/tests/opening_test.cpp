// Opening movies: from files (plainly, for editing, with flags, through new-movie
// properties), from memoryblocks and strings, from URLs and from movie references, each
// as ffprobe sees the file.
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>

#include "quicktime_plugin_test.h"

namespace kzvqt {
namespace {

using OpeningTest = QuickTimePluginTest;

// Runs every file opener on the same file and counts live movies around each, so that a leaked or
// doubly made movie shows up beside the wrong class or content.
TEST_F(OpeningTest, FileAsMovieAndAsEditableMovie) {
  const std::string path = qtfixtures::ManyTracks();
  struct Case {
    const char* method;
    std::vector<Value> args;
    const char* className;
  };
  // The flag cases must come out like the plain openers: 0x10000 | 5 is 0x10005, which the cast to
  // short cuts to 5, and 0 | 5 is 5 as well.
  const Case cases[] = {
      {"OpenAsMovieKZV", {}, "Movie"},
      {"OpenAsEditableMovieKZV", {}, "EditableMovie"},
      {"OpenAsMovieWithFlagsKZV", {0x10000}, "Movie"},  // only the low 16 bits count
      {"OpenAsEditableMovieWithFlagsKZV", {0}, "EditableMovie"},
      {"OpenAsMovieWithPropertiesKZV", {true, false}, "Movie"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    // Counted before the inner scope opens; the movie object must be gone when that scope closes,
    // or the second count would still include it.
    const size_t moviesBefore = qttest::liveMovies();
    {
      const Value movie = Call(Item(path), c.method, c.args);
      ASSERT_FALSE(movie.isNil());
      EXPECT_EQ(host().classOf(movie.object()).name, c.className);
      ExpectAsProbed(QuickTimeMovieOf(movie), path);
      // The flag openers get this from newMovieActive, the properties opener from its 'actv'
      // element, so both routes are checked.
      EXPECT_TRUE(GetMovieActive(QuickTimeMovieOf(movie)));
      EXPECT_EQ(qttest::liveMovies(), moviesBefore + 1);
    }
    EXPECT_EQ(qttest::liveMovies(), moviesBefore) << "the object's last reference disposes of its movie";
  }
}

TEST_F(OpeningTest, ImportedFilesWithFfprobesDuration) {
  for (const std::string& path :
       {qtfixtures::Wave(), qtfixtures::Aiff(), qtfixtures::Mp3(), qtfixtures::Mp4(), qtfixtures::M4a()}) {
    SCOPED_TRACE(path);
    const Value movie = Call(Item(path), "OpenAsMovieKZV");
    ASSERT_FALSE(movie.isNil());
    ExpectAsProbed(QuickTimeMovieOf(movie), path);
    EXPECT_TRUE(Call(movie, "MovieHasSoundTrackKZV").boolean());
  }
}

TEST_F(OpeningTest, FilesThatAreNoMovies) {
  const std::string text = qtfixtures::Scratch("plain text.mov");
  std::ofstream(text) << "not a movie";
  const std::string pipe = qtfixtures::Scratch("pipe.mov");  // opening it must not wait for a writer
  std::remove(pipe.c_str());
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  for (const std::string& path : {text, qtfixtures::Scratch("absent.mov"), qtfixtures::Picture("png"), pipe}) {
    SCOPED_TRACE(path);
    EXPECT_TRUE(Call(Item(path), "OpenAsMovieKZV").isNil());
    EXPECT_TRUE(Call(Item(path), "OpenAsEditableMovieKZV").isNil());
    EXPECT_TRUE(Call(Item(path), "OpenAsMovieWithPropertiesKZV", {false, true}).isNil());
  }
  EXPECT_TRUE(Call(Value(host().newObject("FolderItem")), "OpenAsMovieKZV").isNil()) << "an item without a path";
}

// The path goes to QuickTime as a text object of 16-bit characters or of characters in
// the path's own encoding, whichever the host gives.
TEST_F(OpeningTest, PropertiesWithPathsInEveryEncoding) {
  const std::string path = qtfixtures::Scratch("film \xC3\xA9t\xC3\xA9.mov");  // "film été.mov"
  std::ofstream(path, std::ios::binary) << qtfixtures::ReadFile(qtfixtures::Simple());
  for (const uint32_t encoding : {kREALEncodingUTF8, kREALEncodingUTF16, kREALEncodingWindowsLatin1}) {
    SCOPED_TRACE(encoding);
    host().setPathEncoding(encoding);
    const Value movie = Call(Item(path), "OpenAsMovieWithPropertiesKZV", {true, false});
    ASSERT_FALSE(movie.isNil());
    ExpectAsProbed(QuickTimeMovieOf(movie), path);
  }
}

// The same file and arguments are used twice, so the version alone decides. The opener refuses
// anything below 0x07000000, which makes 0x07000000 itself the lowest value accepted.
TEST_F(OpeningTest, PropertiesNeedQuickTime7) {
  qttest::setGestaltVersion(0x06508000);
  EXPECT_TRUE(Call(Item(qtfixtures::Simple()), "OpenAsMovieWithPropertiesKZV", {true, true}).isNil());
  qttest::setGestaltVersion(0x07000000);
  EXPECT_FALSE(Call(Item(qtfixtures::Simple()), "OpenAsMovieWithPropertiesKZV", {true, true}).isNil());
}

TEST_F(OpeningTest, MemoryBlockAndString) {
  const std::string path = qtfixtures::Simple();
  const std::string bytes = qtfixtures::ReadFile(path);
  const auto size = static_cast<int32_t>(bytes.size());
  {
    // The movie sits 10 bytes into a block 20 bytes larger than it, so an opener that ignored the
    // offset or took the whole block would read the wrong bytes. The block is declared before the
    // movie and therefore outlives it, as it must: its bytes are read in place even after the
    // call.
    const ObjectRef block = host().memoryBlock(size + 20);
    std::memcpy(host().memoryBlockBytes(block) + 10, bytes.data(), bytes.size());
    const Value movie =
        Global("OpenMovieFromMemoryBlockKZV", {Value(block), 10, size, Text("simple.mov"), Text("video/quicktime")});
    ExpectAsProbed(QuickTimeMovieOf(movie), path);
    // One call is for the MIME type and one for the file name. The count is cumulative, so it has
    // to stay at 2 after the string is opened without either.
    EXPECT_EQ(qttest::callsOf("DataHSetDataRefExtension"), 2u);
    const Value fromString = Global("OpenMovieFromStringKZV", {Text(bytes), Value(), Value()});
    ExpectAsProbed(QuickTimeMovieOf(fromString), path);
    EXPECT_EQ(qttest::callsOf("DataHSetDataRefExtension"), 2u) << "no name and no type: no extension";
  }
  EXPECT_EQ(qttest::liveDataHandlers(), 0u);
}

// The data reference the movie is made from: the bytes' address and size, then the MIME
// type before the file name, each as a length-prefixed extension and only when given.
TEST_F(OpeningTest, MemoryBlocksDataReference) {
  const std::string bytes = qtfixtures::ReadFile(qtfixtures::Simple());
  const auto size = static_cast<int32_t>(bytes.size());
  const ObjectRef block = host().memoryBlock(size);
  std::memcpy(host().memoryBlockBytes(block), bytes.data(), bytes.size());
  const PointerDataRefRecord record{host().memoryBlockBytes(block), size};
  const std::string pointer(reinterpret_cast<const char*>(&record), sizeof record);
  const auto extension = [](const char* type, const std::string& text) {
    const auto atomSize = static_cast<uint32_t>(8 + 1 + text.size());
    std::string atom;
    for (int shift = 24; shift >= 0; shift -= 8) atom += static_cast<char>(atomSize >> shift);
    return atom + type + static_cast<char>(text.size()) + text;
  };
  struct Case {
    const char* what;
    Value name, mime;
    std::string extensions;
  };
  const Case cases[] = {
      {"both", Text("simple.mov"), Text("video/quicktime"),
       extension("mime", "video/quicktime") + extension("fnam", "simple.mov")},
      {"a name", Text("simple.mov"), Value(), extension("fnam", "simple.mov")},
      {"a type", Value(), Text("video/quicktime"), extension("mime", "video/quicktime")},
      {"empty ones, which the host passes as nil", Text(""), Text(""), ""},
      {"neither", Value(), Value(), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(Global("OpenMovieFromMemoryBlockKZV", {Value(block), 0, size, c.name, c.mime}).isNil());
    EXPECT_EQ(qttest::lastMovieDataReference(), pointer + c.extensions);
  }
}

TEST_F(OpeningTest, MemoryBlockOutsideItsBytes) {
  const std::string bytes = qtfixtures::ReadFile(qtfixtures::Simple());
  const auto size = static_cast<int32_t>(bytes.size());
  const ObjectRef block = host().memoryBlock(size);
  std::memcpy(host().memoryBlockBytes(block), bytes.data(), bytes.size());
  struct Case {
    const char* what;
    int32_t offset, size;
  };
  const Case cases[] = {
      {"size 0", 0, 0},         {"negative size", 0, -5},          {"negative offset", -1, size},
      {"past the end", 1, size}, {"larger than the block", 0, size + 1}, {"offset past the end", size + 1, 1},
      {"overflowing sum", 0x7FFFFFF0, 0x7FFFFFF0}, {"most negative size", 0, INT32_MIN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(Global("OpenMovieFromMemoryBlockKZV", {Value(block), c.offset, c.size, Value(), Value()}).isNil());
  }
  EXPECT_EQ(qttest::callsOf("OpenADataHandler"), 0u) << "nothing was read";
  EXPECT_TRUE(Global("OpenMovieFromMemoryBlockKZV", {Value(), 0, 10, Value(), Value()}).isNil());
  EXPECT_TRUE(Global("OpenMovieFromStringKZV", {Value(), Value(), Value()}).isNil());
}

TEST_F(OpeningTest, MoviesEnteredOnceAtStart) {
  EXPECT_EQ(host().entryCalls("REALenterMovies"), 1);
  Call(Item(qtfixtures::Simple()), "OpenAsMovieKZV");
  Global("OpenMovieFromStringKZV", {Text(qtfixtures::ReadFile(qtfixtures::Simple())), Value(), Value()});
  EXPECT_EQ(host().entryCalls("REALenterMovies"), 1) << "the flag is kept, not asked again";
}

TEST_F(OpeningTest, MemoryOpenersWaitForQuickTime) {
  // With this entry failing, the ready flag stays 0 and OpenMovieFromBytes returns before it makes
  // a data reference. The file openers never look at that flag.
  Restart(5.9, [](rbhost::Host& host) { host.failEntry("REALenterMovies"); });
  const std::string bytes = qtfixtures::ReadFile(qtfixtures::Simple());
  const ObjectRef block = host().memoryBlock(static_cast<int32_t>(bytes.size()));
  std::memcpy(host().memoryBlockBytes(block), bytes.data(), bytes.size());
  EXPECT_TRUE(
      Global("OpenMovieFromMemoryBlockKZV", {Value(block), 0, static_cast<int32_t>(bytes.size()), Value(), Value()})
          .isNil());
  EXPECT_TRUE(Global("OpenMovieFromStringKZV", {Text(bytes), Value(), Value()}).isNil());
  EXPECT_EQ(qttest::callsOf("OpenADataHandler"), 0u);
  EXPECT_FALSE(Call(Item(qtfixtures::Simple()), "OpenAsMovieKZV").isNil()) << "files need no flag";
}

TEST_F(OpeningTest, URLsAndPaths) {
  const std::string path = qtfixtures::Simple();
  struct Case {
    std::string url;
    int32_t flags;
    bool opens;
  };
  // Flags of 0x10000 become 0 in the cast to short, and newMovieActive is added afterwards. In the
  // third case the reference ends at the embedded NUL, so only the path before it is opened. The
  // order matters too: the empty URL returns before any QuickTime call, which leaves the error of
  // the http case for the check after the loop.
  const Case cases[] = {
      {"file://" + path, 0, true},  // flags 0 still opens it active
      {path, 0x10000, true},
      {path + std::string(1, '\0') + "ignored", 0, true},
      {"http://example.com/movie.mov", 0, false},
      {"", 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    const Value movie = Global("OpenMovieURLKZV", {Text(c.url), c.flags});
    EXPECT_EQ(!movie.isNil(), c.opens);
    if (!movie.isNil()) {
      EXPECT_TRUE(GetMovieActive(QuickTimeMovieOf(movie)));
    }
  }
  EXPECT_EQ(Global("LastQuickTimeErrorKZV").integer(), couldNotResolveDataRef) << "the last open's error";
}

TEST_F(OpeningTest, MovieReferencesBecomeObjects) {
  qttest::MovieSpec spec;
  spec.tracks.resize(1);
  Movie made = qttest::makeMovie(spec);
  const Value movie = Global("OpenMovieHandleKZV", {static_cast<int32_t>(reinterpret_cast<intptr_t>(made))});
  ASSERT_FALSE(movie.isNil());
  // The object must wrap the very movie that was passed in, not a copy of it.
  EXPECT_EQ(QuickTimeMovieOf(movie), made);
  // A second movie is made from the same spec, so that the two objects do not share one movie.
  const Value editable =
      Global("OpenEditableMovieHandleKZV", {static_cast<int32_t>(reinterpret_cast<intptr_t>(qttest::makeMovie(spec)))});
  EXPECT_EQ(host().classOf(editable.object()).name, "EditableMovie");
  EXPECT_TRUE(Global("OpenMovieHandleKZV", {0}).isNil());
}

// A host without "getMovieMovie" cannot say whether an object took its movie; it did, so
// the movie is the object's and is disposed of once, when the object goes.
TEST_F(OpeningTest, AHostWithoutGetMovieMovie) {
  Restart(5.9, [](rbhost::Host& host) { host.removeEntry("getMovieMovie"); });
  const std::string path = qtfixtures::Simple();
  const std::string bytes = qtfixtures::ReadFile(path);
  qttest::MovieSpec spec;
  spec.tracks.resize(1);
  const auto handle = [&spec] { return static_cast<int32_t>(reinterpret_cast<intptr_t>(qttest::makeMovie(spec))); };
  struct Case {
    const char* what;
    std::function<Value()> open;
  };
  const Case cases[] = {
      {"OpenMovieHandleKZV", [&] { return Global("OpenMovieHandleKZV", {handle()}); }},
      {"OpenEditableMovieHandleKZV", [&] { return Global("OpenEditableMovieHandleKZV", {handle()}); }},
      {"OpenAsMovieKZV", [&] { return Call(Item(path), "OpenAsMovieKZV"); }},
      {"OpenAsEditableMovieWithFlagsKZV", [&] { return Call(Item(path), "OpenAsEditableMovieWithFlagsKZV", {0}); }},
      {"OpenMovieFromStringKZV", [&] { return Global("OpenMovieFromStringKZV", {Text(bytes), Value(), Value()}); }},
      {"OpenMovieURLKZV", [&] { return Global("OpenMovieURLKZV", {Text(path), 0}); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const size_t movies = qttest::liveMovies();
    const unsigned disposals = qttest::callsOf("DisposeMovie");
    {
      const Value movie = c.open();
      ASSERT_FALSE(movie.isNil());
      EXPECT_NE(QuickTimeMovieOf(movie), nullptr);
      EXPECT_EQ(qttest::liveMovies(), movies + 1);
      EXPECT_EQ(qttest::callsOf("DisposeMovie"), disposals);
    }
    EXPECT_EQ(qttest::callsOf("DisposeMovie"), disposals + 1) << "disposed of once, by its object";
    EXPECT_EQ(qttest::liveMovies(), movies);
  }
}

// A host that cannot take a movie gives no movie objects: a movie the plug-in made is
// disposed of, one it was handed stays its caller's.
TEST_F(OpeningTest, AHostWithoutREALSetMovieMovie) {
  Restart(5.9, [](rbhost::Host& host) { host.removeEntry("REALSetMovieMovie"); });
  qttest::MovieSpec spec;
  spec.tracks.resize(1);
  Movie made = qttest::makeMovie(spec);
  EXPECT_TRUE(Global("OpenMovieHandleKZV", {static_cast<int32_t>(reinterpret_cast<intptr_t>(made))}).isNil());
  EXPECT_EQ(qttest::movieTrackCount(made), 1) << "the caller's movie is left alone";
  DisposeMovie(made);
  EXPECT_TRUE(Call(Item(qtfixtures::Simple()), "OpenAsMovieKZV").isNil());
  EXPECT_EQ(qttest::liveMovies(), atStart_.movies) << "the movie made for it is disposed of";
}

}  // namespace
}  // namespace kzvqt
