// The movie toolbox as the rest of the library uses it.
#pragma once

namespace qtimpl {

// Fails with movieToolboxUninitialized until EnterMovies was called.
void RequireMoviesEntered();

}  // namespace qtimpl
