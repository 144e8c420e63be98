// Special folders: the shell folder identifiers each folder kind stands for, and the
// folder items made from the shell's paths.
#pragma once

#include <rb/plugin.h>

constexpr int kNoShellFolder = -1;

// The folder manager's domains a kind may be asked for.
enum : int32_t {
  kUserDomain = -32763,
  kSystemDomain = -32766,
  kLocalDomain = -32765,
};

// A kind's shell folder identifier in each domain, kNoShellFolder where it has none.
struct ShellFolders {
  int user;
  int system;
  int local;
};

int ShellFolderIn(const ShellFolders& folders, int32_t domain);

// Whether "SHELL32" exports the wide function; looked up once, at start, on hosts of
// version 5.0 or later.
void LookUpWidePath();

// The folder with that shell identifier, or nil.
REALfolderItem FolderItemOfShellFolder(int csidl);

// The folder of a kind in a domain, or nil.
template <const ShellFolders& Folders>
REALfolderItem KindFolder(int32_t domain) {
  const int csidl = ShellFolderIn(Folders, domain);
  return csidl != kNoShellFolder ? FolderItemOfShellFolder(csidl) : nullptr;
}

REALfolderItem WindowsFolder();
REALfolderItem WindowsSystemFolder();
