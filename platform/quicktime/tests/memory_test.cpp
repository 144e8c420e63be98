// The memory manager, the last errors and the environment queries.
#include <cstring>
#include <stdexcept>

#include "quicktime_test.h"

namespace {

using MemoryTest = QuickTimeTest;

// Exercises handles and pointer blocks through their whole life: made, resized, locked, copied,
// appended to and disposed of. Most of these calls report through MemError, which holds the result
// of the latest one, so the tests read it straight after the call they mean. Foreign and disposed
// blocks must give an error and not a crash. The last tests use the qttest hooks to make a chosen
// call fail and to change the version that Gestalt reports.
TEST_F(MemoryTest, HandlesGrowShrinkAndKeepTheirBytes) {
  Handle handle = NewHandleClear(4);
  ASSERT_NE(handle, nullptr);
  EXPECT_EQ(MemError(), noErr);
  EXPECT_EQ(BytesOf(handle), std::string(4, '\0'));
  std::memcpy(*handle, "abcd", 4);
  SetHandleSize(handle, 100000);
  EXPECT_EQ(MemError(), noErr);
  EXPECT_EQ(GetHandleSize(handle), 100000);
  EXPECT_EQ(std::string(*handle, 4), "abcd") << "growing keeps the bytes";
  SetHandleSize(handle, 2);
  EXPECT_EQ(BytesOf(handle), "ab");
  SetHandleSize(handle, 0);
  EXPECT_EQ(GetHandleSize(handle), 0);
  EXPECT_NE(*handle, nullptr) << "an empty handle still has a master pointer";
  DisposeHandle(handle);
  EXPECT_EQ(MemError(), noErr);
}

// The block of a large handle disposed of serves a new one of nearly its size: cleared
// when asked, growing and shrinking as any.
TEST_F(MemoryTest, LargeBlocksServeAgain) {
  constexpr Size kLarge = 1 << 20;
  Handle first = NewHandle(kLarge);
  std::memset(*first, 0xAB, kLarge);
  DisposeHandle(first);
  Handle cleared = NewHandleClear(kLarge - 100);
  ASSERT_NE(cleared, nullptr);
  EXPECT_EQ(GetHandleSize(cleared), kLarge - 100);
  EXPECT_EQ(BytesOf(cleared), std::string(kLarge - 100, '\0'));
  std::memset(*cleared, 0xCD, kLarge - 100);
  SetHandleSize(cleared, 2 * kLarge);
  EXPECT_EQ(MemError(), noErr);
  EXPECT_EQ(static_cast<unsigned char>((*cleared)[kLarge - 101]), 0xCD) << "growing keeps the bytes";
  Handle small = NewHandleClear(kLarge / 4);
  EXPECT_EQ(BytesOf(small), std::string(kLarge / 4, '\0'));
  for (Handle handle : {cleared, small}) DisposeHandle(handle);
}

TEST_F(MemoryTest, LockedHandleDoesNotMove) {
  Handle handle = HandleOf("fixed");
  HLockHi(handle);
  // The master pointer's value is kept so that the failed growth can be shown to have left the
  // block where it was.
  char* before = *handle;
  SetHandleSize(handle, 1 << 20);
  EXPECT_EQ(MemError(), memFullErr) << "a locked block cannot move to grow";
  EXPECT_EQ(*handle, before);
  EXPECT_EQ(BytesOf(handle), "fixed");
  SetHandleSize(handle, 3);
  EXPECT_EQ(MemError(), noErr) << "it can shrink in place";
  HUnlock(handle);
  // The same size that failed under the lock now succeeds, so the lock was the reason and not the
  // size.
  SetHandleSize(handle, 1 << 20);
  EXPECT_EQ(MemError(), noErr);
  DisposeHandle(handle);
}

TEST_F(MemoryTest, CopiesAndAppends) {
  Handle handle = HandleOf("one");
  ASSERT_EQ(PtrAndHand("two", handle, 3), noErr);
  // HandToHand replaces the handle in the variable it is given by a new one, so copy starts as the
  // original and must differ from it afterwards.
  Handle copy = handle;
  ASSERT_EQ(HandToHand(&copy), noErr);
  EXPECT_NE(copy, handle);
  ASSERT_EQ(HandAndHand(copy, handle), noErr);
  EXPECT_EQ(BytesOf(handle), "onetwoonetwo");
  // The source lies inside the block that has to grow, and growing may move it. The first 6 bytes
  // must survive that: 12 bytes become 18.
  ASSERT_EQ(PtrAndHand(*handle, handle, 6), noErr) << "appending its own bytes";
  EXPECT_EQ(BytesOf(handle), "onetwoonetwoonetwo");
  DisposeHandle(copy);
  DisposeHandle(handle);
}

TEST_F(MemoryTest, BadSizesAndForeignHandlesAreErrors) {
  struct Case {
    const char* what;
    Size size;
    OSErr error;
  };
  // The second size is the largest a positive 32-bit number can be, so it passes a check of the
  // sign and must fail as an allocation.
  for (const Case& c : {Case{"negative", -1, paramErr}, Case{"beyond any block", 0x7FFFFFFF, memFullErr}}) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(NewHandle(c.size), nullptr);
    EXPECT_EQ(MemError(), c.error);
    EXPECT_EQ(NewPtr(c.size), nullptr);
    EXPECT_EQ(MemError(), c.error);
  }
  // Memory that the manager never handed out. It must be recognised as foreign by both the size
  // query and the disposal.
  char notAHandle[16] = {};
  Handle foreign = reinterpret_cast<Handle>(notAHandle);
  EXPECT_EQ(GetHandleSize(foreign), 0);
  EXPECT_EQ(MemError(), memWZErr);
  DisposeHandle(foreign);
  EXPECT_EQ(MemError(), memWZErr);
  EXPECT_EQ(GetHandleSize(nullptr), 0);
  EXPECT_EQ(MemError(), nilHandleErr);
  DisposeHandle(nullptr);
  // The call before left nilHandleErr, so noErr here shows that disposing of nil sets the error
  // anew.
  EXPECT_EQ(MemError(), noErr) << "disposing of nil is nothing";
  Handle handle = nullptr;
  EXPECT_EQ(PtrToHand(nullptr, &handle, 4), paramErr);
  EXPECT_EQ(handle, nullptr);
}

TEST_F(MemoryTest, PointerBlocks) {
  Ptr pointer = NewPtrClear(10);
  ASSERT_NE(pointer, nullptr);
  EXPECT_EQ(GetPtrSize(pointer), 10);
  EXPECT_EQ(pointer[9], 0);
  DisposePtr(pointer);
  EXPECT_EQ(MemError(), noErr);
  // The memory is already gone, so the answer has to come from the address alone.
  EXPECT_EQ(GetPtrSize(pointer), 0) << "a disposed pointer is no longer one";
  EXPECT_EQ(MemError(), memWZErr);
}

TEST_F(MemoryTest, FailedOperationAnswersItsFailureAndSetsTheError) {
  qttest::failCall("NewHandle", 2, memFullErr);
  Handle first = NewHandle(8);
  EXPECT_NE(first, nullptr);
  EXPECT_EQ(NewHandle(8), nullptr);
  EXPECT_EQ(MemError(), memFullErr);
  Handle third = NewHandle(8);
  EXPECT_NE(third, nullptr) << "only the chosen call fails";
  DisposeHandle(first);
  DisposeHandle(third);

  qttest::failCall("PtrToHand", 1, -34);
  Handle copy = nullptr;
  EXPECT_EQ(PtrToHand("x", &copy, 1), -34);
  EXPECT_EQ(qttest::callsOf("PtrToHand"), 1u);
}

// "The n-th call of any operation" passes over those whose failure no program could see
// (a disposal, the last-error queries); an operation fails with its usual code unless a
// test chooses another, and by name for every call until taken back.
TEST_F(MemoryTest, OperationsOfAnyKindAndEveryCall) {
  EXPECT_THROW(qttest::failCall("NoSuchOperation", 1), std::invalid_argument);
  EXPECT_THROW(qttest::failAnyCall(1, {}, "kernel32"), std::invalid_argument);

  qttest::failAnyCall(2);
  Handle first = NewHandle(4);
  ASSERT_NE(first, nullptr);
  DisposeHandle(first);
  EXPECT_EQ(MemError(), noErr);
  EXPECT_FALSE(qttest::callFailed());
  EXPECT_EQ(NewPtr(4), nullptr);
  EXPECT_EQ(MemError(), memFullErr);
  EXPECT_TRUE(qttest::callFailed());
  EXPECT_EQ(qttest::failedCall(), "NewPtr");
  EXPECT_EQ(qttest::failableCalls(), 2u) << "NewHandle and NewPtr";

  qttest::failEveryCall("NewPtr", -34);
  for (int call = 0; call < 2; ++call) {
    EXPECT_EQ(NewPtr(4), nullptr);
    EXPECT_EQ(MemError(), -34);
  }
  qttest::failCall("NewPtr", 0);
  Ptr pointer = NewPtr(4);
  EXPECT_NE(pointer, nullptr);
  DisposePtr(pointer);
}

TEST_F(MemoryTest, GestaltVersionAsATestSetsIt) {
  long response = -1;
  EXPECT_EQ(Gestalt(FOUR_CHAR_CODE("qtim"), &response), noErr);
  EXPECT_EQ(response, qttest::defaultGestaltVersion());
  EXPECT_GE(response, 0x07000000);
  qttest::setGestaltVersion(0x06508000);
  EXPECT_EQ(Gestalt(FOUR_CHAR_CODE("qtim"), &response), noErr);
  EXPECT_EQ(response, 0x06508000);
  EXPECT_EQ(Gestalt(FOUR_CHAR_CODE("none"), &response), gestaltUndefSelectorErr);
  // The variable still held the version from the query before, so an unknown selector must write 0
  // over it.
  EXPECT_EQ(response, 0);
  EXPECT_EQ(GetMoviesError(), gestaltUndefSelectorErr) << "the movie toolbox's last error";
  // Puts back the default version and also clears the movie toolbox's last error, as the checks
  // below show.
  qttest::reset();
  EXPECT_EQ(Gestalt(FOUR_CHAR_CODE("qtim"), &response), noErr);
  EXPECT_EQ(response, qttest::defaultGestaltVersion());
  EXPECT_EQ(GetMoviesError(), noErr);
}

}  // namespace
