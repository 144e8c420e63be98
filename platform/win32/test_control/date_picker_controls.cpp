// The controls of the date-time picker and of what it stands on.
#include <win32_test_date_picker.h>

#include <win32_seam/date_picker.h>
#include <win32_seam/display.h>

namespace win32test {

void setWindowsVersion(DWORD major, DWORD minor, DWORD build, bool ntFamily) {
  win32::seam::setWindowsVersion(major, minor, build, ntFamily);
}
void setDateSeparator(const std::string& separator) { win32::seam::setDateSeparator(separator); }
std::size_t liveFonts() { return win32::seam::liveFonts(); }
void setScreenDotsPerInch(int dotsPerInch) { win32::seam::setScreenDotsPerInch(dotsPerInch); }
bool pickDate(HWND picker, const SYSTEMTIME& date) { return win32::seam::pickDate(picker, date); }
bool tickPickerBox(HWND picker, bool ticked) { return win32::seam::tickPickerBox(picker, ticked); }
std::vector<HWND> livePickers() { return win32::seam::livePickers(); }
std::string pickerFormat(HWND picker) { return win32::seam::pickerFormat(picker); }
std::string pickerText(HWND picker) { return win32::seam::pickerText(picker); }

}  // namespace win32test
