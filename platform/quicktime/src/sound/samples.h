// Samples of the Sound Manager's formats read as floats in [-1, 1]: 'raw ' (8-bit offset),
// 'twos' and 'sowt' (16-bit, big- and little-endian), 'in32' and '23ni' (32-bit), 'fl32'
// and 'fl64' (big-endian floats).
#pragma once

#include <qt/types.h>

namespace qtimpl {

// One sample of the format; an unknown format reads as 'fl32'.
float SampleValue(OSType format, const unsigned char* bytes);

}  // namespace qtimpl
