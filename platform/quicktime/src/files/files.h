// Files as the movie toolbox sees them: FSSpec records of our own making
// (a volume, the number of a folder the library has seen, the name within it), files
// opened by reference number, aliases.
#pragma once

#include <qt/types.h>

#include <string>

#include "files/native_files.h"

namespace qtimpl {

// The native path a record stands for; fails with dirNFErr for a folder number the
// library never handed out.
std::string PathOfSpec(const FSSpec& spec);
// The record of a native path; fails with bdNamErr for a name too long, dirNFErr when
// the folder does not exist. `exists` tells whether the item itself does.
FSSpec SpecOfPath(const std::string& path, bool& exists);

// The path of a file opened with OpenMovieFile or FSpOpenDF; fails with rfNumErr.
std::string PathOfOpenFile(short refNum);

// A movie file opened with OpenMovieFile to be written; fails with rfNumErr when no movie
// file is open by that number, wrPermErr when it is open for reading only.
native::PlainFile& WritableMovieFile(short refNum);

// The result code of a file the system did not open, make, write or remove.
OSErr ErrorOf(native::FileError error);
// Every byte written at `offset`; fails with ErrorOf's code (dskFulErr for a full disk).
void WriteAt(native::PlainFile& file, uint64_t offset, const void* bytes, size_t count);

// The file type QuickTime gives a file: from its extension, else from its first bytes.
OSType FileTypeOf(const std::string& path);

// An alias record of our own format for a path, and the path an alias leads to (empty
// when the bytes are no alias of ours).
std::string AliasOf(const std::string& path);
std::string PathOfAlias(const std::string& alias);

}  // namespace qtimpl
