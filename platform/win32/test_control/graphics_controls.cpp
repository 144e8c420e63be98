// The leak counts of bitmaps, device contexts and icons.
#include <win32_test_graphics.h>

#include <win32_seam/graphics.h>

namespace win32test {

std::size_t liveGdiObjects() { return win32::seam::liveGdiObjects(); }
std::size_t liveIcons() { return win32::seam::liveIcons(); }

}  // namespace win32test
