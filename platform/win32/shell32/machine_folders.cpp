/*
 * Translates a CSIDL number into a folder path by the conventions of this machine. machineFolder
 * finds the row in a fixed table, folderOf chooses the lookup by the row's source, and the helpers
 * consult environment variables, user-dirs.dirs and the password database. These are read afresh
 * at each call. Paths are only composed: no folder is created or checked for existence.
 */
#include "shell32/machine_folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include <shlobj.h>

namespace win32 {

namespace {

enum class Source {
  UserFolder,    // a user folder named in user-dirs.dirs (XDG_..._DIR), else home + fallback
  BaseFolder,    // an XDG base folder from its variable (when absolute), else home + fallback
  HomeFolder,    // home + fallback
  SystemFolder,  // the fallback itself
};

// UserFolder and BaseFolder rows need a key, as their lookups use it unchecked. The other sources
// never read it, so theirs is null.
struct FolderRow {
  int csidl;
  Source source;
  const char* key;       // the variable or the user-dirs.dirs name
  const char* fallback;
  const char* below;     // a folder inside the one found, or null
};

// The first row with a matching number wins, so each number should appear once. Cookies share
// their base folder with CSIDL_APPDATA and are kept apart by the last column.
const FolderRow kFolders[] = {
    {CSIDL_DESKTOPDIRECTORY, Source::UserFolder, "XDG_DESKTOP_DIR", "Desktop", nullptr},
    {CSIDL_PERSONAL, Source::UserFolder, "XDG_DOCUMENTS_DIR", "Documents", nullptr},
    {CSIDL_MYMUSIC, Source::UserFolder, "XDG_MUSIC_DIR", "Music", nullptr},
    {CSIDL_MYVIDEO, Source::UserFolder, "XDG_VIDEOS_DIR", "Videos", nullptr},
    {CSIDL_MYPICTURES, Source::UserFolder, "XDG_PICTURES_DIR", "Pictures", nullptr},
    {CSIDL_TEMPLATES, Source::UserFolder, "XDG_TEMPLATES_DIR", "Templates", nullptr},
    {CSIDL_APPDATA, Source::BaseFolder, "XDG_DATA_HOME", ".local/share", nullptr},
    {CSIDL_LOCAL_APPDATA, Source::BaseFolder, "XDG_CONFIG_HOME", ".config", nullptr},
    {CSIDL_INTERNET_CACHE, Source::BaseFolder, "XDG_CACHE_HOME", ".cache", nullptr},
    {CSIDL_HISTORY, Source::BaseFolder, "XDG_STATE_HOME", ".local/state", nullptr},
    {CSIDL_COOKIES, Source::BaseFolder, "XDG_DATA_HOME", ".local/share", "cookies"},
    {CSIDL_ADMINTOOLS, Source::HomeFolder, nullptr, ".local/bin", nullptr},
    {CSIDL_COMMON_APPDATA, Source::SystemFolder, nullptr, "/usr/share", nullptr},
    {CSIDL_PROGRAM_FILES, Source::SystemFolder, nullptr, "/opt", nullptr},
    {CSIDL_COMMON_DOCUMENTS, Source::SystemFolder, nullptr, "/usr/share/doc", nullptr},
    {CSIDL_COMMON_ADMINTOOLS, Source::SystemFolder, nullptr, "/usr/sbin", nullptr},
};

std::string homeFolder() {
  // A relative or empty HOME is passed over for the password database, and the root folder is the
  // last resort, so callers always have something to append to.
  if (const char* home = std::getenv("HOME"); home != nullptr && *home == '/') return home;
  const passwd* user = getpwuid(getuid());
  return user != nullptr && user->pw_dir != nullptr ? user->pw_dir : "/";
}

// An XDG variable counts only when it holds an absolute path.
std::optional<std::string> absoluteVariable(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value != '/') return std::nullopt;
  return std::string(value);
}

std::string baseFolder(const char* variable, const char* fallback) {
  // With XDG_CACHE_HOME unset or relative and a home of /home/user, the cache folder becomes
  // /home/user/.cache.
  return absoluteVariable(variable).value_or(homeFolder() + "/" + fallback);
}

// A line of user-dirs.dirs: XDG_DOCUMENTS_DIR="$HOME/Documents" or an absolute path.
std::optional<std::string> userFolderSetting(const std::string& line, const std::string& key) {
  // Comparing the equals sign too means a longer name that merely starts with the key doesn't
  // match. Comment lines fail here as well.
  if (line.compare(0, key.size() + 1, key + "=") != 0) return std::nullopt;
  std::string value = line.substr(key.size() + 1);
  // The length check keeps a lone quote from counting as both the opening and the closing one.
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
  const std::string home = "$HOME";
  // The rest keeps its slash: "$HOME/Music" gives the home folder followed by /Music, and "$HOME"
  // alone gives the home folder itself.
  if (value.compare(0, home.size(), home) == 0) return homeFolder() + value.substr(home.size());
  if (!value.empty() && value.front() == '/') return value;
  return std::nullopt;
}

std::string userFolder(const char* key, const char* fallback) {
  std::ifstream settings(baseFolder("XDG_CONFIG_HOME", ".config") + "/user-dirs.dirs");
  // The first usable line wins; a line for the key with a relative value is skipped. If the
  // settings can't be opened, the loop ends at once and the fallback applies.
  for (std::string line; std::getline(settings, line);) {
    if (std::optional<std::string> folder = userFolderSetting(line, key)) return *folder;
  }
  return homeFolder() + "/" + fallback;
}

std::string folderOf(const FolderRow& row) {
  switch (row.source) {
    case Source::UserFolder: return userFolder(row.key, row.fallback);
    case Source::BaseFolder: return baseFolder(row.key, row.fallback);
    case Source::HomeFolder: return homeFolder() + "/" + row.fallback;
    // Leaves the switch for the return below, where the fallback is already a full path.
    case Source::SystemFolder: break;
  }
  return row.fallback;
}

}  // namespace

std::optional<std::string> machineFolder(int csidl) {
  for (const FolderRow& row : kFolders) {
    if (row.csidl != csidl) continue;
    std::string folder = folderOf(row);
    // CSIDL_COOKIES with the default base folder ends as .local/share/cookies under the home
    // folder.
    if (row.below != nullptr) folder += std::string("/") + row.below;
    return folder;
  }
  // A number without a row gives nothing rather than a guessed path, leaving the caller to decide.
  return std::nullopt;
}

}  // namespace win32
