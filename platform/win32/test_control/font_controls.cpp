// The controls of the font resources.
#include <win32_test_fonts.h>

#include <win32_seam/fonts.h>

namespace win32test {

unsigned fontActivations(const std::string& nativePath, bool privateToProcess) {
  return win32::seam::fontActivations(nativePath, privateToProcess);
}
std::size_t activeFontFiles(bool privateToProcess) { return win32::seam::activeFontFiles(privateToProcess); }

}  // namespace win32test
