// Sound converters, as the component table opens them.
#pragma once

#include <memory>

#include "components/components.h"

namespace qtimpl {

std::unique_ptr<ComponentObject> OpenSoundConverter(const ComponentEntry& entry);

}  // namespace qtimpl
