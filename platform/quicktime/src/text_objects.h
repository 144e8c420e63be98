// Text objects (CFString): counted references to UTF-16 text.
#pragma once

#include <qt/types.h>

#include <string>

namespace qtimpl {

// The text of a live text object in UTF-8; fails with paramErr for anything else.
std::string Utf8Of(CFStringRef text);

}  // namespace qtimpl
