// Where Windows declares the version information functions.
#pragma once

#include <windows.h>
