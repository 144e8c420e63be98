// The standard movie controller as the component registry opens it.
#pragma once

#include <memory>

#include "components/components.h"

namespace qtimpl {

std::unique_ptr<ComponentObject> OpenMovieController(const ComponentEntry& entry);

}  // namespace qtimpl
