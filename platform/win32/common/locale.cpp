#include "common/locale.h"

#include <win32_seam/date_picker.h>

#include "common/shared_state.h"

namespace {

constexpr const char* kDefaultSeparator = "/";

struct DateSettings {
  std::string separator = kDefaultSeparator;
};

const win32::SharedState<DateSettings> dateSettings;

}  // namespace

namespace win32 {

std::string userDateSeparator() {
  return dateSettings.lock()->separator;
}

std::string userShortDateFormat() {
  // Read once, so both places in the format get the same separator even if it changes meanwhile.
  const std::string separator = userDateSeparator();
  return "M" + separator + "d" + separator + "yyyy";
}

}  // namespace win32

namespace win32::seam {

void setDateSeparator(const std::string& separator) {
  dateSettings.lock()->separator = separator.substr(0, 3);
}

}  // namespace win32::seam
