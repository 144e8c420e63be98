// An image as the library's pictures hold it: 32-bit pixels (blue, green, red, alpha per
// pixel), rows top to bottom.
#pragma once

#include <cstdint>
#include <vector>

namespace qtimpl {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // width × height × 4 bytes
};

}  // namespace qtimpl
