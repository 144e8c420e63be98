// ExtractIconA: the icon stored in an icon (.ico) file, at the system's icon size, with
// the image's own mask. An icon file holds one icon, drawn from the image nearest that
// size; index -1 asks how many icons the file holds, which its header tells. Other files
// hold none here.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <shellapi.h>

#include "common/errors.h"
#include "common/fault_points.h"
#include "common/paths.h"
#include "common/system_library.h"
#include "shell32/data_files.h"
#include "shell32/icon_theme.h"
#include "shell32/shell_icons.h"

namespace {

using win32::shell::IconPixels;

constexpr int32_t kSystemIconSize = 32;
constexpr size_t kLargestIconFile = 16 << 20;
constexpr size_t kDirectorySize = 6;
constexpr size_t kEntrySize = 16;
constexpr UINT kCountIcons = 0xFFFFFFFF;

uint32_t read16(const std::string& data, size_t at) {
  return static_cast<unsigned char>(data[at]) | (static_cast<unsigned char>(data[at + 1]) << 8);
}
uint32_t read32(const std::string& data, size_t at) { return read16(data, at) | (read16(data, at + 2) << 16); }

struct Entry {
  int32_t size;  // pixels a side, 256 for 0
  uint32_t bits;
  size_t offset;
  size_t length;
};

// Whether the data start as an icon file does: reserved 0, type 1 (icons), some images.
bool isIconFile(const std::string& data) {
  return data.size() >= kDirectorySize && read16(data, 0) == 0 && read16(data, 2) == 1 && read16(data, 4) != 0;
}

// The entries of an icon file, each inside the file; none when it is no icon file or one
// cut short.
std::vector<Entry> entriesOf(const std::string& data) {
  if (!isIconFile(data)) return {};
  const size_t count = read16(data, 4);
  if (data.size() < kDirectorySize + count * kEntrySize) return {};
  std::vector<Entry> entries;
  for (size_t i = 0; i < count; ++i) {
    const size_t at = kDirectorySize + i * kEntrySize;
    const uint32_t width = static_cast<unsigned char>(data[at]);
    Entry entry{width == 0 ? 256 : static_cast<int32_t>(width), read16(data, at + 6), read32(data, at + 12),
                read32(data, at + 8)};
    if (entry.offset > data.size() || entry.length > data.size() - entry.offset) return {};
    entries.push_back(entry);
  }
  return entries;
}

// An image stored as a DIB: its header (twice the height: the image over the mask), a
// colour table, the image rows, then the mask rows, all bottom-up. The image keeps its
// colours where the mask shows the background: drawn, they invert it, as Windows draws
// such icons.
std::optional<IconPixels> decodeDib(const std::string& data, size_t at, size_t length) {
  if (length < 40) return std::nullopt;
  const uint32_t headerSize = read32(data, at);
  const int32_t width = static_cast<int32_t>(read32(data, at + 4));
  const int32_t height = static_cast<int32_t>(read32(data, at + 8)) / 2;
  const uint32_t bits = read16(data, at + 14);
  if (headerSize < 40 || headerSize > length || width <= 0 || height <= 0 || width > 256 || height > 256 ||
      read32(data, at + 16) != 0 || (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32)) {
    return std::nullopt;
  }
  const uint32_t usedColors = read32(data, at + 32);
  const size_t colors = bits <= 8 ? (usedColors != 0 && usedColors < (1u << bits) ? usedColors : 1u << bits) : 0;
  const size_t imageStride = (static_cast<size_t>(width) * bits + 31) / 32 * 4;
  const size_t maskStride = (static_cast<size_t>(width) + 31) / 32 * 4;
  const size_t table = at + headerSize, image = table + colors * 4, mask = image + imageStride * height;
  if (mask + maskStride * height > at + length) return std::nullopt;
  const size_t count = static_cast<size_t>(width) * height;
  IconPixels icon{width, height, std::vector<uint32_t>(count), std::vector<uint8_t>(count)};
  for (int32_t y = 0; y < height; ++y) {
    const size_t row = image + imageStride * (height - 1 - y), maskRow = mask + maskStride * (height - 1 - y);
    for (int32_t x = 0; x < width; ++x) {
      uint32_t pixel;
      if (bits == 32) {
        pixel = read32(data, row + x * 4);
      } else if (bits == 24) {
        pixel = read16(data, row + x * 3) | (static_cast<unsigned char>(data[row + x * 3 + 2]) << 16);
      } else {
        const unsigned char byte = static_cast<unsigned char>(data[row + x * bits / 8]);
        const uint32_t index = (byte >> (8 - bits - (x * bits) % 8)) & ((1u << bits) - 1);
        pixel = index < colors ? read32(data, table + index * 4) & 0x00FFFFFF : 0;
      }
      const size_t at = static_cast<size_t>(y) * width + x;
      icon.pixels[at] = pixel;
      icon.mask[at] = (static_cast<unsigned char>(data[maskRow + x / 8]) >> (7 - x % 8)) & 1;
    }
  }
  return icon;
}

// The image nearest the system's icon size, the deepest among equals.
std::optional<IconPixels> decodeBestImage(const std::string& data, const std::vector<Entry>& entries) {
  const Entry* best = nullptr;
  for (const Entry& entry : entries) {
    const int32_t distance = std::abs(entry.size - kSystemIconSize);
    if (best == nullptr || distance < std::abs(best->size - kSystemIconSize) ||
        (distance == std::abs(best->size - kSystemIconSize) && entry.bits > best->bits)) {
      best = &entry;
    }
  }
  static const char kPngSignature[] = "\x89PNG";
  if (data.compare(best->offset, 4, kPngSignature) == 0) {
    return win32::shell::decodePng(data.data() + best->offset, best->length);
  }
  return decodeDib(data, best->offset, best->length);
}

}  // namespace

extern "C" {

HICON WINAPI ExtractIconA(HINSTANCE, LPCSTR pszExeFileName, UINT nIconIndex) {
  return win32::guarded(HICON(nullptr), [&]() -> HICON {
    if (pszExeFileName == nullptr || *pszExeFileName == 0) return win32::fail(ERROR_INVALID_PARAMETER, HICON(nullptr));
    if (win32::failsNow(win32::Failable::ExtractIconA)) return nullptr;
    const std::string path = win32::nativePath(pszExeFileName);
    // The header tells: an icon file holds one icon, however its images read.
    if (nIconIndex == kCountIcons) {
      return isIconFile(win32::shell::fileStart(path, kDirectorySize)) ? reinterpret_cast<HICON>(1) : nullptr;
    }
    if (nIconIndex != 0) return nullptr;
    // Anything but a regular file of icon size (a folder, a pipe that would wait for a
    // writer, a file too large to be an icon file) holds no icon.
    const std::string data = win32::shell::wholeFile(path, kLargestIconFile).value_or("");
    const std::vector<Entry> entries = entriesOf(data);
    if (entries.empty()) return nullptr;
    std::optional<IconPixels> image = decodeBestImage(data, entries);
    return image ? win32::shell::iconFromPixels(win32::shell::scaled(*image, kSystemIconSize)) : nullptr;
  });
}

}  // extern "C"

namespace {

const win32::SystemLibrary shell32Icons("SHELL32", {
    WIN32_EXPORT(ExtractIconA),
});

}  // namespace
