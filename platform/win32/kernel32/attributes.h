// What Windows reports about one directory entry, taken from the Linux file system.
#pragma once

#include <string>

#include <windows.h>

namespace win32 {

// An entry's attributes, times and size, without its name.
struct EntryInfo {
  DWORD attributes = 0;
  FILETIME creationTime = {};
  FILETIME lastAccessTime = {};
  FILETIME lastWriteTime = {};
  ULONGLONG size = 0;
  DWORD reparseTag = 0;
};

// Describes the entry at the native `path` itself (a symbolic link is described, not
// followed). Returns 0, or the errno of the failed look-up.
//   READONLY      the owner has no write permission
//   HIDDEN        the name starts with "." (other than "." and ".."), or the hidden bit of a
//                 Samba "user.DOSATTRIB" attribute, read where the file system keeps user attributes
//   DIRECTORY     a folder, or a symbolic link to one
//   REPARSE_POINT a symbolic link: size 0, reparse tag IO_REPARSE_TAG_SYMLINK
//   COMPRESSED, ENCRYPTED from the inode flags as statx reports them, where the file system has them
//   NORMAL        when no other attribute is set
int describeEntry(const std::string& path, EntryInfo& entry);

// The same for the entry named `name` inside the open folder `folder` (a descriptor) whose
// path is `folderPath`, which spares the look-up of the whole path; "" is the folder itself.
int describeEntryAt(int folder, const std::string& folderPath, const char* name, EntryInfo& entry);

// Marks the open file as hidden, in its "user.DOSATTRIB" attribute as Samba and Wine write
// it (hidden and archive). A file system that keeps no user attributes keeps no mark.
void markHidden(int file);

}  // namespace win32
