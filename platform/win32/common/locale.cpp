#include "common/locale.h"

#include <mutex>

#include <win32_seam/date_picker.h>

#include "common/process_wide.h"
#include "common/reset_hooks.h"

namespace {

constexpr const char* kDefaultSeparator = "/";

struct DateSettings {
  std::mutex mutex;
  std::string separator = kDefaultSeparator;
};

DateSettings& dateSettings() { return win32::processWide<DateSettings>(); }

const win32::ResetHook resetDateSettings([] {
  DateSettings& settings = dateSettings();
  std::lock_guard lock(settings.mutex);
  settings.separator = kDefaultSeparator;
});

}  // namespace

namespace win32 {

std::string userDateSeparator() {
  DateSettings& settings = dateSettings();
  std::lock_guard lock(settings.mutex);
  return settings.separator;
}

std::string userShortDateFormat() {
  const std::string separator = userDateSeparator();
  return "M" + separator + "d" + separator + "yyyy";
}

}  // namespace win32

namespace win32::seam {

void setDateSeparator(const std::string& separator) {
  DateSettings& settings = dateSettings();
  std::lock_guard lock(settings.mutex);
  settings.separator = separator.substr(0, 3);
}

}  // namespace win32::seam
