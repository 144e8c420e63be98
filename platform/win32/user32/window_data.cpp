// A window's procedure, instance and user data, as GWL_WNDPROC, GWL_HINSTANCE and
// GWL_USERDATA read and write them. A program subclasses a window by installing its own
// procedure and keeping the one it replaced.
#include "user32/window_longs.h"

namespace {

using win32::user32::Window;

LONG getProcedure(const Window& window) { return reinterpret_cast<LONG>(window.procedure); }
void setProcedure(Window& window, LONG value) { window.procedure = reinterpret_cast<WNDPROC>(value); }
LONG getInstance(const Window& window) { return reinterpret_cast<LONG>(window.instance); }
void setInstance(Window& window, LONG value) { window.instance = reinterpret_cast<HINSTANCE>(value); }
LONG getUserData(const Window& window) { return window.userData; }
void setUserData(Window& window, LONG value) { window.userData = value; }

const win32::user32::WindowLongs dataLongs({
    {GWL_WNDPROC, getProcedure, setProcedure},
    {GWL_HINSTANCE, getInstance, setInstance},
    {GWL_USERDATA, getUserData, setUserData},
});

}  // namespace
