// The folders of this machine that stand for the shell's special folders.
#pragma once

#include <optional>
#include <string>

namespace win32 {

// The native path of the folder with this identifier (flags removed), from the XDG base
// and user folders of the environment at the time of the call; nothing for an identifier
// this machine has no folder for. The folder may not exist.
std::optional<std::string> machineFolder(int csidl);

}  // namespace win32
