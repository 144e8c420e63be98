// The sample description classes through the host: each kind read from a record of its
// media type, the class MediaSampleDescription picks, a description of another media type,
// records too short to read, string fields that hold their own references, and objects
// that are snapshots of the media.
#include <cstring>

#include "qt_movie_test.h"

namespace kzvqtmovie {
namespace {

class SampleDescriptionsTest : public QTMovieTest {
 protected:
  Value TrackOf(const Value& movie, int32_t index) { return Call(movie, "GetTrackIndexKZV", {index}); }
  int32_t LastError(const Value& track) { return Get(track, "Lasterror").integer(); }
  // The only track of a movie of one track of that media type and description.
  Value OnlyTrack(OSType mediaType, const std::string& description) {
    qttest::TrackSpec track;
    track.mediaType = mediaType;
    track.description = description;
    track.samples = 2;
    return TrackOf(MovieOf({600, {track}, {}}), 1);  // which keeps its movie
  }
};

// A record in native byte order, written field by field.
class RecordBytes {
 public:
  RecordBytes(size_t size, OSType format) : bytes_(size, '\0') {
    put<int32_t>(0, static_cast<int32_t>(size));
    put<uint32_t>(4, format);
    put<int16_t>(14, 1);
  }
  template <typename T>
  RecordBytes& put(size_t offset, T value) {
    std::memcpy(&bytes_[offset], &value, sizeof value);
    return *this;
  }
  RecordBytes& text(size_t offset, const std::string& text) {
    bytes_[offset] = static_cast<char>(text.size());
    std::memcpy(&bytes_[offset + 1], text.data(), text.size());
    return *this;
  }
  const std::string& bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

std::string VideoRecord() {
  return RecordBytes(86, FOUR_CHAR_CODE("avc1"))
      .put<uint32_t>(20, FOUR_CHAR_CODE("FFMP"))
      .put<int32_t>(24, 0x100)
      .put<int32_t>(28, 0x200)
      .put<int16_t>(32, 320)
      .put<int16_t>(34, -2)
      .put<int32_t>(36, 72 << 16)
      .put<int32_t>(40, 0x480000 + 0x8000)
      .put<int32_t>(44, 1234)
      .put<int16_t>(48, 1)
      .text(50, "H.264")
      .put<int16_t>(82, 24)
      .bytes();
}

// 44100 in unsigned 16.16 is 0xAC440000, above the signed range.
std::string SoundRecord() {
  return RecordBytes(36, FOUR_CHAR_CODE("sowt"))
      .put<uint32_t>(20, FOUR_CHAR_CODE("appl"))
      .put<int16_t>(24, 2)
      .put<int16_t>(26, 16)
      .put<uint32_t>(32, 44100u << 16)
      .bytes();
}

std::string TextRecord(unsigned char style, size_t size = 72) {
  return RecordBytes(size, FOUR_CHAR_CODE("text"))
      .put<int32_t>(16, 0x1000)
      .put<int32_t>(20, -1)
      .put<uint16_t>(24, 0xFFFF)
      .put<uint16_t>(26, 0x8000)
      .put<uint16_t>(28, 0x00FF)
      .put<int16_t>(30, 10)   // top
      .put<int16_t>(32, 20)   // left
      .put<int16_t>(34, 110)  // bottom
      .put<int16_t>(36, 220)  // right
      .put<int16_t>(42, 14)
      .put<int16_t>(44, 11)
      .put<int16_t>(46, 3)
      .put<uint8_t>(48, style)
      .put<int16_t>(50, 12)
      .put<uint16_t>(52, 0x1200)
      .put<uint16_t>(54, 0x3400)
      .put<uint16_t>(56, 0x5600)
      .text(58, "Geneva")
      .bytes();
}

TEST_F(SampleDescriptionsTest, AVideoDescription) {
  const Value track = OnlyTrack(FOUR_CHAR_CODE("vide"), VideoRecord());
  const Value description = Call(track, "MediaVideoSampleDescription", {1});
  ASSERT_FALSE(description.isNil());
  EXPECT_EQ(LastError(track), noErr);
  EXPECT_TRUE(host().isA(description.object(), "QTVideoSampleDescriptionKZV"));
  EXPECT_EQ(Get(description, "CodecType").text(), "avc1");
  EXPECT_EQ(Get(description, "CodecVendor").text(), "FFMP");
  EXPECT_EQ(Get(description, "CodecName").text(), "H.264");
  EXPECT_EQ(host().stringEncoding(Get(description, "CodecName").stringRef()), 0x600u);
  EXPECT_EQ(Get(description, "TemporalQuality").integer(), 0x100);
  EXPECT_EQ(Get(description, "SpatialQuality").integer(), 0x200);
  EXPECT_EQ(Get(description, "Width").integer(), 320);
  EXPECT_EQ(Get(description, "Height").integer(), -2) << "sign-extended";
  EXPECT_EQ(Get(description, "HorizontalResolution").number(), 72.0);
  EXPECT_EQ(Get(description, "VerticalResolution").number(), 72.5);
  EXPECT_EQ(Get(description, "Size").integer(), 1234);
  EXPECT_EQ(Get(description, "FrameCount").integer(), 1);
  EXPECT_EQ(Get(description, "Depth").integer(), 24);

  const Value any = Call(track, "MediaSampleDescription", {1});
  EXPECT_TRUE(host().isA(any.object(), "QTVideoSampleDescriptionKZV"));
  EXPECT_EQ(Get(any, "Width").integer(), 320);
  // The other kinds need their own media type.
  for (const char* method : {"MediaSoundSampleDescription", "MediaTextSampleDescription",
                             "MediaSpriteSampleDescription", "MediaMusicSampleDescription",
                             "MediaThreeDeeSampleDescription", "MediaFlashSampleDescription"}) {
    Set(track, "Lasterror", 7);
    EXPECT_TRUE(Call(track, method, {1}).isNil()) << method;
    EXPECT_EQ(LastError(track), -1) << method;
  }
}

TEST_F(SampleDescriptionsTest, ASoundDescription) {
  const Value track = OnlyTrack(FOUR_CHAR_CODE("soun"), SoundRecord());
  EXPECT_TRUE(Call(track, "MediaVideoSampleDescription", {1}).isNil()) << "a video description on a sound track";
  EXPECT_EQ(LastError(track), -1);
  const Value description = Call(track, "MediaSoundSampleDescription", {1});
  ASSERT_FALSE(description.isNil());
  EXPECT_EQ(Get(description, "CodecType").text(), "sowt");
  EXPECT_EQ(Get(description, "CodecVendor").text(), "appl");
  EXPECT_EQ(Get(description, "ChannelCount").integer(), 2);
  EXPECT_EQ(Get(description, "SampleSize").integer(), 16);
  EXPECT_EQ(Get(description, "SampleRate").number(), 44100.0) << "unsigned 16.16";
  EXPECT_TRUE(host().isA(Call(track, "MediaSampleDescription", {1}).object(), "QTSoundSampleDescriptionKZV"));
}

// The box gives the position and size; the style byte tells only whether the text is bold.
TEST_F(SampleDescriptionsTest, ATextDescription) {
  const Value track = OnlyTrack(FOUR_CHAR_CODE("text"), TextRecord(0x04));
  const Value description = Call(track, "MediaTextSampleDescription", {1});
  ASSERT_FALSE(description.isNil());
  EXPECT_EQ(Get(description, "Top").integer(), 10);
  EXPECT_EQ(Get(description, "Left").integer(), 20);
  EXPECT_EQ(Get(description, "Height").integer(), 100);
  EXPECT_EQ(Get(description, "Width").integer(), 200);
  EXPECT_EQ(Get(description, "DisplayFlags").integer(), 0x1000);
  EXPECT_EQ(Get(description, "TextJustification").integer(), -1);
  EXPECT_EQ(Get(description, "BackgroundColor").integer(), 0xFF8000);
  EXPECT_EQ(Get(description, "TextColor").integer(), 0x123456);
  EXPECT_EQ(Get(description, "TextHeight").integer(), 14);
  EXPECT_EQ(Get(description, "TextAscent").integer(), 11);
  EXPECT_EQ(Get(description, "TextFontID").integer(), 3);
  EXPECT_EQ(Get(description, "TextSize").integer(), 12);
  EXPECT_EQ(Get(description, "DefaultFontName").text(), "Geneva");
  EXPECT_EQ(Get(description, "TextFace").integer(), 0) << "not written";
  EXPECT_TRUE(Get(description, "Bold").boolean()) << "the style byte is not 0";
  for (const char* style : {"Italic", "Underline", "Outline", "Shadow", "Condense", "Extend"}) {
    EXPECT_FALSE(Get(description, style).boolean()) << style;
  }
  const Value plain = Call(OnlyTrack(FOUR_CHAR_CODE("text"), TextRecord(0)), "MediaTextSampleDescription", {1});
  EXPECT_FALSE(Get(plain, "Bold").boolean());
}

// Each kind fills its codes; music nothing more than the codec; another media type gives
// the base class with only its codec.
TEST_F(SampleDescriptionsTest, TheOtherKinds) {
  struct Case {
    OSType mediaType;
    const char* method;
    const char* className;
    std::vector<std::pair<const char*, const char*>> codes;  // property, expected
  };
  const std::string codes = RecordBytes(28, FOUR_CHAR_CODE("fmt "))
                                .put<uint32_t>(20, FOUR_CHAR_CODE("rndr"))
                                .put<uint32_t>(24, FOUR_CHAR_CODE("dcmp"))
                                .bytes();
  const std::vector<Case> cases = {
      {FOUR_CHAR_CODE("qd3d"), "MediaThreeDeeSampleDescription", "QTThreeDeeSampleDescriptionKZV",
       {{"RendererType", "rndr"}, {"DecompressorType", "dcmp"}}},
      {FOUR_CHAR_CODE("flsh"), "MediaFlashSampleDescription", "QTFlashSampleDescriptionKZV",
       {{"DecompressorType", "rndr"}}},
      {FOUR_CHAR_CODE("sprt"), "MediaSpriteSampleDescription", "QTSpriteSampleDescriptionKZV",
       {{"DecompressorType", "rndr"}}},
      {FOUR_CHAR_CODE("musi"), "MediaMusicSampleDescription", "QTMusicSampleDescriptionKZV", {}},
  };
  for (const Case& c : cases) {
    const Value track = OnlyTrack(c.mediaType, codes);
    for (const char* method : {c.method, "MediaSampleDescription"}) {
      const Value description = Call(track, method, {1});
      ASSERT_FALSE(description.isNil()) << method;
      EXPECT_EQ(host().classOf(description.object()).name, c.className) << method;
      EXPECT_EQ(Get(description, "CodecType").text(), "fmt ");
      for (const auto& code : c.codes) EXPECT_EQ(Get(description, code.first).text(), code.second) << code.first;
    }
  }
  const Value unknown = OnlyTrack(FOUR_CHAR_CODE("zzzz"), codes);
  const Value description = Call(unknown, "MediaSampleDescription", {1});
  ASSERT_FALSE(description.isNil()) << "a media type without a class of its own";
  EXPECT_EQ(host().classOf(description.object()).name, "QTSampleDescriptionKZV");
  EXPECT_EQ(Get(description, "CodecType").text(), "fmt ");
  EXPECT_EQ(Call(unknown, "MediaType").text(), "zzzz");
}

TEST_F(SampleDescriptionsTest, DescriptionsThatCannotBeRead) {
  const Value track = OnlyTrack(FOUR_CHAR_CODE("vide"), VideoRecord());
  for (const int32_t index : {0, 2, -1}) {
    EXPECT_TRUE(Call(track, "MediaVideoSampleDescription", {index}).isNil()) << index;
    EXPECT_NE(LastError(track), noErr) << "QuickTime's error " << index;
    EXPECT_NE(LastError(track), -1) << index;
  }
  // Fewer than 16 bytes are no record.
  const Value shortRecord = OnlyTrack(FOUR_CHAR_CODE("vide"), std::string("\x0c\0\0\0raw \0\0\0\0", 12));
  EXPECT_TRUE(Call(shortRecord, "MediaVideoSampleDescription", {1}).isNil());
  EXPECT_TRUE(Call(shortRecord, "MediaSampleDescription", {1}).isNil());
  // A record shorter than its kind's fields reads what it holds.
  const Value header = OnlyTrack(FOUR_CHAR_CODE("vide"), RecordBytes(16, FOUR_CHAR_CODE("raw ")).bytes());
  const Value description = Call(header, "MediaVideoSampleDescription", {1});
  ASSERT_FALSE(description.isNil());
  EXPECT_EQ(Get(description, "CodecType").text(), "raw ");
  EXPECT_EQ(Get(description, "Width").integer(), 0);
  EXPECT_TRUE(Get(description, "CodecName").isNil());
  // A name longer than the record holds is what the record holds of it.
  const Value cut = Call(OnlyTrack(FOUR_CHAR_CODE("text"), TextRecord(0, 64)), "MediaTextSampleDescription", {1});
  EXPECT_EQ(Get(cut, "DefaultFontName").text(), "Genev");
}

// A description is the program's own copy: assigning changes it, not the media; each
// string property reads what its setter wrote, and lets go of the string it held.
TEST_F(SampleDescriptionsTest, DescriptionsAreSnapshots) {
  const Value track = OnlyTrack(FOUR_CHAR_CODE("vide"), VideoRecord());
  const Value description = Call(track, "MediaVideoSampleDescription", {1});
  Set(description, "Width", 16);
  EXPECT_EQ(Get(description, "Width").integer(), 16);
  EXPECT_EQ(Get(Call(track, "MediaVideoSampleDescription", {1}), "Width").integer(), 320) << "the media is as it was";
  const size_t strings = host().liveStrings();
  for (const char* property : {"CodecType", "CodecVendor", "CodecName"}) {
    Set(description, property, Value(host().string("abcd")));
    EXPECT_EQ(Get(description, property).text(), "abcd") << property;
    Set(description, property, Value());
    EXPECT_TRUE(Get(description, property).isNil()) << property;
  }
  EXPECT_EQ(host().liveStrings(), strings - 3) << "the codec, vendor and name the record gave are let go";
  const Value text = Call(OnlyTrack(FOUR_CHAR_CODE("text"), TextRecord(0)), "MediaTextSampleDescription", {1});
  Set(text, "DefaultFontName", Value(host().string("Chicago")));
  EXPECT_EQ(Get(text, "DefaultFontName").text(), "Chicago");
  Set(text, "BackgroundColor", 0x010203);
  EXPECT_EQ(Get(text, "BackgroundColor").integer(), 0x010203);
  Set(text, "Italic", true);
  EXPECT_TRUE(Get(text, "Italic").boolean());
}

}  // namespace
}  // namespace kzvqtmovie
