// The JSON reader the fixtures read ffprobe's answers with: what ffprobe writes reads as
// written, and malformed text reads as nothing rather than as part of a value.
#include <gtest/gtest.h>

#include <json.h>

namespace {

using qtfixtures::Json;

TEST(JsonTest, ValuesAsFfprobeWritesThem) {
  const auto json = Json::Parse(R"( {"streams": [{"index": 0, "time_base": "1/10240", "duration": "1.000000",
      "start_pts": -2048, "tags": {"handler_name": "VideoHandler"}, "disposition": {"default": 1}},
      {"index": 1, "e": 1.5e3, "ok": true, "none": null}], "format": {}} )");
  ASSERT_TRUE(json.has_value());
  const Json& streams = (*json)["streams"];
  ASSERT_EQ(streams.size(), 2u);
  EXPECT_EQ(streams[0]["time_base"].text(), "1/10240");
  EXPECT_DOUBLE_EQ(streams[0]["duration"].number(), 1.0) << "a number written as a string";
  EXPECT_EQ(streams[0]["start_pts"].integer(), -2048);
  EXPECT_EQ(streams[0]["tags"]["handler_name"].text(), "VideoHandler");
  EXPECT_DOUBLE_EQ(streams[1]["e"].number(), 1500.0);
  EXPECT_TRUE(streams[1]["ok"].boolean());
  EXPECT_TRUE(streams[1]["none"].isNull());
  EXPECT_TRUE(streams[2]["index"].isNull()) << "past the last element";
  EXPECT_TRUE(streams[0]["missing"].isNull());
  EXPECT_EQ(streams[0]["time_base"].integer(-7), -7) << "no whole number";
  EXPECT_EQ((*json)["format"].size(), 0u);
}

TEST(JsonTest, EscapesIncludingSurrogatePairs) {
  const auto json = Json::Parse(R"(["\u00e9\ud83d\ude00 \n\t\"\\\/"])");
  ASSERT_TRUE(json.has_value());
  EXPECT_EQ((*json)[0].text(), "\xC3\xA9\xF0\x9F\x98\x80 \n\t\"\\/");
}

TEST(JsonTest, MalformedTextReadsAsNothing) {
  const std::string deep = std::string(100, '[') + std::string(100, ']');
  const std::string texts[] = {
      "", "{\"a\": 1,}", "[1 2]", "{\"a\" 1}", "[1] x", "\"\\ud800\"", "\"\\udc00x\"", "\"\\x\"", "\"cut", "[\"a\nb\"]",
      "01e", "tru", deep,
  };
  for (const std::string& text : texts) {
    EXPECT_FALSE(Json::Parse(text).has_value()) << text;
  }
}

}  // namespace
