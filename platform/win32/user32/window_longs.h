// The values GetWindowLongA and SetWindowLongA reach, by index. Each area of user32 that
// keeps such a value registers its indices at namespace scope, for example
//   const win32::user32::WindowLongs styleLongs({{GWL_STYLE, getStyle, setStyle}});
#pragma once

#include <initializer_list>

#include "user32/user_objects.h"

namespace win32::user32 {

struct WindowLong {
  int index;
  LONG (*get)(const Window& window);
  void (*set)(Window& window, LONG value);
};

class WindowLongs {
 public:
  explicit WindowLongs(std::initializer_list<WindowLong> longs);
};

// The value registered for the index, or null.
const WindowLong* findWindowLong(int index);

}  // namespace win32::user32
