// Start-up of a QuickTime plug-in: "REALenterMovies", its answer kept as the
// QuickTime-ready flag. A plug-in calls it before it registers anything; it never
// initialises QuickTime itself. Without QuickTime's types, for registration tables.
#pragma once

#include <cstdint>

void EnterMoviesAtStart();
int32_t QuickTimeReadyFlag();
