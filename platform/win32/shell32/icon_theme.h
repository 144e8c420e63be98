// Icons of the installed icon theme, as a desktop shell finds them: the desktop's default
// theme, Adwaita, the themes it inherits, then hicolor, each in
// the icons folders of the data folders (and ~/.icons before them), the closest size of
// an icon's PNG files decoded and scaled to the size asked for.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace win32::shell {

// Pixels as 0xAARRGGBB, top row first, alpha not premultiplied. An image stored with a
// mask of its own keeps it, 1 where the background shows; without one, a fully transparent
// pixel shows the background.
struct IconPixels {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint32_t> pixels;
  std::vector<uint8_t> mask;  // empty, or one byte a pixel
};

// The first of `names` the themes have, `size` x `size` pixels; null when none has one.
// Themes and icons are kept between calls while none of their files changed.
std::shared_ptr<const IconPixels> themeIcon(const std::vector<std::string>& names, int32_t size);

// Decoded PNG data or file; nothing when it is no PNG.
std::optional<IconPixels> decodePng(const void* data, size_t size);

// The pixels scaled to `size` x `size`: each output pixel the average of the input pixels
// under it (weighted by their alpha), or the nearest one when enlarging; an image without
// alpha values, and a mask, take the nearest pixel.
IconPixels scaled(const IconPixels& icon, int32_t size);

}  // namespace win32::shell
