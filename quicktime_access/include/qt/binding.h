// The binding to QuickTime: the library "QuickTime.qts", found through the QuickTime
// installation key of the registry (or the copy already loaded in the process), and its
// entry "theQuickTimeDispatcher". Each plug-in carries its own binding.
#pragma once

namespace qt {

// The dispatcher: an operation selector, then the operation's arguments.
typedef long (*Dispatcher)(long selector, ...);

// The library's dispatcher, bound on the first call that finds it; null while the library
// or the entry is missing, in which case the next call tries again.
Dispatcher QuickTimeDispatcher();

}  // namespace qt
