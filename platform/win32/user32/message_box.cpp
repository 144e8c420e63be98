// The message box. Nobody is there to press a button: each box is recorded, and closed
// with the button a test chose or with its default button.
#include <algorithm>
#include <vector>

#include <win32_seam/window_objects.h>

#include "common/errors.h"
#include "common/shared_state.h"
#include "common/system_library.h"
#include "common/fault_points.h"
#include "user32/user_objects.h"

namespace {

using win32::fail;

struct MessageBoxes {
  int answer = 0;
  std::vector<win32::seam::MessageBoxShown> shown;
};

// The record of boxes shown keeps its room, so that recording a box (the tests' own
// bookkeeping) is not where a box fails for want of memory.
const win32::SharedState<MessageBoxes> messageBoxes([](MessageBoxes& boxes) {
  boxes.answer = 0;
  boxes.shown.clear();
});

// The buttons of each MB_TYPEMASK value, left to right.
const std::vector<int> kButtons[] = {
    {IDOK},                        // MB_OK
    {IDOK, IDCANCEL},              // MB_OKCANCEL
    {IDABORT, IDRETRY, IDIGNORE},  // MB_ABORTRETRYIGNORE
    {IDYES, IDNO, IDCANCEL},       // MB_YESNOCANCEL
    {IDYES, IDNO},                 // MB_YESNO
    {IDRETRY, IDCANCEL},           // MB_RETRYCANCEL
    {IDCANCEL, IDTRYAGAIN, IDCONTINUE},  // MB_CANCELTRYCONTINUE
};

// The button MB_DEFBUTTONn names; the first one when the box has fewer buttons.
int defaultButton(const std::vector<int>& buttons, UINT style) {
  const size_t position = (style & MB_DEFMASK) >> 8;
  return position < buttons.size() ? buttons[position] : buttons.front();
}

bool ownerIsValid(HWND owner) {
  if (owner == nullptr) return true;
  auto& objects = win32::user32::userObjects();
  std::lock_guard lock(objects.mutex);
  return objects.window(owner) != nullptr;
}

}  // namespace

namespace win32::seam {

void answerMessageBoxes(int button) {
  messageBoxes.lock()->answer = button;
}

std::vector<MessageBoxShown> messageBoxesShown() {
  return messageBoxes.lock()->shown;
}

}  // namespace win32::seam

extern "C" {

// Answers the button that closed the box, 0 when no box could be shown.
int WINAPI MessageBoxA(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType) {
  return win32::guarded(0, [&]() -> int {
    if (!ownerIsValid(hWnd)) return fail(ERROR_INVALID_WINDOW_HANDLE, 0);
    const UINT type = uType & MB_TYPEMASK;
    if (type >= std::size(kButtons)) return fail(ERROR_INVALID_MSGBOX_STYLE, 0);
    if (win32::failsNow(win32::Failable::MessageBoxA)) return 0;
    const std::vector<int>& buttons = kButtons[type];
    const auto boxes = messageBoxes.lock();
    const bool shown = std::find(buttons.begin(), buttons.end(), boxes->answer) != buttons.end();
    const int answer = shown ? boxes->answer : defaultButton(buttons, uType);
    const char* caption = lpCaption != nullptr ? lpCaption : "Error";
    boxes->shown.push_back({hWnd, lpText != nullptr ? lpText : "", caption, uType, answer});
    return answer;
  });
}

}  // extern "C"

namespace {

const win32::SystemLibrary user32MessageBox("USER32", {
    WIN32_EXPORT(MessageBoxA),
});

}  // namespace
