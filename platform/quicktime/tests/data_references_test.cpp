// Movies from memory through the 'ptr ' data handler, from URLs and paths, and from
// new-movie properties; the component registry and the dispatcher's component calls.
#include <cstring>

#include <fixtures.h>

#include "quicktime_test.h"

namespace {

using DataReferencesTest = QuickTimeTest;

// The handle gets a copy of the record, which is an address and a length. The bytes themselves
// stay with the caller and must outlive the handle and whatever is opened from it, so a temporary
// string must not be passed.
Handle PointerReference(const std::string& bytes) {
  PointerDataRefRecord record{const_cast<char*>(bytes.data()), static_cast<Size>(bytes.size())};
  Handle handle = nullptr;
  PtrToHand(&record, &handle, sizeof record);
  return handle;
}

// The length goes into a single byte in front of the text, so the text can have at most 255
// characters.
Handle PascalHandle(const std::string& text) {
  std::string bytes(1, static_cast<char>(text.size()));
  bytes += text;
  return QuickTimeTest::HandleOf(bytes);
}

// A movie file to read back: one of ffmpeg's where the suite has them (Linux), else one our
// own writer makes.
std::string SimpleMovie() {
#ifdef _WIN32
  const std::string path = qtfixtures::Scratch("simple.mov");
  EXPECT_TRUE(qttest::writeMovieFile(QuickTimeTest::ThreeTrackSpec(), path));
  return path;
#else
  return qtfixtures::Simple();
#endif
}

// Compares track count, duration and time scale, not samples. The null check leaves only this
// helper; the calling test goes on after it.
void ExpectSameMovie(Movie movie, Movie reference) {
  ASSERT_NE(movie, nullptr);
  EXPECT_EQ(GetMovieTrackCount(movie), GetMovieTrackCount(reference));
  EXPECT_EQ(GetMovieDuration(movie), GetMovieDuration(reference));
  EXPECT_EQ(GetMovieTimeScale(movie), GetMovieTimeScale(reference));
}

TEST_F(DataReferencesTest, MemoryWithItsNameAndType) {
  const std::string bytes = qtfixtures::ReadFile(SimpleMovie());
  Handle reference = PointerReference(bytes);
  ComponentInstance handler = nullptr;
  ASSERT_EQ(OpenADataHandler(reference, Code("ptr "), nullptr, 0, nullptr, kDataHCanRead, &handler), noErr);
  DisposeHandle(reference);
  EXPECT_EQ(qttest::liveDataHandlers(), 1u);
  for (auto [type, text] : {std::pair{"mime", "video/quicktime"}, std::pair{"fnam", "simple.mov"}}) {
    Handle extension = PascalHandle(text);
    EXPECT_EQ(DataHSetDataRefExtension(handler, extension, Code(type)), noErr);
    DisposeHandle(extension);
  }
  Handle name = nullptr;
  ASSERT_EQ(DataHGetDataRefExtension(handler, &name, Code("fnam")), noErr);
  EXPECT_EQ(BytesOf(name), "\x0asimple.mov");
  DisposeHandle(name);
  long size = 0;
  EXPECT_EQ(DataHGetFileSize(handler, &size), noErr);
  EXPECT_EQ(size, static_cast<long>(bytes.size()));
  Handle withExtensions = nullptr;
  ASSERT_EQ(DataHGetDataRef(handler, &withExtensions), noErr);
  EXPECT_EQ(GetHandleSize(withExtensions), 8 + (8 + 16) + (8 + 11)) << "the record, then the two extensions";
  EXPECT_EQ(CloseComponent(handler), noErr);
  EXPECT_EQ(CloseComponent(handler), static_cast<OSErr>(badComponentInstance)) << "a result code of 16 bits";

  Movie movie = nullptr;
  ASSERT_EQ(NewMovieFromDataRef(&movie, 0x501, nullptr, withExtensions, Code("ptr ")), noErr);
  DisposeHandle(withExtensions);
  Movie fromFile = OpenMovie(SimpleMovie());
  ExpectSameMovie(movie, fromFile);
  EXPECT_TRUE(GetMovieActive(movie));
  Handle first = NewHandle(0), second = NewHandle(0);
  GetMediaSample(GetTrackMedia(GetMovieIndTrack(movie, 1)), first, 0, nullptr, 0, nullptr, nullptr, nullptr, nullptr,
                 1, nullptr, nullptr);
  GetMediaSample(GetTrackMedia(GetMovieIndTrack(fromFile, 1)), second, 0, nullptr, 0, nullptr, nullptr, nullptr,
                 nullptr, 1, nullptr, nullptr);
  EXPECT_EQ(BytesOf(first), BytesOf(second)) << "samples read in place from the memory";
  DisposeHandle(first);
  DisposeHandle(second);
  DisposeMovie(movie);
  DisposeMovie(fromFile);
}

// A null address is refused even with a length beside it, and so is a record that is cut short.
// Neither leaves a handler behind.
TEST_F(DataReferencesTest, PointerRecordsThatLeadNowhere) {
  PointerDataRefRecord nowhere{nullptr, 100};
  Handle reference = nullptr;
  PtrToHand(&nowhere, &reference, sizeof nowhere);
  ComponentInstance handler = nullptr;
  EXPECT_EQ(OpenADataHandler(reference, Code("ptr "), nullptr, 0, nullptr, kDataHCanRead, &handler), invalidDataRef);
  EXPECT_EQ(handler, nullptr);
  // Four bytes hold only half of the 8-byte record: the address without the length.
  SetHandleSize(reference, 4);
  EXPECT_EQ(OpenADataHandler(reference, Code("ptr "), nullptr, 0, nullptr, kDataHCanRead, &handler), invalidDataRef);
  // The handle is still too short, yet the answer concerns the type: without a handler for it, the
  // reference's content does not matter.
  EXPECT_EQ(OpenADataHandler(reference, Code("none"), nullptr, 0, nullptr, kDataHCanRead, &handler), cantFindHandler);
  DisposeHandle(reference);
  // The text needs a variable of its own because the reference only points to it.
  const std::string text = "no movie in here";
  reference = PointerReference(text);
  Movie movie = nullptr;
  EXPECT_EQ(NewMovieFromDataRef(&movie, 1, nullptr, reference, Code("ptr ")), noMovieFound);
  EXPECT_EQ(movie, nullptr);
  DisposeHandle(reference);
}

TEST_F(DataReferencesTest, FileURLsAndPathsButNoNetwork) {
  const std::string path = qtfixtures::Scratch("url movie.mov");
  ASSERT_TRUE(qttest::writeMovieFile(ThreeTrackSpec(), path));
  // The path part of the file's URL: "/C:/..." on Windows, its backslashes turned round.
  std::string escaped = path.front() == '/' ? "" : "/";
  for (char c : path) escaped += c == ' ' ? std::string("%20") : c == '\\' ? std::string("/") : std::string(1, c);
  struct Case {
    std::string url;
    OSErr error;
  };
  const Case cases[] = {
      {"file://" + escaped, noErr},
      {"FILE://localhost" + escaped, noErr},
      {path, noErr},
      {"http://example.com/movie.mov", couldNotResolveDataRef},
      {"rtsp://example.com/stream", couldNotResolveDataRef},
      {"file://elsewhere" + escaped, couldNotResolveDataRef},
      {"file://" + escaped + "%00.txt", couldNotResolveDataRef},  // no other file than the one it names
      {qtfixtures::Scratch("absent.mov"), fnfErr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    Handle reference = HandleOf(c.url + '\0');
    Movie movie = nullptr;
    EXPECT_EQ(NewMovieFromDataRef(&movie, newMovieActive, nullptr, reference, Code("url ")), c.error);
    EXPECT_EQ(movie != nullptr, c.error == noErr);
    if (movie != nullptr) {
      EXPECT_EQ(GetMovieTrackCount(movie), 3);
    }
    DisposeMovie(movie);
    DisposeHandle(reference);
  }
}

TEST_F(DataReferencesTest, NewMovieProperties) {
  const std::string path = SimpleMovie();
  CFStringRef location = CFStringCreateWithCString(nullptr, path.c_str(), kCFStringEncodingUTF8);
  ASSERT_NE(location, nullptr);
  Boolean yes = 1, no = 0;
  QTNewMoviePropertyElement properties[] = {
      {Code("dloc"), Code("cfwp"), sizeof location, &location, -1},
      {Code("audi"), Code("aucp"), 1, &yes, -1},
      {Code("mprp"), Code("actv"), 1, &yes, -1},
      {Code("mins"), Code("asok"), 1, &no, -1},
  };
  Movie movie = nullptr;
  ASSERT_EQ(NewMovieFromProperties(4, properties, 0, nullptr, &movie), noErr);
  for (const auto& property : properties) EXPECT_EQ(property.propStatus, noErr);
  EXPECT_TRUE(GetMovieActive(movie));
  Movie fromFile = OpenMovie(path);
  ExpectSameMovie(movie, fromFile);
  DisposeMovie(fromFile);
  DisposeMovie(movie);

  QTNewMoviePropertyElement unknown[] = {
      {Code("dloc"), Code("cfwp"), sizeof location, &location, -1},
      {Code("zzzz"), Code("zzzz"), 1, &yes, -1},
  };
  ASSERT_EQ(NewMovieFromProperties(2, unknown, 0, nullptr, &movie), noErr) << "what is not understood is reported";
  EXPECT_EQ(unknown[1].propStatus, kQTPropertyNotSupportedErr);
  DisposeMovie(movie);
  EXPECT_EQ(NewMovieFromProperties(1, unknown + 1, 0, nullptr, &movie), paramErr) << "no data location";
  QTNewMoviePropertyElement badSize[] = {{Code("dloc"), Code("cfwp"), 2, &location, -1}};
  EXPECT_EQ(NewMovieFromProperties(1, badSize, 0, nullptr, &movie), paramErr);
  EXPECT_EQ(movie, nullptr);
  CFRelease(location);
}

// Counts the live text objects around creation and release. The creations that fail come after the
// first count, so the final 0 also shows that they leave nothing behind.
TEST_F(DataReferencesTest, TextObjects) {
  const UniChar characters[] = {'a', 0x00E9, 'b'};
  CFStringRef made = CFStringCreateWithCharacters(nullptr, characters, 3);
  CFStringRef roman = CFStringCreateWithCString(nullptr, "\x8E", kCFStringEncodingMacRoman);  // é
  EXPECT_NE(made, nullptr);
  EXPECT_NE(roman, nullptr);
  EXPECT_EQ(qttest::liveTextObjects(), 2u);
  EXPECT_EQ(CFStringCreateWithCString(nullptr, "x", 0x7777), nullptr) << "an encoding it does not know";
  // FF and FE cannot occur in UTF-8, so the text is refused, not replaced by something similar.
  EXPECT_EQ(CFStringCreateWithCString(nullptr, "\xFF\xFE", kCFStringEncodingUTF8), nullptr);
  EXPECT_EQ(CFStringCreateWithCharacters(nullptr, characters, -1), nullptr);
  CFRelease(made);
  CFRelease(roman);
  CFRelease(roman);  // released once too often: nothing
  EXPECT_EQ(qttest::liveTextObjects(), 0u);
}

TEST_F(DataReferencesTest, ComponentsByDescription) {
  // A 0 in a field matches anything, so only the type limits this search.
  ComponentDescription dataHandlers{Code("dhlr"), 0, 0, 0, 0};
  EXPECT_EQ(CountComponents(&dataHandlers), 3);
  std::vector<std::string> subtypes;
  // The search starts from null and goes on from the component found last, until it gives null.
  // The comparison below therefore checks the order of the handlers as well as their number.
  for (Component c = FindNextComponent(nullptr, &dataHandlers); c != nullptr; c = FindNextComponent(c, &dataHandlers)) {
    ComponentDescription description{};
    Handle name = NewHandle(0);
    ASSERT_EQ(GetComponentInfo(c, &description, name, nullptr, nullptr), noErr);
    EXPECT_GT(GetHandleSize(name), 1);
    subtypes.push_back(TextOf(description.componentSubType));
    DisposeHandle(name);
  }
  EXPECT_EQ(subtypes, (std::vector<std::string>{"ptr ", "url ", "alis"}));
  ComponentDescription soundHandler{Code("mhlr"), Code("soun"), Code("appl"), 0, 0};
  EXPECT_EQ(CountComponents(&soundHandler), 1);
  // Four spaces are a type like any other, one that no component has, and not the 0 that matches
  // anything.
  ComponentDescription none{Code("    "), 0, 0, 0, 0};
  EXPECT_EQ(FindNextComponent(nullptr, &none), nullptr);
  EXPECT_EQ(GetComponentInfo(reinterpret_cast<Component>(0x99), nullptr, nullptr, nullptr, nullptr),
            invalidComponentID);
}

// Makes component calls through the dispatcher itself, where the caller states how many bytes its
// parameters take. The one pointer here takes 4.
TEST_F(DataReferencesTest, DispatcherChecksComponentCalls) {
  const std::string bytes = "x";
  Handle reference = PointerReference(bytes);
  ComponentInstance handler = nullptr;
  ASSERT_EQ(OpenADataHandler(reference, Code("ptr "), nullptr, 0, nullptr, kDataHCanRead, &handler), noErr);
  long size = 0;
  const qt::Dispatcher dispatcher = qt::QuickTimeDispatcher();
  EXPECT_EQ(dispatcher(qt::kComponentCallSelector, handler, 4L, 0x0012L, &size), noErr) << "its size: a pointer";
  EXPECT_EQ(size, 1);
  // The selector is the one that just worked; only the stated 8 bytes are wrong. A mismatch must
  // be refused, because the call would otherwise take its parameters from a block of another
  // layout.
  EXPECT_EQ(dispatcher(qt::kComponentCallSelector, handler, 8L, 0x0012L, &size), badComponentSelector)
      << "a parameter size that is not the call's";
  EXPECT_EQ(dispatcher(qt::kComponentCallSelector, handler, 4L, 0x7777L, &size), badComponentSelector);
  EXPECT_EQ(dispatcher(0x7E7E, 0), paramErr) << "no such operation";
  CloseComponent(handler);
  // The closed instance is refused with a code, although the variable still holds its old value.
  EXPECT_EQ(DataHGetFileSize(handler, &size), badComponentInstance);
  DisposeHandle(reference);
}

}  // namespace
