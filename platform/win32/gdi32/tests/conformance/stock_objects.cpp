// The stock system font and its 60-byte description.
#include <cstring>

#include "conformance.h"

namespace {

TEST(StockObjects, TheSystemFontDescribesItself) {
  const HGDIOBJ font = GetStockObject(SYSTEM_FONT);
  ASSERT_NE(font, nullptr) << "error " << GetLastError();
  EXPECT_EQ(GetStockObject(SYSTEM_FONT), font);
  EXPECT_EQ(GetObjectA(font, 0, nullptr), static_cast<int>(sizeof(LOGFONTA)));

  LOGFONTA description;
  std::memset(&description, 0xAB, sizeof description);
  ASSERT_EQ(GetObjectA(font, sizeof description, &description), static_cast<int>(sizeof description));
  EXPECT_STREQ(description.lfFaceName, "System");
  EXPECT_EQ(description.lfWeight, FW_BOLD);
  EXPECT_EQ(description.lfItalic, 0);
  EXPECT_EQ(description.lfCharSet, ANSI_CHARSET);

  // A larger buffer takes the description and no more.
  unsigned char larger[sizeof(LOGFONTA) + 8];
  std::memset(larger, 0xAB, sizeof larger);
  EXPECT_EQ(GetObjectA(font, sizeof larger, larger), static_cast<int>(sizeof(LOGFONTA)));
  EXPECT_EQ(larger[sizeof(LOGFONTA)], 0xAB);
  EXPECT_EQ(std::memcmp(larger, &description, sizeof description), 0);
}

TEST(StockObjects, AnUnknownObjectHasNoDescription) {
  LOGFONTA description;
  EXPECT_EQ(GetObjectA(nullptr, sizeof description, &description), 0);
  EXPECT_EQ(GetObjectA(reinterpret_cast<HGDIOBJ>(0x1234), sizeof description, &description), 0);
}

}  // namespace
