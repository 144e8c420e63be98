// Saving a movie through the host: as a reference movie or flattened (every track, or the
// active ones only), and flattened with a creator, a resource name and the file replaced or
// not. ffprobe reads every file written with the source's tracks, media types, durations
// and sample counts; ffmpeg decodes a flattened one's frames as the source's.
#include <fstream>
#include <sstream>

#include "qt_movie_test.h"

namespace kzvqtmovie {
namespace {

class SavingTest : public QTMovieTest {
 protected:
  // What ffprobe says of each stream: its media type, tag, duration and sample count.
  static std::vector<std::string> StreamsOf(const std::string& path) {
    const qtfixtures::Json probe = qtfixtures::ProbeJson(path);
    std::vector<std::string> streams;
    for (const qtfixtures::Json& stream : probe["streams"].elements()) {
      std::ostringstream out;
      out << stream["codec_type"].text() << " " << stream["codec_tag_string"].text() << " " << stream["duration"].text()
          << " s, " << stream["nb_frames"].text() << " samples";
      streams.push_back(out.str());
    }
    return streams;
  }
  // ffmpeg's checksums of every decoded frame of every stream, sound in frames of 1000
  // samples whatever packets its chunks give it.
  static std::string DecodedChecksums(const std::string& path) {
    return qtfixtures::FfmpegOutput("-i '" + path + "' -map 0:v -map 0:a -af asetnsamples=n=1000 -f framemd5 -");
  }
  int32_t Save(const Value& movie, const std::string& path, bool flatten, bool activeOnly = false) {
    return Call(movie, "SaveKZV", {Item(path), flatten, activeOnly}).integer();
  }
  int32_t Flatten(const Value& movie, const std::string& path, const Value& creator, bool replace, const Value& name) {
    return Call(movie, "FlattenMovieKZV", {Item(path), creator, replace, name}).integer();
  }
  static void Write(const std::string& path, const std::string& bytes) { std::ofstream(path) << bytes; }
};

TEST_F(SavingTest, AReferenceMovieToANewFile) {
  const std::string source = qtfixtures::Simple();
  const Value movie = MovieOfFile(source);
  const std::string path = qtfixtures::Scratch("reference.mov");
  std::remove(path.c_str());
  EXPECT_EQ(Save(movie, path, false), noErr) << "a file that is not there yet";
  EXPECT_EQ(StreamsOf(path), StreamsOf(source));
  EXPECT_LT(qtfixtures::ReadFile(path).size(), qtfixtures::ReadFile(source).size()) << "its media stay where they are";
  EXPECT_EQ(qttest::lastMovieFileCreator(), FOUR_CHAR_CODE("TVOD"));
  EXPECT_EQ(qttest::movieProgressProcedure(QuickTimeMovieOf(movie)), 0) << "the progress procedure is removed";
  const Value saved = MovieOfFile(path);
  ASSERT_FALSE(saved.isNil());
  EXPECT_EQ(Call(saved, "TrackCountKZV").integer(), 2);
  EXPECT_EQ(Call(saved, "DurationKZV").number(), 1.0);
}

TEST_F(SavingTest, FlattenedWholeOrActiveTracksOnly) {
  const std::string source = qtfixtures::Simple();
  const Value movie = MovieOfFile(source);
  const std::string path = qtfixtures::Scratch("flattened.mov");
  Write(path, "what was there");
  EXPECT_EQ(Save(movie, path, true), noErr);
  EXPECT_EQ(StreamsOf(path), StreamsOf(source)) << "what was there replaced";
  EXPECT_EQ(DecodedChecksums(path), DecodedChecksums(source));
  EXPECT_EQ(qttest::movieProgressProcedure(QuickTimeMovieOf(movie)), 0);

  SetTrackEnabled(GetMovieIndTrack(QuickTimeMovieOf(movie), 2), 0);
  const std::string active = qtfixtures::Scratch("active tracks.mov");
  EXPECT_EQ(Save(movie, active, true, true), noErr);
  const std::vector<std::string> streams = StreamsOf(active);
  ASSERT_EQ(streams.size(), 1u) << "the sound track is not active";
  EXPECT_EQ(streams[0], StreamsOf(source)[0]);
  const std::string all = qtfixtures::Scratch("all tracks.mov");
  EXPECT_EQ(Save(movie, all, true, false), noErr);
  EXPECT_EQ(StreamsOf(all).size(), 2u);
}

TEST_F(SavingTest, WhereNothingCanBeSaved) {
  const Value movie = MovieOfFile(qtfixtures::Simple());
  const std::string folder = qtfixtures::Scratch("");
  EXPECT_EQ(Call(EmptyMovie(), "SaveKZV", {Item(qtfixtures::Scratch("none.mov")), false, false}).integer(), -1);
  EXPECT_EQ(Call(movie, "SaveKZV", {Value(), true, false}).integer(), -1);
  EXPECT_EQ(Save(movie, qtfixtures::Scratch("no such folder/saved.mov"), false), -1) << "no FSSpec";
  // A folder in the file's place: QuickTime's own result, the progress procedure left as set.
  const int32_t result = Save(movie, folder, false);
  EXPECT_NE(result, noErr);
  EXPECT_NE(result, -1);
  EXPECT_EQ(qttest::movieProgressProcedure(QuickTimeMovieOf(movie)), -1);
  EXPECT_NE(Save(movie, folder, true), noErr);
  EXPECT_EQ(qttest::movieProgressProcedure(QuickTimeMovieOf(movie)), 0);
}

TEST_F(SavingTest, FlattenMovieWithCreatorsAndNames) {
  const std::string source = qtfixtures::Simple();
  const Value movie = MovieOfFile(source);
  const std::string path = qtfixtures::Scratch("flattened by name.mov");
  struct Case {
    Value creator;
    OSType expected;
  };
  const Case cases[] = {
      {Value(), FOUR_CHAR_CODE("TVOD")},
      {Value(host().string("")), FOUR_CHAR_CODE("TVOD")},  // the host passes an empty string as nil
      {Value(host().string(" ")), FOUR_CHAR_CODE("    ")},
      {Value(host().string("ab")), FOUR_CHAR_CODE("ab  ")},
      {Value(host().string("abcdef")), FOUR_CHAR_CODE("abcd")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.creator.describe());
    EXPECT_EQ(Flatten(movie, path, c.creator, true, Value()), noErr);
    EXPECT_EQ(qttest::lastMovieFileCreator(), c.expected);
    EXPECT_EQ(qttest::lastMovieFileResourceName(), "");
  }
  EXPECT_EQ(StreamsOf(path), StreamsOf(source));
  EXPECT_EQ(DecodedChecksums(path), DecodedChecksums(source));
  EXPECT_EQ(qttest::movieProgressProcedure(QuickTimeMovieOf(movie)), -1) << "the progress procedure stays installed";

  EXPECT_EQ(Flatten(movie, path, Value(), false, Value(host().string("Movie of mine"))), noErr)
      << "a file QuickTime may write over";
  EXPECT_EQ(qttest::lastMovieFileResourceName(), "Movie of mine");
  const std::string fresh = qtfixtures::Scratch("flattened anew.mov");
  std::remove(fresh.c_str());
  EXPECT_EQ(Flatten(movie, fresh, Value(), false, Value()), noErr) << "a file that is not there yet";
  EXPECT_EQ(StreamsOf(fresh), StreamsOf(source));

  EXPECT_EQ(Call(movie, "FlattenMovieKZV", {Value(), Value(), true, Value()}).integer(), -1);
  EXPECT_EQ(Call(EmptyMovie(), "FlattenMovieKZV", {Item(path), Value(), true, Value()}).integer(), -1);
}

}  // namespace
}  // namespace kzvqtmovie
