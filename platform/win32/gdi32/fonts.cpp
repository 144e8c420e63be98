// Font resources: AddFontResourceExA makes the fonts of a file available, to the process
// alone (FR_PRIVATE) or system-wide, and RemoveFontResourceExA takes them away again.
// Each activation is counted, and the two kinds are kept apart, as Windows keeps them.
#include <sys/stat.h>

#include <map>
#include <string>

#include <windows.h>
#include <wingdi.h>
#include <win32_seam/fonts.h>

#include "common/errors.h"
#include "common/fault_points.h"
#include "common/paths.h"
#include "common/shared_state.h"
#include "common/system_library.h"
#include "gdi32/font_faces.h"

namespace {

using win32::fail;

// An entry lives only while its count is above zero: the first add creates it and the remove that
// brings the count to zero erases it. So the size of a map is the number of files active in it.
struct Activation {
  unsigned count = 0;
  int faces = 0;
};

using Activations = std::map<std::string, Activation>;  // by comparable path

struct FontResources {
  Activations privateFonts;
  Activations systemFonts;

  // The maps are guarded by the mutex, so the caller must hold it for as long as it uses the
  // reference.
  Activations& of(bool privateToProcess) { return privateToProcess ? privateFonts : systemFonts; }
};

const win32::SharedState<FontResources> fontResources;

// FR_NOT_ENUM is accepted but does not choose the map; only FR_PRIVATE does. A file added with
// FR_PRIVATE | FR_NOT_ENUM can therefore be removed with FR_PRIVATE alone.
constexpr DWORD kKnownFlags = FR_PRIVATE | FR_NOT_ENUM;

// stat follows symbolic links, so a link to a regular file passes, while a folder or a device does
// not.
bool isFile(const std::string& path) {
  struct stat entry;
  return stat(path.c_str(), &entry) == 0 && S_ISREG(entry.st_mode);
}

}  // namespace

namespace win32::seam {

unsigned fontActivations(const std::string& nativePath, bool privateToProcess) {
  const auto fonts = fontResources.lock();
  const Activations& active = fonts->of(privateToProcess);
  const auto found = active.find(win32::comparableFolder(nativePath));
  return found != active.end() ? found->second.count : 0;
}

std::size_t activeFontFiles(bool privateToProcess) {
  return fontResources.lock()->of(privateToProcess).size();
}

}  // namespace win32::seam

extern "C" {

// The number of fonts added; 0 when the file holds none.
int WINAPI AddFontResourceExA(LPCSTR name, DWORD fl, PVOID res) {
  return win32::guarded(0, [&]() -> int {
    if (name == nullptr || *name == 0 || res != nullptr || (fl & ~kKnownFlags) != 0) {
      return fail(ERROR_INVALID_PARAMETER, 0);
    }
    if (win32::failsNow(win32::Failable::AddFontResourceExA)) return 0;
    const std::string path = win32::nativePath(name);
    if (!isFile(path)) return fail(ERROR_FILE_NOT_FOUND, 0);
    const long faces = win32::fontFacesIn(path);
    if (faces <= 0) return fail(ERROR_INVALID_DATA, 0);
    const auto fonts = fontResources.lock();
    Activation& activation = fonts->of(fl & FR_PRIVATE)[win32::comparableFolder(path)];
    ++activation.count;
    activation.faces = static_cast<int>(faces);
    return activation.faces;
  });
}

// Takes one activation away; the flags must be those the fonts were added with.
BOOL WINAPI RemoveFontResourceExA(LPCSTR name, DWORD fl, PVOID pdv) {
  return win32::guarded(FALSE, [&]() -> BOOL {
    if (name == nullptr || *name == 0 || pdv != nullptr || (fl & ~kKnownFlags) != 0) {
      return fail(ERROR_INVALID_PARAMETER, FALSE);
    }
    if (win32::failsNow(win32::Failable::RemoveFontResourceExA)) return FALSE;
    const auto fonts = fontResources.lock();
    Activations& active = fonts->of(fl & FR_PRIVATE);
    const auto found = active.find(win32::comparableFolder(win32::nativePath(name)));
    if (found == active.end()) return fail(ERROR_FILE_NOT_FOUND, FALSE);
    if (--found->second.count == 0) active.erase(found);
    return TRUE;
  });
}

}  // extern "C"

namespace {

const win32::SystemLibrary gdi32Fonts("GDI32", {
    WIN32_EXPORT(AddFontResourceExA),
    WIN32_EXPORT(RemoveFontResourceExA),
});

}  // namespace
