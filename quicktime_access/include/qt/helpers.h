// The helpers the QuickTime plug-ins share: the QuickTime-ready flag, movies handed
// to new host objects, file specification records of folder items, and QuickTime
// pictures made into host pictures.
#pragma once

#include <rb/picture_description.h>
#include <rb/plugin.h>

#include "qt/QuickTime.h"
#include "qt/start.h"

// A new host "Movie" (or "EditableMovie") object that owns `movie`; nil for a nil movie or
// when no object could be made (or the host did not take the movie).
REALmovie NewMovieObject(Movie movie);
REALmovie NewEditableMovieObject(Movie movie);
// The same for a movie the plug-in made itself: when no object takes it, it is
// disposed of, so that it is not lost.
REALmovie AdoptMovie(Movie movie);
REALmovie AdoptEditableMovie(Movie movie);

// The folder item's file specification record; false for a nil item, an item without a
// path, or a path QuickTime does not accept.
bool FileSpecFromFolderItem(REALfolderItem item, FSSpec* spec);

// A host picture made from a QuickTime picture (the host takes the bitmap over), nil when
// there is no picture or no bitmap could be made; the QuickTime picture is disposed of
// when `dispose` says so. The current graphics port and device are kept.
REALpicture PictureFromQuickTimePicture(PicHandle picture, bool dispose);
