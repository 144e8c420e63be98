/*
 * Paints a date picker from a PickerLook, in coordinates that start at the window's top left
 * corner. drawPicker works from the back forwards: frame, background, check box, text, then
 * button. Solid shapes are all built from fillRect, which changes the background colour, so
 * drawPicker saves the device context's settings and puts them back.
 */
#include "comctl32/picker_drawing.h"

namespace win32::comctl32 {

namespace {

constexpr COLORREF kFrame = RGB(0, 0, 0);
constexpr COLORREF kWindow = RGB(255, 255, 255);
constexpr COLORREF kFace = RGB(212, 208, 200);
constexpr COLORREF kShadow = RGB(128, 128, 128);
constexpr COLORREF kText = RGB(0, 0, 0);
constexpr COLORREF kGreyText = RGB(128, 128, 128);

constexpr LONG kBoxSize = 13;

void fillRect(HDC dc, const RECT& area, COLORREF color) {
  SetBkColor(dc, color);
  // With ETO_OPAQUE and a count of 0, this paints just the rectangle in the background colour, so
  // no brush has to be made or freed. The colour stays set afterwards.
  ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &area, "", 0, nullptr);
}

void frameRect(HDC dc, const RECT& r, COLORREF color) {
  // Right and bottom edges are exclusive, so the last column and row lie at right - 1 and bottom -
  // 1.
  fillRect(dc, {r.left, r.top, r.right, r.top + 1}, color);
  fillRect(dc, {r.left, r.bottom - 1, r.right, r.bottom}, color);
  fillRect(dc, {r.left, r.top, r.left + 1, r.bottom}, color);
  fillRect(dc, {r.right - 1, r.top, r.right, r.bottom}, color);
}

// The check box, ticked with a mark of two strokes.
void drawCheckBox(HDC dc, LONG left, LONG top, bool ticked) {
  const RECT box{left, top, left + kBoxSize, top + kBoxSize};
  fillRect(dc, box, kWindow);
  frameRect(dc, box, kShadow);
  if (!ticked) return;
  for (LONG step = 0; step < 7; ++step) {
    const LONG x = left + 3 + step;
    // Columns 0 to 2 go down from top + 5 to top + 7; columns 3 to 6 climb from top + 8 back to
    // top + 5. Each is 3 pixels high.
    const LONG y = step < 3 ? top + 5 + step : top + 9 - (step - 2);
    fillRect(dc, {x, y, x + 1, y + 3}, kText);
  }
}

// The drop-down button at the right, with its arrow.
void drawButton(HDC dc, const RECT& button) {
  fillRect(dc, button, kFace);
  fillRect(dc, {button.left, button.top, button.left + 1, button.bottom}, kShadow);
  const LONG middle = (button.left + button.right) / 2;
  const LONG top = (button.top + button.bottom) / 2 - 2;
  // The rows narrow by a pixel on each side, 7, 5, 3 and 1 wide, giving an arrow that points down.
  for (LONG row = 0; row < 4; ++row)
    fillRect(dc, {middle - 3 + row, top + row, middle + 4 - row, top + row + 1}, kText);
}

}  // namespace

void drawPicker(HWND picker, HDC dc, DWORD flags, const PickerLook& look) {
  RECT outer{};
  GetWindowRect(picker, &outer);
  const LONG width = outer.right - outer.left, height = outer.bottom - outer.top;
  const LONG frame = (GetWindowLongA(picker, GWL_STYLE) & WS_BORDER) != 0 ? 1 : 0;
  const RECT client{frame, frame, width - frame, height - frame};
  const int mode = SetBkMode(dc, OPAQUE);
  const COLORREF background = SetBkColor(dc, kWindow);
  if ((flags & PRF_NONCLIENT) != 0 && frame != 0) frameRect(dc, {0, 0, width, height}, kFrame);
  if ((flags & PRF_ERASEBKGND) != 0) fillRect(dc, client, IsWindowEnabled(picker) ? kWindow : kFace);
  if ((flags & PRF_CLIENT) != 0) {
    const LONG inside = client.bottom - client.top;
    // The button is a square as wide as the client area is high.
    const RECT button{client.right - inside, client.top, client.right, client.bottom};
    LONG x = client.left + 2;
    if (look.showNone) {
      drawCheckBox(dc, x, client.top + (inside - kBoxSize) / 2, look.hasDate);
      x += kBoxSize + 4;
    }
    HGDIOBJ previous = SelectObject(dc, look.font != nullptr ? look.font : GetStockObject(DEFAULT_GUI_FONT));
    SIZE size{};
    GetTextExtentPoint32A(dc, look.text.c_str(), static_cast<int>(look.text.size()), &size);
    const COLORREF color = SetTextColor(dc, look.hasDate && IsWindowEnabled(picker) ? kText : kGreyText);
    // Without this the text cells would be filled with the colour the last fillRect left behind.
    SetBkMode(dc, TRANSPARENT);
    const RECT area{x, client.top, button.left, client.bottom};
    // Clipping at the button's left edge keeps long text out of the button.
    ExtTextOutA(dc, x, client.top + (inside - size.cy) / 2, ETO_CLIPPED, &area, look.text.c_str(),
                static_cast<UINT>(look.text.size()), nullptr);
    SetTextColor(dc, color);
    SelectObject(dc, previous);
    drawButton(dc, button);
  }
  SetBkColor(dc, background);
  SetBkMode(dc, mode);
}

}  // namespace win32::comctl32
