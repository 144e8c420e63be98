#include "window_fixture.h"

namespace {

using WindowStates = WindowFixture;

struct State {
  bool visible, iconic, zoomed;
};

void ExpectState(HWND window, State expected, const char* after) {
  EXPECT_EQ(IsWindowVisible(window) != 0, expected.visible) << after;
  EXPECT_EQ(IsIconic(window) != 0, expected.iconic) << after;
  EXPECT_EQ(IsZoomed(window) != 0, expected.zoomed) << after;
}

TEST_F(WindowStates, ShowCommandsInTurn) {
  HWND window = make(WS_OVERLAPPEDWINDOW);
  ASSERT_NE(window, nullptr) << "error " << GetLastError();
  ExpectState(window, {false, false, false}, "made");

  // Each command, whether the window was visible before it, and the state after it.
  struct Step {
    int command;
    const char* name;
    bool wasVisible;
    State after;
  };
  const Step steps[] = {
      {SW_MAXIMIZE, "SW_MAXIMIZE", false, {true, false, true}},
      {SW_MINIMIZE, "SW_MINIMIZE", true, {true, true, false}},
      {SW_RESTORE, "SW_RESTORE (to maximized)", true, {true, false, true}},
      {SW_RESTORE, "SW_RESTORE", true, {true, false, false}},
      {SW_MINIMIZE, "SW_MINIMIZE from normal", true, {true, true, false}},
      {SW_HIDE, "SW_HIDE", true, {false, true, false}},
      {SW_RESTORE, "SW_RESTORE (to normal)", false, {true, false, false}},
      {SW_SHOWMAXIMIZED, "SW_SHOWMAXIMIZED", true, {true, false, true}},
      {SW_SHOWNORMAL, "SW_SHOWNORMAL", true, {true, false, false}},
  };
  for (const Step& step : steps) {
    EXPECT_EQ(ShowWindow(window, step.command) != 0, step.wasVisible) << step.name;
    ExpectState(window, step.after, step.name);
  }
}

TEST_F(WindowStates, StateBitsAreStyleBits) {
  HWND window = make(WS_OVERLAPPEDWINDOW);
  ASSERT_NE(window, nullptr);
  ShowWindow(window, SW_MAXIMIZE);
  EXPECT_EQ(GetWindowLongA(window, GWL_STYLE) & (WS_MAXIMIZE | WS_MINIMIZE | WS_VISIBLE), WS_MAXIMIZE | WS_VISIBLE);
  ShowWindow(window, SW_MINIMIZE);
  EXPECT_EQ(GetWindowLongA(window, GWL_STYLE) & (WS_MAXIMIZE | WS_MINIMIZE | WS_VISIBLE), WS_MINIMIZE | WS_VISIBLE);
}

TEST_F(WindowStates, NoWindowHasNoState) {
  HWND window = make(WS_OVERLAPPEDWINDOW);
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(DestroyWindow(window));
  EXPECT_FALSE(IsIconic(window));
  EXPECT_FALSE(IsZoomed(window));
  EXPECT_FALSE(ShowWindow(window, SW_SHOW));
}

}  // namespace
