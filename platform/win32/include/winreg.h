// Where Windows declares the registry functions.
#pragma once

#include <windows.h>
