// SHGetFolderPathA/W: the path of a special folder, from the folders of this machine or
// the folder a test set. Exported by SHELL32 and by the shell folder library SHFOLDER.
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include <kzv/text_conversion.h>
#include <shlobj.h>
#include <win32_seam/folders.h>

#include "common/errors.h"
#include "common/fault_points.h"
#include "common/paths.h"
#include "common/shared_state.h"
#include "common/system_library.h"
#include "shell32/machine_folders.h"

namespace {

constexpr int kFolderMask = 0x00FF;

struct ShellFolders {
  std::map<int, std::string> overrides;
};

const win32::SharedState<ShellFolders> shellFolders;

bool isFolder(const std::string& path) {
  struct stat entry;
  return stat(path.c_str(), &entry) == 0 && S_ISDIR(entry.st_mode);
}

// The folder's path as the program sees it, checked (and made, when asked) as the flags in
// `csidl` say.
HRESULT folderPath(int csidl, std::string& path) {
  std::optional<std::string> folder;
  {
    const auto state = shellFolders.lock();
    const auto overridden = state->overrides.find(csidl & kFolderMask);
    folder = overridden != state->overrides.end() ? overridden->second : win32::machineFolder(csidl & kFolderMask);
  }
  if (!folder) return E_INVALIDARG;
  // Named as Windows names folders: settings such as "$HOME/" leave no empty parts.
  folder = win32::comparableFolder(*folder);
  if (!(csidl & CSIDL_FLAG_DONT_VERIFY) && !isFolder(*folder)) {
    if (!(csidl & CSIDL_FLAG_CREATE)) return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
    std::error_code error;
    std::filesystem::create_directories(*folder, error);
    if (error) return HRESULT_FROM_WIN32(win32::errorFromErrno(error.value()));
  }
  path = win32::windowsName(*folder);
  return S_OK;
}

// Runs a body that fills `pszPath` on success; the path is empty otherwise, and no
// exception leaves.
template <typename Char, typename Body>
HRESULT answer(Char* pszPath, Body&& body) noexcept {
  if (pszPath == nullptr) return E_INVALIDARG;
  *pszPath = 0;
  try {
    return body();
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  } catch (...) {
    return E_FAIL;
  }
}

// Copies text and its terminator into a MAX_PATH buffer.
template <typename Char>
HRESULT copyPath(const std::basic_string<Char>& text, Char* pszPath) {
  if (text.size() >= MAX_PATH) return HRESULT_FROM_WIN32(ERROR_FILENAME_EXCED_RANGE);
  std::memcpy(pszPath, text.c_str(), (text.size() + 1) * sizeof(Char));
  return S_OK;
}

}  // namespace

namespace win32::seam {

void setShellFolder(int csidl, const std::string& nativePath) {
  const auto state = shellFolders.lock();
  if (nativePath.empty()) {
    state->overrides.erase(csidl & kFolderMask);
  } else {
    state->overrides[csidl & kFolderMask] = nativePath;
  }
}

}  // namespace win32::seam

extern "C" {

HRESULT WINAPI SHGetFolderPathA(HWND, int csidl, HANDLE, DWORD, LPSTR pszPath) {
  return answer(pszPath, [&] {
    if (win32::failsNow(win32::Failable::SHGetFolderPathA)) return E_FAIL;
    std::string path;
    const HRESULT found = folderPath(csidl, path);
    return FAILED(found) ? found : copyPath(path, pszPath);
  });
}

HRESULT WINAPI SHGetFolderPathW(HWND, int csidl, HANDLE, DWORD, LPWSTR pszPath) {
  return answer(pszPath, [&] {
    if (win32::failsNow(win32::Failable::SHGetFolderPathW)) return E_FAIL;
    std::string path;
    const HRESULT found = folderPath(csidl, path);
    if (FAILED(found)) return found;
    const std::optional<std::u16string> wide = kzv::Utf16FromUtf8(path);
    return wide ? copyPath(*wide, pszPath) : HRESULT_FROM_WIN32(ERROR_NO_UNICODE_TRANSLATION);
  });
}

}  // extern "C"

namespace {

const win32::SystemLibrary shell32Folders("SHELL32", {
    WIN32_EXPORT(SHGetFolderPathA),
    WIN32_EXPORT(SHGetFolderPathW),
});

const win32::SystemLibrary shfolder("SHFOLDER", {
    WIN32_EXPORT(SHGetFolderPathA),
    WIN32_EXPORT(SHGetFolderPathW),
});

}  // namespace
