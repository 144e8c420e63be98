// Modules: the system libraries, which are export tables of this library and stay loaded,
// and module files, which are loaded with the Linux dynamic loader.
#include <dlfcn.h>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "common/errors.h"
#include "common/fault_points.h"
#include "common/paths.h"
#include "common/process_wide.h"
#include "common/system_library.h"

namespace {

using win32::fail;

// A module file loaded with the Linux dynamic loader.
class LoadedModule {
 public:
  LoadedModule(void* library, std::string key) : library_(library), key_(std::move(key)) {}
  ~LoadedModule() { dlclose(library_); }
  LoadedModule(const LoadedModule&) = delete;
  LoadedModule& operator=(const LoadedModule&) = delete;

  FARPROC procedure(const std::string& name) const {
    return reinterpret_cast<FARPROC>(dlsym(library_, name.c_str()));
  }

  void* library() const { return library_; }
  const std::string& key() const { return key_; }
  unsigned references = 1;

 private:
  void* library_;
  std::string key_;
};

// Recursive: a module file's constructors and destructors, run by dlopen and dlclose, may
// call back into these functions.
struct ModuleTable {
  std::recursive_mutex mutex;
  std::map<const void*, std::unique_ptr<LoadedModule>> loaded;  // by handle
  std::unique_ptr<LoadedModule> program;  // the main program, for GetModuleHandleA(NULL)
};

ModuleTable& modules() { return win32::processWide<ModuleTable>(); }

// A module handle is the address of a system library's export table or of a loaded module.
HMODULE handleOf(const void* module) { return reinterpret_cast<HMODULE>(const_cast<void*>(module)); }

// The module file a name stands for, with ".dll" added as Windows does.
std::string moduleFile(const std::string& name) {
  std::string file = win32::nativePath(name.c_str());
  const std::string::size_type separator = file.rfind('/');
  const std::string base = separator == std::string::npos ? file : file.substr(separator + 1);
  if (!file.empty() && file.back() == '.') {
    file.pop_back();
  } else if (base.find('.') == std::string::npos) {
    file += ".dll";
  }
  return file;
}

LoadedModule* loadedByKey(ModuleTable& table, const std::string& key) {
  for (auto& module : table.loaded) {
    if (module.second->key() == key) return module.second.get();
  }
  return nullptr;
}

// A module that a name without a folder already stands for, or null.
const void* moduleInProcess(ModuleTable& table, const std::string& name) {
  const std::string key = win32::libraryKey(name);
  if (const win32::ExportTable* library = win32::findSystemLibrary(key)) return library;
  return loadedByKey(table, key);
}

LoadedModule& program(ModuleTable& table) {
  if (!table.program) table.program = std::make_unique<LoadedModule>(dlopen(nullptr, RTLD_NOW), std::string());
  return *table.program;
}

// What a live module handle stands for: a system library or a loaded module file (the main
// program for a null handle); neither for anything else.
struct ModuleRef {
  const win32::ExportTable* library = nullptr;
  const LoadedModule* file = nullptr;

  explicit operator bool() const { return library != nullptr || file != nullptr; }
  FARPROC procedure(const std::string& name) const {
    return library != nullptr ? win32::systemExport(*library, name) : file->procedure(name);
  }
};

ModuleRef findModule(ModuleTable& table, HMODULE handle) {
  if (handle == nullptr) return {nullptr, &program(table)};
  if (handle == handleOf(table.program.get())) return {nullptr, table.program.get()};
  if (const auto found = table.loaded.find(handle); found != table.loaded.end()) return {nullptr, found->second.get()};
  return {win32::systemLibraryAt(handle), nullptr};
}

bool isOrdinal(LPCSTR name) { return reinterpret_cast<std::uintptr_t>(name) <= 0xFFFF; }

}  // namespace

extern "C" {

HMODULE WINAPI LoadLibraryA(LPCSTR lpLibFileName) {
  return win32::guarded(HMODULE(nullptr), [&]() -> HMODULE {
    if (lpLibFileName == nullptr) return fail(ERROR_INVALID_PARAMETER, HMODULE(nullptr));
    if (win32::failsNow(win32::Failable::LoadLibraryA)) return HMODULE(nullptr);
    const std::string name(lpLibFileName);
    ModuleTable& table = modules();
    std::lock_guard lock(table.mutex);

    if (name.find_first_of("/\\") == std::string::npos) {
      if (const void* module = moduleInProcess(table, name)) {
        if (const auto found = table.loaded.find(module); found != table.loaded.end()) ++found->second->references;
        return handleOf(module);
      }
    }

    void* library = dlopen(moduleFile(name).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) return fail(ERROR_MOD_NOT_FOUND, HMODULE(nullptr));
    for (auto& module : table.loaded) {
      // The same file under another name: one module, one more reference.
      if (module.second->library() == library) {
        dlclose(library);
        ++module.second->references;
        return handleOf(module.first);
      }
    }
    auto module = std::make_unique<LoadedModule>(library, win32::libraryKey(name));
    const void* key = module.get();
    table.loaded.emplace(key, std::move(module));
    return handleOf(key);
  });
}

FARPROC WINAPI GetProcAddress(HMODULE hModule, LPCSTR lpProcName) {
  return win32::guarded(FARPROC(nullptr), [&]() -> FARPROC {
    ModuleTable& table = modules();
    std::lock_guard lock(table.mutex);
    const ModuleRef module = findModule(table, hModule);
    if (!module) return fail(ERROR_MOD_NOT_FOUND, FARPROC(nullptr));
    // Names below 0x10000 are ordinals, and no module here exports by ordinal.
    if (isOrdinal(lpProcName)) return fail(ERROR_PROC_NOT_FOUND, FARPROC(nullptr));
    const FARPROC procedure = module.procedure(lpProcName);
    return procedure != nullptr ? procedure : fail(ERROR_PROC_NOT_FOUND, FARPROC(nullptr));
  });
}

BOOL WINAPI FreeLibrary(HMODULE hLibModule) {
  ModuleTable& table = modules();
  std::lock_guard lock(table.mutex);
  if (hLibModule == nullptr || !findModule(table, hLibModule)) return fail(ERROR_INVALID_HANDLE, FALSE);
  // System libraries and the main program stay loaded.
  const auto found = table.loaded.find(hLibModule);
  if (found != table.loaded.end() && --found->second->references == 0) {
    const std::unique_ptr<LoadedModule> unloading = std::move(found->second);
    table.loaded.erase(found);
  }
  return TRUE;
}

HMODULE WINAPI GetModuleHandleA(LPCSTR lpModuleName) {
  return win32::guarded(HMODULE(nullptr), [&]() -> HMODULE {
    ModuleTable& table = modules();
    std::lock_guard lock(table.mutex);
    if (lpModuleName == nullptr) return handleOf(&program(table));
    const void* module = moduleInProcess(table, lpModuleName);
    return module != nullptr ? handleOf(module) : fail(ERROR_MOD_NOT_FOUND, HMODULE(nullptr));
  });
}

}  // extern "C"
