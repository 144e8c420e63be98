// Text in device contexts: the text and background colours, the background mode, and
// ExtTextOutA drawing with the selected font (glyphs.h); GetTextExtentPoint32A measures.
#include <windows.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "common/errors.h"
#include "common/gdi_objects.h"
#include "common/system_library.h"
#include "gdi32/font_objects.h"
#include "gdi32/glyphs.h"
#include "gdi32/stock_objects.h"

namespace {

using win32::fail;
using win32::gdi::DeviceContext;
using win32::gdi::Objects;

// A COLORREF (0x00BBGGRR) as a pixel (0x00RRGGBB).
DWORD pixelOf(COLORREF color) {
  // Red and blue change places and green stays: 0x00112233 becomes 0x00332211.
  return ((color & 0xFF) << 16) | (color & 0xFF00) | ((color >> 16) & 0xFF);
}

// The selected font; the system font when it is none (or was deleted since).
LOGFONTA fontOf(const Objects& objects, const DeviceContext& dc) {
  if (std::optional<LOGFONTA> font = win32::gdi::logicalFont(objects, dc.font)) return *font;
  // The dereference relies on stockFont describing the handle that stockObject returns for
  // SYSTEM_FONT; keep the two in step.
  return *win32::gdi32::stockFont(win32::gdi32::stockObject(SYSTEM_FONT));
}

RECT toDevice(const DeviceContext& dc, const RECT& r) {
  // The mapping only shifts by the viewport origin, without scaling, so the rectangle keeps its
  // size.
  return {r.left + dc.viewportOrigin.x, r.top + dc.viewportOrigin.y, r.right + dc.viewportOrigin.x,
          r.bottom + dc.viewportOrigin.y};
}

void fill(win32::gdi::Bitmap& target, const RECT& area, DWORD color) {
  // The right and bottom edges are exclusive. Clamping to the bitmap lets callers pass areas that
  // reach outside it, and an empty or inverted area fills nothing.
  for (LONG y = std::max(area.top, 0L); y < std::min(area.bottom, target.height); ++y) {
    for (LONG x = std::max(area.left, 0L); x < std::min(area.right, target.width); ++x) target.setPixel(x, y, color);
  }
}

// `change`(dc) for a live device context; `failure` when there is none.
template <class Result, class Change>
Result onDeviceContext(HDC hdc, Result failure, Change change) {
  return win32::guarded(failure, [&]() -> Result {
    Objects& objects = win32::gdi::objects();
    std::lock_guard lock(objects.mutex);
    DeviceContext* dc = objects.deviceContext(hdc);
    if (dc == nullptr) return fail(ERROR_INVALID_HANDLE, failure);
    // The objects' lock is held while the change runs, which logicalFont requires and which covers
    // the use of the context and its bitmap. Callbacks should use the objects passed to them.
    return change(objects, *dc);
  });
}

}  // namespace

extern "C" {

COLORREF WINAPI SetTextColor(HDC hdc, COLORREF color) {
  return onDeviceContext(hdc, COLORREF(CLR_INVALID), [&](Objects&, DeviceContext& dc) {
    // The colour is stored as a COLORREF and turned into a pixel only when drawing, so the old
    // value goes back to the caller in the form it was set.
    return std::exchange(dc.textColor, color);
  });
}

COLORREF WINAPI SetBkColor(HDC hdc, COLORREF color) {
  return onDeviceContext(hdc, COLORREF(CLR_INVALID), [&](Objects&, DeviceContext& dc) {
    return std::exchange(dc.backgroundColor, color);
  });
}

int WINAPI SetBkMode(HDC hdc, int mode) {
  return onDeviceContext(hdc, 0, [&](Objects&, DeviceContext& dc) -> int {
    // A refused mode leaves the current one in place. The 0 returned cannot be mistaken for an
    // earlier mode, as TRANSPARENT is 1 and OPAQUE is 2.
    if (mode != TRANSPARENT && mode != OPAQUE) return fail(ERROR_INVALID_PARAMETER, 0);
    return std::exchange(dc.backgroundMode, mode);
  });
}

BOOL WINAPI ExtTextOutA(HDC hdc, int x, int y, UINT options, const RECT* lprect, LPCSTR lpString, UINT c,
                        const INT*) {
  return onDeviceContext(hdc, FALSE, [&](Objects& objects, DeviceContext& dc) -> BOOL {
    // A null string is fine with a count of 0, which lets a caller use the function just to fill a
    // rectangle.
    if (c > 0 && lpString == nullptr) return fail(ERROR_INVALID_PARAMETER, FALSE);
    win32::gdi::Bitmap* target = objects.target(hdc);
    if (target == nullptr) return fail(ERROR_INVALID_HANDLE, FALSE);
    const RECT whole{0, 0, target->width, target->height};
    const RECT box = lprect != nullptr ? toDevice(dc, *lprect) : whole;
    // This comes before the text so that the glyphs land on top, and before the empty-text return
    // so that the fill happens without any text. It does not depend on the background mode.
    if ((options & ETO_OPAQUE) != 0 && lprect != nullptr) fill(*target, box, pixelOf(dc.backgroundColor));
    // The count is in bytes and decides the length, so the string needs no terminating zero.
    const std::string text(lpString != nullptr ? lpString : "", c);
    if (text.empty()) return TRUE;
    const LOGFONTA font = fontOf(objects, dc);
    const LONG left = x + dc.viewportOrigin.x, top = y + dc.viewportOrigin.y;
    const RECT clip = (options & ETO_CLIPPED) != 0 && lprect != nullptr ? box : whole;
    if (dc.backgroundMode == OPAQUE) {
      const SIZE size = win32::gdi::measureText(font, text);
      // The cells are cut to the clip: text starting at 10 and 50 wide, with the clip ending at
      // 40, is filled from 10 to 40.
      const RECT cells{std::max(left, clip.left), std::max(top, clip.top), std::min(left + size.cx, clip.right),
                       std::min(top + size.cy, clip.bottom)};
      fill(*target, cells, pixelOf(dc.backgroundColor));
    }
    win32::gdi::drawText(*target, font, text, left, top, pixelOf(dc.textColor), clip);
    return TRUE;
  });
}

BOOL WINAPI GetTextExtentPoint32A(HDC hdc, LPCSTR lpString, int c, LPSIZE psizl) {
  return onDeviceContext(hdc, FALSE, [&](Objects& objects, DeviceContext& dc) -> BOOL {
    // A negative count must be refused here, since it would turn into a huge length when the
    // string is built. No target bitmap is needed to measure, only a live device context.
    if (psizl == nullptr || c < 0 || (c > 0 && lpString == nullptr)) return fail(ERROR_INVALID_PARAMETER, FALSE);
    *psizl = win32::gdi::measureText(fontOf(objects, dc), std::string(lpString != nullptr ? lpString : "", c));
    return TRUE;
  });
}

}  // extern "C"

namespace {

const win32::SystemLibrary gdi32Text("GDI32", {
    WIN32_EXPORT(SetTextColor),
    WIN32_EXPORT(SetBkColor),
    WIN32_EXPORT(SetBkMode),
    WIN32_EXPORT(ExtTextOutA),
    WIN32_EXPORT(GetTextExtentPoint32A),
});

}  // namespace
