// What the QuickTime side of KZVQTCorePlugin shares: host strings copied into handles and
// handles read back into host strings.
#pragma once

#include <qt/helpers.h>

// A new handle holding all the string's bytes (none for nil); the copy's result code.
OSErr HandleOfString(REALstring text, Handle* handle);

// The handle's bytes as a new host string of the encoding; nil for an empty handle.
REALstring StringOfHandle(Handle handle, uint32_t encoding);
