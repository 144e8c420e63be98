// GetLastError and SetLastError, and the last error a successful call leaves.
#include <string>

#include "conformance.h"

namespace {

TEST(LastError, SetIsWhatGetAnswers) {
  for (DWORD error : {DWORD(ERROR_SUCCESS), DWORD(ERROR_FILE_NOT_FOUND), DWORD(0xE0001234)}) {
    SetLastError(error);
    EXPECT_EQ(GetLastError(), error);
  }
}

TEST(LastError, FailureSetsItAndALaterSuccessLeavesIt) {
  kzv::TempTree temp;
  const std::string file = temp.write("present.txt", "x");
  SetLastError(ERROR_SUCCESS);
  EXPECT_EQ(GetFileAttributesA((temp / "absent.txt").c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetLastError(), DWORD{ERROR_FILE_NOT_FOUND});

  // Calls whose answer alone tells success leave an earlier error as it was.
  EXPECT_NE(GetFileAttributesA(file.c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetLastError(), DWORD{ERROR_FILE_NOT_FOUND});
  HGLOBAL block = GlobalAlloc(GMEM_FIXED, 8);
  EXPECT_NE(block, nullptr);
  EXPECT_EQ(GetLastError(), DWORD{ERROR_FILE_NOT_FOUND});
  GlobalFree(block);
  EXPECT_EQ(GetLastError(), DWORD{ERROR_FILE_NOT_FOUND});
}

}  // namespace
