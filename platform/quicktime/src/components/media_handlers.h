// Media handlers: the component that plays one kind of media. Each media has one instance
// of its handler, opened the first time the handler is asked for and closed with the
// media; what the handler is set to is kept in the media.
#pragma once

#include <qt/types.h>

#include <memory>

#include "components/components.h"

namespace qtimpl {

constexpr OSType kMediaHandlerType = FOUR_CHAR_CODE("mhlr");

std::unique_ptr<ComponentObject> OpenMediaHandler(const ComponentEntry& entry);

}  // namespace qtimpl
