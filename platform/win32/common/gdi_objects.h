// The GDI objects of the process: bitmaps, fonts and memory device contexts. gdi32 makes
// and deletes them; user32 draws icons into the bitmap a device context has selected.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include <windows.h>

namespace win32::gdi {

// A bitmap's pixels: rows `stride` bytes apart, the top row first unless it runs bottom-up.
// Pixels are read and written as 0xAARRGGBB; bitmaps of 1 and 24 bits keep no alpha.
struct Bitmap {
  LONG width = 0;
  LONG height = 0;
  WORD bitsPerPixel = 0;           // 1, 24 or 32
  bool bottomUp = false;
  bool deviceIndependent = false;  // made by CreateDIBSection: the program reads its pixels
  LONG stride = 0;
  std::vector<BYTE> storage;
  RGBQUAD colors[2] = {{0, 0, 0, 0}, {255, 255, 255, 0}};  // the two colours of a 1-bit bitmap
  HDC selectedInto = nullptr;
  bool deletePending = false;  // deleted while selected: goes when it is deselected

  BYTE* bits() { return storage.data(); }
  DWORD pixel(LONG x, LONG y) const;
  void setPixel(LONG x, LONG y, DWORD argb);

 private:
  const BYTE* row(LONG y) const { return storage.data() + static_cast<size_t>(bottomUp ? height - 1 - y : y) * stride; }
};

// A new bitmap of that shape with zeroed pixels, rows aligned to `rowAlignment` bytes;
// null when no bitmap can have that shape (a side of 0 or less, too many bytes, an
// unsupported depth).
std::unique_ptr<Bitmap> newBitmap(LONG width, LONG height, WORD bitsPerPixel, LONG rowAlignment);

struct DeviceContext {
  HBITMAP bitmap = nullptr;  // the selected bitmap; the stock 1 x 1 bitmap at first
  HWND window = nullptr;     // the window whose device context it is (GetDC), or null
  POINT viewportOrigin{};    // where logical (0, 0) falls in the bitmap
  HGDIOBJ font = nullptr;    // the selected font; null: the stock system font
  COLORREF textColor = 0x000000;
  COLORREF backgroundColor = 0xFFFFFF;
  int backgroundMode = 2;    // OPAQUE: text cells are filled with the background colour
};

class Objects {
 public:
  std::mutex mutex;  // held by every export while it works on the objects

  HBITMAP addBitmap(std::unique_ptr<Bitmap> bitmap);
  Bitmap* bitmap(HGDIOBJ handle);  // a live bitmap (the stock one too), or null
  void removeBitmap(HGDIOBJ handle);

  HDC addDeviceContext();
  DeviceContext* deviceContext(HDC handle);
  void removeDeviceContext(HDC handle);

  // The bitmap a device context draws into, or null when it is no live device context.
  Bitmap* target(HDC handle);

  HFONT addFont(const LOGFONTA& description);
  const LOGFONTA* font(HGDIOBJ handle) const;  // a live font's logical font (no stock font), or null
  void removeFont(HGDIOBJ handle);
  std::size_t fontCount() const { return fonts_.size(); }

  static HBITMAP stockBitmap();
  std::size_t liveObjects() const { return bitmaps_.size() + deviceContexts_.size() + fonts_.size(); }

 private:
  std::uintptr_t newHandleValue();

  std::unordered_map<std::uintptr_t, std::unique_ptr<Bitmap>> bitmaps_;
  std::unordered_map<std::uintptr_t, DeviceContext> deviceContexts_;
  std::unordered_map<std::uintptr_t, LOGFONTA> fonts_;
  std::unique_ptr<Bitmap> stock_;
  std::uintptr_t next_ = 0;
};

Objects& objects();

}  // namespace win32::gdi
