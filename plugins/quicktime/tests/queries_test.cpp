// What the plug-in asks QuickTime: movie contents, file kinds, thumbnails, the
// environment, the connection speed preference, access keys, idle time.
#include <sys/stat.h>

#include <cstdio>
#include <fstream>

#include "quicktime_plugin_test.h"

namespace kzvqt {
namespace {

using QueriesTest = QuickTimePluginTest;

// Sets the media type and the enabled flag alone, the two things about a track that the queries
// below tell apart; the rest of the spec keeps its defaults.
qttest::TrackSpec TrackOf(const char* type, bool enabled) {
  qttest::TrackSpec track;
  track.mediaType = Code(type);
  track.enabled = enabled;
  return track;
}

// Each movie mixes enabled and disabled tracks, so the answers show which queries look at the
// enabled flag: a disabled time code track still counts, while a disabled video, sound or
// streaming track does not.
TEST_F(QueriesTest, MovieContents) {
  qttest::MovieSpec spec;
  spec.tracks = {TrackOf("vide", false), TrackOf("soun", true), TrackOf("tmcd", false), TrackOf("text", true)};
  // The 'play' entry is a single byte of value 1, not the character '1'.
  spec.userData = {{Code("ctyp"), "qtvr"}, {Code("play"), std::string(1, '\1')}};
  const Value movie = MovieOf(spec);
  struct Case {
    const char* method;
    std::vector<Value> args;
    bool expected;
  };
  const std::vector<Case> cases = {
      {"IsQTVRmovieKZV", {}, true},
      {"IsAutoPlayMovieKZV", {}, true},
      {"IsStreamedMovieKZV", {}, false},
      {"IsMediaTypeInMovieKZV", {Text("vide")}, false},  // the video track is not enabled
      {"IsMediaTypeInMovieKZV", {Text("text")}, true},
      {"IsMediaTypeInMovieKZV", {Text("so")}, false},  // padded: 'so  '
      {"MovieHasTimeCodeTrackKZV", {}, true},          // enabled or not
      {"MovieHasSoundTrackKZV", {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    EXPECT_EQ(Call(movie, c.method, c.args).boolean(), c.expected);
  }

  // The flags are turned round here: video is enabled and sound is not, so the answers for 'vide'
  // and for the sound track are the opposite of those above. With no user data, the QTVR and
  // auto-play queries have nothing to find.
  qttest::MovieSpec plain;
  plain.tracks = {TrackOf("vide", true), TrackOf("soun", false)};
  const Value other = MovieOf(plain);
  EXPECT_FALSE(Call(other, "IsQTVRmovieKZV").boolean()) << "no 'ctyp': four question marks";
  EXPECT_FALSE(Call(other, "IsAutoPlayMovieKZV").boolean());
  EXPECT_TRUE(Call(other, "IsMediaTypeInMovieKZV", {Text("vide")}).boolean());
  EXPECT_FALSE(Call(other, "IsStreamedMovieKZV").boolean());
  EXPECT_FALSE(Call(other, "MovieHasSoundTrackKZV").boolean()) << "its sound track is not enabled";
  EXPECT_FALSE(Call(other, "MovieHasTimeCodeTrackKZV").boolean());

  qttest::MovieSpec streamed;
  streamed.tracks = {TrackOf("strm", false), TrackOf("strm", true)};
  EXPECT_TRUE(Call(MovieOf(streamed), "IsStreamedMovieKZV").boolean());
  // Removes the enabled track, the second of the two. The disabled 'strm' track that stays behind
  // is not enough, so the answer changes to false for a movie made from the shortened spec.
  streamed.tracks.pop_back();
  EXPECT_FALSE(Call(MovieOf(streamed), "IsStreamedMovieKZV").boolean()) << "an enabled one";

  // Besides 'qtvr' above, these two 'ctyp' values also count as QTVR. Their letter case matters to
  // the test data, as a four-character code is compared as a number.
  for (const char* type : {"STpn", "stna"}) {
    qttest::MovieSpec panorama;
    panorama.userData = {{Code("ctyp"), type}};
    EXPECT_TRUE(Call(MovieOf(panorama), "IsQTVRmovieKZV").boolean()) << type;
  }
}

TEST_F(QueriesTest, MovieObjectWithoutMovie) {
  // A Movie object made by the host itself has no QuickTime movie behind it. Each query has to
  // answer false or nil for it.
  const Value empty(host().newObject("Movie"));
  for (const char* method : {"IsQTVRmovieKZV", "IsStreamedMovieKZV", "IsAutoPlayMovieKZV", "MovieHasTimeCodeTrackKZV",
                             "MovieHasSoundTrackKZV"}) {
    EXPECT_FALSE(Call(empty, method).boolean()) << method;
  }
  EXPECT_FALSE(Call(empty, "IsMediaTypeInMovieKZV", {Text("vide")}).boolean());
  // There is no result to check: the call only has to come back without a movie to give time to.
  Call(empty, "MoviePollKZV");
  EXPECT_TRUE(Call(empty, "SoundRawDataKZV").isNil());
  // The sum is zero only if neither function was called, so the false answers above came from
  // noticing the absent movie and not from asking QuickTime about a null one.
  EXPECT_EQ(qttest::callsOf("GetMovieIndTrackType") + qttest::callsOf("GetMovieUserData"), 0u)
      << "no QuickTime call without a movie";
}

TEST_F(QueriesTest, FfmpegMovieWithTimeCodeAndChapters) {
  // Unlike the movies built in memory above, this one goes through the plug-in's own opening of a
  // file, so the queries are tried on tracks made from real media.
  const Value movie = Call(Item(qtfixtures::ManyTracks()), "OpenAsMovieKZV");
  EXPECT_TRUE(Call(movie, "MovieHasTimeCodeTrackKZV").boolean());
  EXPECT_TRUE(Call(movie, "MovieHasSoundTrackKZV").boolean());
  EXPECT_TRUE(Call(movie, "IsMediaTypeInMovieKZV", {Text("vide")}).boolean());
  EXPECT_FALSE(Call(movie, "IsQTVRmovieKZV").boolean());
  EXPECT_TRUE(Call(movie, "SoundRawDataKZV", {2.0, 0.0}).isNil()) << "until the sound extraction";
}

TEST_F(QueriesTest, VisualSettingsReadZero) {
  const Value movie = MovieOf(qttest::MovieSpec());
  for (const char* setting : {"MovieVisualHueKZV", "MovieVisualSaturationKZV", "MovieVisualBrightnessKZV",
                              "MovieVisualContrastKZV"}) {
    // The value written is not zero, so a getter that gave back what was stored would fail the
    // next check.
    host().set(movie, setting, 0.5);
    EXPECT_EQ(host().get(movie, setting).number(), 0.0) << setting;
  }
}

TEST_F(QueriesTest, MovieAndPictureFiles) {
  const std::string text = qtfixtures::Scratch("words.txt");
  // The unnamed stream is destroyed at the end of the statement, which writes out and closes the
  // file before the plug-in looks at it.
  std::ofstream(text) << "words";
  const std::string pipe = qtfixtures::Scratch("pipe.png");  // no file: nothing waits for a writer
  // Clears a pipe left by an earlier run, since mkfifo fails when the path already exists.
  std::remove(pipe.c_str());
  // Without the pipe the last case would only repeat the absent file, hence an assertion that
  // stops the test. A query that opened the pipe for reading in the usual blocking way would hang
  // here, and the .png ending makes sure that the name alone cannot make it a picture.
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  struct Case {
    std::string path;
    bool movie, picture;
  };
  const Case cases[] = {
      {qtfixtures::Simple(), true, false},         {qtfixtures::Wave(), true, false},
      {qtfixtures::Mp3(), true, false},            {qtfixtures::Picture("png"), false, true},
      {qtfixtures::Picture("jpg"), false, true},   {qtfixtures::Picture("gif"), false, true},
      {qtfixtures::Picture("bmp"), false, true},   {text, false, false},
      {qtfixtures::Scratch("absent"), false, false}, {pipe, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(Call(Item(c.path), "IsMovieFileKZV").boolean(), c.movie);
    EXPECT_EQ(Call(Item(c.path), "IsPictureFileKZV").boolean(), c.picture);
    // A thumbnail has to come back for exactly the files that count as pictures; movies, text, an
    // absent path and the pipe all give nil.
    EXPECT_EQ(!Call(Item(c.path), "MakeThumbnailPictureKZV").isNil(), c.picture);
  }
}

TEST_F(QueriesTest, ThumbnailsOfPictureFilesAndPictures) {
  const Value fromFile = Call(Item(qtfixtures::Picture("png")), "MakeThumbnailPictureKZV");
  ASSERT_FALSE(fromFile.isNil());
  EXPECT_EQ(host().pictureWidth(fromFile.object()), 80);
  EXPECT_EQ(host().pictureHeight(fromFile.object()), 60);
  EXPECT_TRUE(Call(Item(qtfixtures::Simple()), "MakeThumbnailPictureKZV").isNil()) << "a movie is no picture file";

  // A picture twice as wide as high, red in its left half and blue in its right, so that both the
  // scaling and the orientation show in the thumbnail.
  const ObjectRef picture = host().newPicture(200, 100, 32);
  for (int32_t y = 0; y < 100; ++y) {
    for (int32_t x = 0; x < 200; ++x) host().setPicturePixel(picture, x, y, x < 100 ? 0xFF0000 : 0x0000FF);
  }
  const Value thumbnail = Call(Value(picture), "MakeThumbnailPictureKZV");
  ASSERT_FALSE(thumbnail.isNil());
  EXPECT_EQ(host().pictureWidth(thumbnail.object()), 80);
  // The proportions are kept: 200 by 100 shrinks by 80/200 to 80 by 40.
  EXPECT_EQ(host().pictureHeight(thumbnail.object()), 40);
  // The colours meet at column 40 of the thumbnail. Columns 5 and 75 stand for about columns 12
  // and 187 of the picture, far enough from the seam that blending of neighbouring pixels cannot
  // change them.
  EXPECT_EQ(host().picturePixel(thumbnail.object(), 5, 20), 0xFF0000u) << "red on the left";
  EXPECT_EQ(host().picturePixel(thumbnail.object(), 75, 20), 0x0000FFu) << "blue on the right";
  EXPECT_TRUE(Call(Value(host().newObject("Picture")), "MakeThumbnailPictureKZV").isNil()) << "New Picture: no pixels";
}

TEST_F(QueriesTest, Environment) {
  std::vector<Value> args = {Text("qtim"), 0};
  // Calls the host directly because Global takes its arguments by value: what the plug-in writes
  // into the second one would be lost in the copy.
  EXPECT_TRUE(host().callGlobal("GestaltKZV", args).boolean());
  EXPECT_EQ(args[1].integer(), qttest::defaultGestaltVersion());
  // Starts from 7 so that the 0 expected below proves the plug-in clears the response when the
  // selector is unknown.
  args = {Text("none"), 7};
  EXPECT_FALSE(host().callGlobal("GestaltKZV", args).boolean());
  EXPECT_EQ(args[1].integer(), 0);
  // The error is a negative 16-bit code, -5551. Widened without its sign it would read 59985.
  EXPECT_EQ(Global("LastQuickTimeErrorKZV").integer(), gestaltUndefSelectorErr) << "sign-extended";
}

TEST_F(QueriesTest, ConnectionSpeed) {
  // Holds only while nothing is stored, which the fixture ensures by giving each test its own
  // preferences folder.
  EXPECT_EQ(Global("QuickTimeGetUsersConnectionSpeedKZV").integer(), 2800) << "unset";
  EXPECT_TRUE(Global("QuickTimeSetUsersConnectionSpeedKZV", {56000}).boolean());
  EXPECT_EQ(Global("QuickTimeGetUsersConnectionSpeedKZV").integer(), 56000);
  // Even a negative speed is stored and given back unchanged; 2800 stands in for a missing or
  // unusable preference, not for an odd value.
  EXPECT_TRUE(Global("QuickTimeSetUsersConnectionSpeedKZV", {-1}).boolean());
  EXPECT_EQ(Global("QuickTimeGetUsersConnectionSpeedKZV").integer(), -1) << "the value last stored";

  // A preference whose atom holds 8 bytes is no speed.
  QTAtomContainer preference = nullptr;
  QTNewAtomContainer(&preference);
  const long long wide = 56000;
  // Both the size and the data are those of a 64-bit integer. On a little-endian machine its first
  // four bytes alone would read as 56000, so a reader that ignored the size would not give the
  // 2800 expected below.
  QTInsertChild(preference, kParentAtomIsContainer, Code("cspd"), 1, 0, 8, const_cast<long long*>(&wide), nullptr);
  ASSERT_EQ(SetQuickTimePreference(Code("cspd"), preference), noErr);
  // The container is a handle owned by the test; left alive, it would fail the count taken in
  // TearDown.
  QTDisposeAtomContainer(preference);
  EXPECT_EQ(Global("QuickTimeGetUsersConnectionSpeedKZV").integer(), 2800);
}

TEST_F(QueriesTest, AccessKeys) {
  const Value type = Text("KeyType");
  EXPECT_EQ(Global("QTRegisterAccessKeyKZV", {type, 0, Text("secret")}).integer(), noErr);
  // The same type is used with flags 0 and 1, which keep separate keys: taking 'secret' out from
  // under 0 leaves 'shared' under 1 to be removed later.
  EXPECT_EQ(Global("QTRegisterAccessKeyKZV", {type, 1, Text("shared")}).integer(), noErr);
  EXPECT_EQ(Global("QTUnregisterAccessKeyKZV", {type, 0, Text("secret")}).integer(), noErr);
  // A second removal of the same key finds nothing, which shows that the first one really took it
  // out.
  EXPECT_EQ(Global("QTUnregisterAccessKeyKZV", {type, 0, Text("secret")}).integer(), cannotFindAtomErr)
      << "QuickTime's code, sign-extended";
  EXPECT_EQ(Global("QTUnregisterAccessKeyKZV", {type, 1, Text("shared")}).integer(), noErr);
  EXPECT_EQ(Global("QTRegisterAccessKeyKZV", {Value(), 0, Value()}).integer(), noErr) << "nil type, no key";
  EXPECT_EQ(Global("QTUnregisterAccessKeyKZV", {Value(), 0, Value()}).integer(), noErr);
}

TEST_F(QueriesTest, IdleTime) {
  const Value first = MovieOf(qttest::MovieSpec());
  const Value second = MovieOf(qttest::MovieSpec());
  // The global poll gives time to every open movie, one task each, while MoviePollKZV below serves
  // its own movie only: the counts go from 1 and 1 to 1 and 2.
  Global("QuickTimePollKZV");
  EXPECT_EQ(qttest::movieTasks(QuickTimeMovieOf(first)), 1u);
  EXPECT_EQ(qttest::movieTasks(QuickTimeMovieOf(second)), 1u);
  Call(second, "MoviePollKZV");
  EXPECT_EQ(qttest::movieTasks(QuickTimeMovieOf(first)), 1u);
  EXPECT_EQ(qttest::movieTasks(QuickTimeMovieOf(second)), 2u);
}

}  // namespace
}  // namespace kzvqt
