// InitCommonControlsEx: registers the classes of the common controls a program asks for.
// Only the date classes are here.
#include <commctrl.h>

#include "comctl32/date_picker.h"
#include "common/errors.h"
#include "common/fault_points.h"
#include "common/system_library.h"

extern "C" {

BOOL WINAPI InitCommonControlsEx(const INITCOMMONCONTROLSEX* picce) {
  return win32::guarded(FALSE, [&]() -> BOOL {
    if (picce == nullptr || picce->dwSize != sizeof(INITCOMMONCONTROLSEX)) return FALSE;
    if (win32::failsNow(win32::Failable::InitCommonControlsEx)) return FALSE;
    if ((picce->dwICC & ICC_DATE_CLASSES) != 0 && !win32::comctl32::registerDatePickerClass()) return FALSE;
    return TRUE;
  });
}

}  // extern "C"

namespace {

const win32::SystemLibrary comctl32("COMCTL32", {
    WIN32_EXPORT(InitCommonControlsEx),
});

}  // namespace
