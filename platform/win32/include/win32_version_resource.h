// Version information of the substitute's own modules (the system libraries, our
// QuickTime), what a resource script gives a Windows module: a VS_VERSIONINFO block
// built at compile time and placed in the module file's section ".win32.version", where
// GetFileVersionInfoA finds it. Plug-in code never includes this header.
//
//   WIN32_VERSION_RESOURCE(7, 79, 80, 95, "Apple Inc.", "QuickTime", "QuickTime");
#pragma once

#include <cstddef>
#include <cstdint>

namespace win32version {

constexpr size_t kCapacity = 1024;

struct Block {
  unsigned char bytes[kCapacity] = {};
  size_t size = 0;

  constexpr void word(uint16_t value) {
    bytes[size++] = static_cast<unsigned char>(value);
    bytes[size++] = static_cast<unsigned char>(value >> 8);
  }
  constexpr void dword(uint32_t value) {
    word(static_cast<uint16_t>(value));
    word(static_cast<uint16_t>(value >> 16));
  }
  constexpr void align() {
    while (size % 4 != 0) bytes[size++] = 0;
  }
  // An ASCII text as UTF-16 with its NUL; the count of characters written, NUL included.
  constexpr uint16_t text(const char* value) {
    uint16_t count = 0;
    do {
      word(static_cast<unsigned char>(value[count]));
    } while (value[count++] != '\0');
    return count;
  }
  // The header of a node: its length is patched by end(); returns where it starts.
  constexpr size_t begin(uint16_t valueLength, uint16_t type, const char* key) {
    const size_t start = size;
    word(0);
    word(valueLength);
    word(type);
    text(key);
    align();
    return start;
  }
  constexpr void end(size_t start) {
    const auto length = static_cast<uint16_t>(size - start);
    bytes[start] = static_cast<unsigned char>(length);
    bytes[start + 1] = static_cast<unsigned char>(length >> 8);
  }
  constexpr void string(const char* key, const char* value) {
    uint16_t characters = 0;
    while (value[characters] != '\0') ++characters;
    const size_t start = begin(static_cast<uint16_t>(characters + 1), 1, key);
    text(value);
    end(start);
    align();
  }
};

// "7.79.80.95"
struct VersionText {
  char chars[24] = {};
  constexpr VersionText(uint16_t major, uint16_t minor, uint16_t build, uint16_t revision) {
    const uint16_t parts[4] = {major, minor, build, revision};
    size_t at = 0;
    for (int i = 0; i < 4; ++i) {
      if (i > 0) chars[at++] = '.';
      char digits[6] = {};
      int count = 0;
      uint16_t value = parts[i];
      do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
      } while (value != 0);
      while (count > 0) chars[at++] = digits[--count];
    }
  }
};

constexpr Block MakeBlock(uint16_t major, uint16_t minor, uint16_t build, uint16_t revision, const char* company,
                          const char* description, const char* product) {
  Block block;
  const VersionText version(major, minor, build, revision);
  const size_t root = block.begin(52, 0, "VS_VERSION_INFO");
  block.dword(0xFEEF04BDu);                                  // signature
  block.dword(0x00010000u);                                  // structure version
  block.dword(static_cast<uint32_t>(major) << 16 | minor);   // file version
  block.dword(static_cast<uint32_t>(build) << 16 | revision);
  block.dword(static_cast<uint32_t>(major) << 16 | minor);   // product version
  block.dword(static_cast<uint32_t>(build) << 16 | revision);
  block.dword(0x3Fu);                                        // flags mask
  block.dword(0);                                            // flags
  block.dword(0x00040004u);                                  // Windows NT, 32-bit
  block.dword(2);                                            // a library
  block.dword(0);
  block.dword(0);
  block.dword(0);
  const size_t strings = block.begin(0, 1, "StringFileInfo");
  const size_t table = block.begin(0, 1, "040904b0");        // U.S. English, Unicode
  block.string("CompanyName", company);
  block.string("FileDescription", description);
  block.string("FileVersion", version.chars);
  block.string("ProductName", product);
  block.string("ProductVersion", version.chars);
  block.end(table);
  block.end(strings);
  const size_t variables = block.begin(0, 1, "VarFileInfo");
  const size_t translation = block.begin(4, 0, "Translation");
  block.word(0x0409);
  block.word(0x04B0);
  block.end(translation);
  block.end(variables);
  block.end(root);
  return block;
}

}  // namespace win32version

#define WIN32_VERSION_RESOURCE(major, minor, build, revision, company, description, product) \
  __attribute__((section(".win32.version"), used)) static constexpr ::win32version::Block kWin32VersionResource = \
      ::win32version::MakeBlock(major, minor, build, revision, company, description, product)
