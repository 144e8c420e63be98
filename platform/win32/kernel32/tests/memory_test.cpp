#include <cstring>
#include <vector>

#include "test_support.h"

namespace {

using GlobalMemory = Win32Test;

bool allZero(const void* data, size_t size) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < size; ++i) {
    if (bytes[i] != 0) return false;
  }
  return true;
}

void fill(HGLOBAL block, size_t size) {
  auto* bytes = static_cast<unsigned char*>(GlobalLock(block));
  ASSERT_NE(bytes, nullptr);
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<unsigned char>(i * 7 + 1);
  GlobalUnlock(block);
}

bool holdsPattern(HGLOBAL block, size_t size) {
  const auto* bytes = static_cast<const unsigned char*>(GlobalLock(block));
  bool same = bytes != nullptr;
  for (size_t i = 0; same && i < size; ++i) same = bytes[i] == static_cast<unsigned char>(i * 7 + 1);
  GlobalUnlock(block);
  return same;
}

TEST_F(GlobalMemory, FixedBlockHandleIsItsAddress) {
  HGLOBAL block = GlobalAlloc(GPTR, 100);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(win32test::liveGlobalBlocks(), 1u);
  EXPECT_EQ(GlobalLock(block), block);
  EXPECT_TRUE(allZero(block, 100));
  EXPECT_EQ(GlobalSize(block), 100u);
  EXPECT_EQ(GlobalFree(block), nullptr);
  EXPECT_EQ(win32test::liveGlobalBlocks(), 0u);
}

TEST_F(GlobalMemory, MoveableBlockIsReachedThroughGlobalLock) {
  HGLOBAL block = GlobalAlloc(GHND, 64);
  ASSERT_NE(block, nullptr);
  void* first = GlobalLock(block);
  ASSERT_NE(first, nullptr);
  EXPECT_NE(first, block);
  EXPECT_TRUE(allZero(first, 64));
  EXPECT_EQ(GlobalLock(block), first);
  EXPECT_EQ(GlobalSize(block), 64u);

  // Nonzero while still locked; zero with ERROR_SUCCESS once unlocked; an error after.
  EXPECT_TRUE(GlobalUnlock(block));
  SetLastError(ERROR_GEN_FAILURE);
  EXPECT_FALSE(GlobalUnlock(block));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_FALSE(GlobalUnlock(block));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_LOCKED));
  EXPECT_EQ(GlobalFree(block), nullptr);
}

TEST_F(GlobalMemory, ReAllocKeepsContentsUpToTheSmallerSize) {
  struct Case {
    UINT allocFlags;
    SIZE_T from;
    SIZE_T to;
  };
  const Case cases[] = {
      {GMEM_MOVEABLE, 16, 100000}, {GMEM_MOVEABLE, 100000, 10}, {GMEM_FIXED, 16, 100000}, {GMEM_FIXED, 4000, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "flags " << c.allocFlags << ", " << c.from << " -> " << c.to);
    HGLOBAL block = GlobalAlloc(c.allocFlags, c.from);
    ASSERT_NE(block, nullptr);
    fill(block, c.from);
    HGLOBAL resized = GlobalReAlloc(block, c.to, GMEM_MOVEABLE);
    ASSERT_NE(resized, nullptr);
    EXPECT_EQ(GlobalSize(resized), c.to);
    EXPECT_TRUE(holdsPattern(resized, std::min(c.from, c.to)));
    if (c.allocFlags == GMEM_FIXED) {
      EXPECT_EQ(GlobalLock(resized), resized);
    }
    EXPECT_EQ(GlobalFree(resized), nullptr);
  }
}

TEST_F(GlobalMemory, ReAllocWithZeroInitClearsTheGrowth) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 8);
  fill(block, 8);
  block = GlobalReAlloc(block, 4096, GMEM_MOVEABLE | GMEM_ZEROINIT);
  ASSERT_NE(block, nullptr);
  EXPECT_TRUE(holdsPattern(block, 8));
  auto* bytes = static_cast<unsigned char*>(GlobalLock(block));
  EXPECT_TRUE(allZero(bytes + 8, 4096 - 8));
  GlobalUnlock(block);
  GlobalFree(block);
}

TEST_F(GlobalMemory, LockedBlockStaysWhereItIsUnlessAllowedToMove) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 32);
  fill(block, 32);
  void* address = GlobalLock(block);

  EXPECT_EQ(GlobalReAlloc(block, 1 << 20, 0), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY));
  EXPECT_EQ(GlobalReAlloc(block, 16, 0), block);  // shrinking needs no move
  EXPECT_EQ(GlobalLock(block), address);
  GlobalUnlock(block);

  EXPECT_EQ(GlobalReAlloc(block, 1 << 20, GMEM_MOVEABLE), block);
  EXPECT_EQ(GlobalSize(block), 1u << 20);
  GlobalUnlock(block);
  EXPECT_TRUE(holdsPattern(block, 16));
  GlobalFree(block);
}

TEST_F(GlobalMemory, FixedBlockGrowsOnlyWhenAllowedToMove) {
  HGLOBAL block = GlobalAlloc(GMEM_FIXED, 16);
  EXPECT_EQ(GlobalReAlloc(block, 1 << 20, 0), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY));
  EXPECT_EQ(GlobalSize(block), 16u);
  GlobalFree(block);
}

TEST_F(GlobalMemory, MoveableBlockOfSizeZeroIsDiscarded) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 0);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(GlobalLock(block), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DISCARDED));
  EXPECT_EQ(GlobalSize(block), 0u);

  ASSERT_EQ(GlobalReAlloc(block, 10, GMEM_MOVEABLE), block);
  fill(block, 10);
  ASSERT_EQ(GlobalReAlloc(block, 0, GMEM_MOVEABLE), block);
  EXPECT_EQ(GlobalLock(block), nullptr);
  EXPECT_EQ(GlobalFree(block), nullptr);
}

TEST_F(GlobalMemory, BadHandlesFailWithInvalidHandle) {
  int notABlock = 0;
  HGLOBAL freed = GlobalAlloc(GMEM_MOVEABLE, 8);
  GlobalFree(freed);
  for (HGLOBAL bad : {static_cast<HGLOBAL>(&notABlock), freed}) {
    SetLastError(0);
    EXPECT_EQ(GlobalLock(bad), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    SetLastError(0);
    EXPECT_FALSE(GlobalUnlock(bad));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    SetLastError(0);
    EXPECT_EQ(GlobalSize(bad), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    SetLastError(0);
    EXPECT_EQ(GlobalReAlloc(bad, 16, GMEM_MOVEABLE), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    SetLastError(0);
    EXPECT_EQ(GlobalFree(bad), bad);  // failure returns the handle
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  }
}

TEST_F(GlobalMemory, InjectedFailureHitsTheChosenCall) {
  win32test::failCall("GlobalAlloc", 3);
  HGLOBAL first = GlobalAlloc(GMEM_MOVEABLE, 8);
  ASSERT_NE(first, nullptr);
  fill(first, 8);
  HGLOBAL second = GlobalReAlloc(first, 16, GMEM_MOVEABLE);
  ASSERT_EQ(second, first);

  SetLastError(0);
  EXPECT_EQ(GlobalReAlloc(first, 32, GMEM_MOVEABLE), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY));
  // A failed resize leaves the block as it was.
  EXPECT_EQ(GlobalSize(first), 16u);
  EXPECT_TRUE(holdsPattern(first, 8));

  HGLOBAL later = GlobalAlloc(GMEM_FIXED, 8);
  EXPECT_NE(later, nullptr);
  GlobalFree(later);
  GlobalFree(first);
}

TEST_F(GlobalMemory, InjectedFailureOfGlobalAlloc) {
  win32test::failCall("GlobalAlloc", 1);
  SetLastError(0);
  EXPECT_EQ(GlobalAlloc(GPTR, 8), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY));

  win32test::failCall("GlobalAlloc", 1);
  win32test::reset();
  HGLOBAL block = GlobalAlloc(GPTR, 8);
  EXPECT_NE(block, nullptr);
  GlobalFree(block);
}

TEST_F(GlobalMemory, BlockTooLargeForA32BitProcessFails) {
  SetLastError(0);
  EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE, 0x80000000u), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY));
}

}  // namespace
