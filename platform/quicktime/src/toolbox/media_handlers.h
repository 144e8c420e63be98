// Media handlers as component instances: one per media, made by GetMediaHandler.
#pragma once

#include <qt/types.h>

#include "toolbox/model.h"

namespace qtimpl {

// The media of a media handler; fails with badComponentInstance for another instance.
MediaRecord& MediaOfHandler(MediaHandler handler);

}  // namespace qtimpl
