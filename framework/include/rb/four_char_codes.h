// Four-character codes (OSType), shared by the general utilities and the QuickTime
// plug-ins: the first character is the code's most significant byte.
#pragma once

#include "rb/plugin.h"

// The code of a text: its first four bytes, padded with spaces; nil gives four spaces.
// From host version 5.0 on the text is first converted to Mac Roman.
uint32_t OSTypeFromString(REALstring text);

// The four bytes of a code as a string, tagged ASCII when every byte is below 0x80.
REALstring StringFromOSType(uint32_t code);
