// Every component the library offers, in the order FindNextComponent walks them.
#pragma once

#include <vector>

#include "components/components.h"

namespace qtimpl {

std::vector<ComponentEntry> AllComponents();

}  // namespace qtimpl
