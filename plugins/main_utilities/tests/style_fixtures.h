// Style data as programs receive it: classic Mac OS scraps and the host's Windows layout.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kzvmain {

struct MacRun {
  int32_t offset = 0;
  uint16_t height = 16;
  uint16_t ascent = 12;
  uint16_t font = 3;
  uint8_t face = 0;
  uint16_t size = 12;
  uint16_t red = 0, green = 0, blue = 0;
};

inline void PutBigEndian(std::string& out, uint32_t value, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<char>(value >> (8 * i)));
}

// A scrap whose count is `count`, or the number of runs when negative.
inline std::string MacScrap(const std::vector<MacRun>& runs, int count = -1) {
  std::string out;
  PutBigEndian(out, count < 0 ? static_cast<uint32_t>(runs.size()) : static_cast<uint32_t>(count), 2);
  for (const MacRun& r : runs) {
    PutBigEndian(out, static_cast<uint32_t>(r.offset), 4);
    PutBigEndian(out, r.height, 2);
    PutBigEndian(out, r.ascent, 2);
    PutBigEndian(out, r.font, 2);
    out.push_back(static_cast<char>(r.face));
    out.push_back(0);
    PutBigEndian(out, r.size, 2);
    PutBigEndian(out, r.red, 2);
    PutBigEndian(out, r.green, 2);
    PutBigEndian(out, r.blue, 2);
  }
  return out;
}

// Windows style data from hex bytes ("12 FF 00 80 0C").
inline std::string Hex(const std::string& text) {
  std::string out;
  unsigned value = 0;
  int digits = 0;
  for (char c : text) {
    if (c == ' ') continue;
    value = value * 16 + static_cast<unsigned>(c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
    if (++digits == 2) {
      out.push_back(static_cast<char>(value));
      value = 0;
      digits = 0;
    }
  }
  return out;
}

}  // namespace kzvmain
