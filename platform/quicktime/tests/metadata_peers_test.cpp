// Metadata and the independent witnesses: the walk lists what ffmpeg wrote (its
// -metadata and -movflags use_metadata_tags) with ffprobe's keys and values, and items we
// add are in ffprobe's tags after flattening.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include <fixtures.h>

#include "metadata_items.h"
#include "movie_saving.h"
#include "quicktime_test.h"

namespace {

using namespace metadataitems;
using MetadataPeersTest = QuickTimeTest;

// The names ffmpeg gives the user data texts and iTunes' keys we use.
std::string FfmpegName(const std::string& storage, const std::string& key) {
  if (storage == "mdta") return key;
  static const std::map<std::string, std::string> kNames = {
      {"\xA9nam", "title"}, {"\xA9" "ART", "artist"}, {"\xA9" "cmt", "comment"}, {"\xA9swr", "encoder"},
      {"\xA9too", "encoder"}, {"\xA9" "des", "description"}};
  const auto found = kNames.find(key);
  return found != kNames.end() ? found->second : "?" + key;
}

// The walk as ffmpeg names each item: name -> values.
std::map<std::string, std::vector<std::string>> WalkByName(QTMetaDataRef metadata) {
  std::map<std::string, std::vector<std::string>> named;
  for (const std::string& item : Walk(metadata)) {
    const size_t space = item.find(' ');
    const size_t equals = item.find('=', space);
    named[FfmpegName(item.substr(0, space), item.substr(space + 1, equals - space - 1))].push_back(
        item.substr(equals + 1));
  }
  return named;
}

TEST_F(MetadataPeersTest, TheWalkListsWhatFfmpegWrote) {
  const std::string video = "-f lavfi -i testsrc=size=32x24:rate=10:duration=0.2 -c:v qtrle ";
  qtfixtures::MakeByFfmpeg(
      {{"metadata_texts.mov", video + "-metadata title=Fixture -metadata artist=Someone -metadata comment=Hello"},
       {"metadata_keys.mov",
        video + "-movflags use_metadata_tags -metadata com.example.reel=7 -metadata title=Keyed"}});
  for (const std::string name : {"metadata_texts.mov", "metadata_keys.mov"}) {
    SCOPED_TRACE(name);
    const std::string path = qtfixtures::Scratch(name);
    Movie movie = OpenMovie(path);
    ASSERT_NE(movie, nullptr);
    QTMetaDataRef metadata = nullptr;
    ASSERT_EQ(QTCopyMovieMetaData(movie, &metadata), noErr);
    const auto named = WalkByName(metadata);
    const qtfixtures::Json probe = qtfixtures::ProbeJson(path);
    size_t compared = 0;
    for (const char* tag : {"title", "artist", "comment", "encoder", "com.example.reel"}) {
      const std::string value = probe["format"]["tags"][tag].text();
      if (value.empty()) continue;
      ++compared;
      const auto found = named.find(tag);
      ASSERT_NE(found, named.end()) << tag;
      EXPECT_NE(std::find(found->second.begin(), found->second.end(), value), found->second.end()) << tag;
    }
    EXPECT_GE(compared, 3u);
    EXPECT_EQ(QTMetaDataRelease(metadata), noErr);
    DisposeMovie(movie);
  }
}

TEST_F(MetadataPeersTest, ItemsWeAddAreInFfprobesTagsAfterFlattening) {
  Movie movie = qttest::makeMovie(ThreeTrackSpec());
  QTMetaDataRef metadata = nullptr;
  ASSERT_EQ(QTCopyMovieMetaData(movie, &metadata), noErr);
  Add(metadata, kQTMetaDataStorageFormatQuickTime, kQTMetaDataKeyFormatQuickTime, "com.example.reel", "7");
  Add(metadata, kQTMetaDataStorageFormatUserData, kQTMetaDataKeyFormatUserData, kTitle, "Stamped");
  Add(metadata, kQTMetaDataStorageFormatiTunes, kQTMetaDataKeyFormatiTunesShortForm, kArtist, "Someone");
  const std::vector<std::string> walked = Walk(metadata);
  EXPECT_EQ(QTMetaDataRelease(metadata), noErr);
  Track video = GetMovieIndTrack(movie, 1);
  QTMetaDataRef trackMetadata = nullptr;
  ASSERT_EQ(QTCopyTrackMetaData(video, &trackMetadata), noErr);
  Add(trackMetadata, kQTMetaDataStorageFormatQuickTime, kQTMetaDataKeyFormatQuickTime, "com.example.camera", "B");
  EXPECT_EQ(QTMetaDataRelease(trackMetadata), noErr);
  EXPECT_TRUE(HasMovieChanged(movie));

  const std::string path = qtfixtures::Scratch("metadata added.mov");
  ASSERT_EQ(moviesaving::Flatten(movie, path), noErr);
  DisposeMovie(movie);
  const qtfixtures::Json probe = qtfixtures::ProbeJson(path);
  EXPECT_EQ(probe["format"]["tags"]["com.example.reel"].text(), "7");
  EXPECT_EQ(probe["format"]["tags"]["title"].text(), "Stamped");
  EXPECT_EQ(probe["format"]["tags"]["artist"].text(), "Someone");

  Movie read = OpenMovie(path);
  ASSERT_NE(read, nullptr);
  ASSERT_EQ(QTCopyMovieMetaData(read, &metadata), noErr);
  EXPECT_EQ(Walk(metadata), walked) << "read back in the same order";
  EXPECT_EQ(QTMetaDataRelease(metadata), noErr);
  ASSERT_EQ(QTCopyTrackMetaData(GetMovieIndTrack(read, 1), &trackMetadata), noErr);
  EXPECT_EQ(Walk(trackMetadata), (std::vector<std::string>{"mdta com.example.camera=B"}));
  EXPECT_EQ(QTMetaDataRelease(trackMetadata), noErr);
  DisposeMovie(read);
}

}  // namespace
