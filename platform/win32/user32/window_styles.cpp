// A window's style and extended style, as GWL_STYLE and GWL_EXSTYLE read and write them.
#include "user32/window_longs.h"

namespace {

using win32::user32::Window;

LONG getStyle(const Window& window) { return static_cast<LONG>(window.style); }
void setStyle(Window& window, LONG value) { window.style = static_cast<DWORD>(value); }
LONG getExStyle(const Window& window) { return static_cast<LONG>(window.exStyle); }
void setExStyle(Window& window, LONG value) { window.exStyle = static_cast<DWORD>(value); }

const win32::user32::WindowLongs styleLongs({
    {GWL_STYLE, getStyle, setStyle},
    {GWL_EXSTYLE, getExStyle, setExStyle},
});

}  // namespace
