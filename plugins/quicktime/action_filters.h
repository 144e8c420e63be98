// The two action filter classes: their one field, the attached player (read and written by
// the host at offset 0), and their records, whose event words the filter procedures read.
#pragma once

#include <rb/plugin.h>

struct FilterFields {
  REALobject player;
};

extern REALclassDefinition gStatusFilterClass;
extern REALclassDefinition gActionFilterClass;

int32_t StatusFilterAttach(REALobject filter, REALobject player);
void StatusFilterClose(REALobject filter);
int32_t ActionFilterAttach(REALobject filter, REALobject player);
void ActionFilterClose(REALobject filter);
