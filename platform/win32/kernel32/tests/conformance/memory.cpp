// The GlobalAlloc family as the plug-ins use it: fixed zero-filled blocks for their
// own buffers, and a moveable block that grows and shrinks under a stream.
#include <cstring>

#include "conformance.h"

namespace {

TEST(GlobalMemory, FixedBlockIsItsOwnAddress) {
  HGLOBAL block = GlobalAlloc(GMEM_FIXED | GMEM_ZEROINIT, 100);
  ASSERT_NE(block, nullptr) << "error " << GetLastError();
  EXPECT_EQ(GlobalLock(block), block);
  EXPECT_EQ(GlobalSize(block), 100ul);
  const auto* bytes = static_cast<const unsigned char*>(block);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(bytes[i], 0) << i;
  SetLastError(ERROR_INVALID_FUNCTION);
  EXPECT_EQ(GlobalFree(block), nullptr) << "error " << GetLastError();
}

TEST(GlobalMemory, MoveableBlockCountsItsLocks) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 64);
  ASSERT_NE(block, nullptr) << "error " << GetLastError();
  EXPECT_EQ(GlobalSize(block), 64ul);
  void* first = GlobalLock(block);
  ASSERT_NE(first, nullptr) << "error " << GetLastError();
  EXPECT_NE(first, static_cast<void*>(block));
  EXPECT_EQ(GlobalLock(block), first);
  // Still locked once: TRUE. Unlocked: FALSE with no error. Not locked: FALSE with
  // ERROR_NOT_LOCKED.
  EXPECT_TRUE(GlobalUnlock(block));
  SetLastError(ERROR_INVALID_FUNCTION);
  EXPECT_FALSE(GlobalUnlock(block));
  EXPECT_EQ(GetLastError(), DWORD{ERROR_SUCCESS});
  SetLastError(ERROR_SUCCESS);
  EXPECT_FALSE(GlobalUnlock(block));
  EXPECT_EQ(GetLastError(), DWORD{ERROR_NOT_LOCKED});
  EXPECT_EQ(GlobalFree(block), nullptr) << "error " << GetLastError();
}

// Grows a moveable block holding "stream bytes" and checks that the handle and the bytes
// stay, whether or not the block was locked.
void ExpectGrowsKeepingItsBytes(bool locked) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 16);
  ASSERT_NE(block, nullptr) << "error " << GetLastError();
  std::memcpy(GlobalLock(block), "stream bytes", 13);
  if (!locked) GlobalUnlock(block);

  HGLOBAL grown = GlobalReAlloc(block, 100000, GMEM_MOVEABLE);
  ASSERT_EQ(grown, block) << "locked " << locked << ", error " << GetLastError();
  EXPECT_EQ(GlobalSize(block), 100000ul);
  const char* bytes = static_cast<const char*>(GlobalLock(block));
  ASSERT_NE(bytes, nullptr) << "error " << GetLastError();
  EXPECT_STREQ(bytes, "stream bytes") << "locked " << locked;
  GlobalUnlock(block);

  HGLOBAL shrunk = GlobalReAlloc(block, 8, GMEM_MOVEABLE);
  ASSERT_EQ(shrunk, block) << "locked " << locked << ", error " << GetLastError();
  EXPECT_EQ(GlobalSize(block), 8ul);
  EXPECT_EQ(std::memcmp(GlobalLock(block), "stream b", 8), 0);
  GlobalUnlock(block);
  if (locked) GlobalUnlock(block);
  EXPECT_EQ(GlobalFree(block), nullptr) << "error " << GetLastError();
}

// The address a lock gives stands for its block too: its size is the block's.
TEST(GlobalMemory, SizeOfAMoveableBlockByItsAddress) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 40);
  ASSERT_NE(block, nullptr) << "error " << GetLastError();
  void* bytes = GlobalLock(block);
  ASSERT_NE(bytes, nullptr) << "error " << GetLastError();
  EXPECT_EQ(GlobalSize(bytes), 40ul) << "error " << GetLastError();
  GlobalUnlock(block);
  EXPECT_EQ(GlobalFree(block), nullptr) << "error " << GetLastError();
}

TEST(GlobalMemory, ReAllocOfAnUnlockedMoveableBlock) { ExpectGrowsKeepingItsBytes(false); }
TEST(GlobalMemory, ReAllocOfALockedMoveableBlock) { ExpectGrowsKeepingItsBytes(true); }

TEST(GlobalMemory, ZeroFillsWhatItAdds) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 4);
  ASSERT_NE(block, nullptr) << "error " << GetLastError();
  std::memset(GlobalLock(block), 0xAB, 4);
  GlobalUnlock(block);
  ASSERT_EQ(GlobalReAlloc(block, 4096, GMEM_MOVEABLE | GMEM_ZEROINIT), block) << "error " << GetLastError();
  const auto* bytes = static_cast<const unsigned char*>(GlobalLock(block));
  EXPECT_EQ(bytes[3], 0xAB);
  for (int i = 4; i < 4096; ++i) ASSERT_EQ(bytes[i], 0) << i;
  GlobalUnlock(block);
  GlobalFree(block);
}

TEST(GlobalMemory, MoveableBlockOfSizeZero) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 0);
  ASSERT_NE(block, nullptr) << "error " << GetLastError();
  EXPECT_EQ(GlobalSize(block), 0ul);
  EXPECT_EQ(GlobalLock(block), nullptr);
  // It can be given bytes later, under the same handle.
  ASSERT_EQ(GlobalReAlloc(block, 32, GMEM_MOVEABLE), block) << "error " << GetLastError();
  EXPECT_EQ(GlobalSize(block), 32ul);
  EXPECT_NE(GlobalLock(block), nullptr) << "error " << GetLastError();
  GlobalUnlock(block);
  EXPECT_EQ(GlobalFree(block), nullptr);
}

TEST(GlobalMemory, FreeAndItsAnswers) {
  SetLastError(ERROR_SUCCESS);
  EXPECT_EQ(GlobalFree(nullptr), nullptr);
  HGLOBAL locked = GlobalAlloc(GMEM_MOVEABLE, 10);
  ASSERT_NE(GlobalLock(locked), nullptr);
  // A block is freed even while locked.
  EXPECT_EQ(GlobalFree(locked), nullptr) << "error " << GetLastError();
}

TEST(GlobalMemory, MoreThanTheAddressSpaceHolds) {
  SetLastError(ERROR_SUCCESS);
  EXPECT_EQ(GlobalAlloc(GMEM_FIXED, 0xFFFFFF00ul), nullptr);
  EXPECT_EQ(GetLastError(), DWORD{ERROR_NOT_ENOUGH_MEMORY});
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 16);
  ASSERT_NE(block, nullptr);
  SetLastError(ERROR_SUCCESS);
  EXPECT_EQ(GlobalReAlloc(block, 0xFFFFFF00ul, GMEM_MOVEABLE), nullptr);
  EXPECT_EQ(GetLastError(), DWORD{ERROR_NOT_ENOUGH_MEMORY});
  // The block is still there, as it was.
  EXPECT_EQ(GlobalSize(block), 16ul);
  GlobalFree(block);
}

}  // namespace
