// The Win32 subset that the plug-ins are written against.
#pragma once

#include "win32/types.h"
#include "win32/winerror.h"
#include "win32/kernel32.h"
#include "winnls.h"
#include "wingdi.h"
#include "winuser.h"
#include "win32/winreg.h"
#include "win32/winver.h"
