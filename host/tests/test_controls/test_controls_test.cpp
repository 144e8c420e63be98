// The test controls scripts and the command line use, as each side gives them: a message
// box is closed with the chosen button when it has it and with its default button
// otherwise (on Windows by pressing the button of the real box); the virtual clock moves
// as asked on Linux and is refused on Windows, which has none.
#include <gtest/gtest.h>
#include <windows.h>

#include "rbhost/error.h"
#include "rbhost/test_controls.h"

namespace {

TEST(TestControls, MessageBoxesCloseWithTheChosenButtonOrTheirDefault) {
  const struct {
    UINT style;
    int answer;
    int closedWith;
  } cases[] = {
      {MB_OKCANCEL, IDCANCEL, IDCANCEL},
      {MB_OKCANCEL, IDOK, IDOK},
      {MB_YESNO | MB_DEFBUTTON2, 0, IDNO},
      {MB_YESNO, IDCANCEL, IDYES},  // a button the box does not have
      {MB_YESNOCANCEL | MB_DEFBUTTON3, IDNO, IDNO},
      {MB_YESNOCANCEL | MB_DEFBUTTON3, 0, IDCANCEL},
      {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, 0, IDRETRY},
      {MB_RETRYCANCEL | MB_ICONEXCLAMATION, IDRETRY, IDRETRY},
      {MB_OK, IDNO, IDOK},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "style " << c.style << ", answer " << c.answer);
    rbhost::AnswerMessageBoxes(c.answer);
    EXPECT_EQ(MessageBoxA(nullptr, "The document has changes.", "Closing", c.style), c.closedWith);
  }
  rbhost::AnswerMessageBoxes(0);
}

#ifdef _WIN32
TEST(TestControls, WindowsHasNoVirtualClock) { EXPECT_THROW(rbhost::UseVirtualClock(16), rbhost::HostError); }
#else
TEST(TestControls, TheVirtualClockMovesAtEachReading) {
  rbhost::UseVirtualClock(16);
  const DWORD first = GetTickCount();
  EXPECT_EQ(GetTickCount() - first, 16u);
  rbhost::UseVirtualClock(0);
  const DWORD still = GetTickCount();
  EXPECT_EQ(GetTickCount(), still) << "with 0 only Sleep moves it";
  Sleep(40);
  EXPECT_EQ(GetTickCount(), still + 40);
}
#endif

}  // namespace
