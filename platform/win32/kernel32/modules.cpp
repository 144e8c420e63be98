// Modules: the system libraries, which are export tables of this library and stay loaded,
// and module files, which are loaded with the Linux dynamic loader.
#include <dlfcn.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include <win32_test_control.h>

#include "kernel32/errors.h"
#include "kernel32/paths.h"
#include "kernel32/reset_hooks.h"
#include "kernel32/system_library.h"

namespace {

using win32::fail;

class Module {
 public:
  virtual ~Module() = default;
  virtual FARPROC procedure(const std::string& name) const = 0;
};

class SystemModule : public Module {
 public:
  explicit SystemModule(std::initializer_list<win32::Export> exports) {
    for (const win32::Export& entry : exports) exports_.emplace(entry.name, entry.address);
  }

  FARPROC procedure(const std::string& name) const override {
    const auto found = exports_.find(name);
    return found == exports_.end() || removed_.count(name) != 0 ? nullptr : found->second;
  }

  bool exports(const std::string& name) const { return exports_.count(name) != 0; }
  void remove(const std::string& name) { removed_.insert(name); }
  void restore(const std::string& name) { removed_.erase(name); }
  void restoreAll() { removed_.clear(); }

 private:
  std::map<std::string, FARPROC> exports_;
  std::set<std::string> removed_;
};

class LoadedModule : public Module {
 public:
  LoadedModule(void* library, std::string key) : library_(library), key_(std::move(key)) {}
  ~LoadedModule() override { dlclose(library_); }

  FARPROC procedure(const std::string& name) const override {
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
  std::map<std::string, std::unique_ptr<SystemModule>> systemLibraries;  // by key
  std::map<const Module*, std::unique_ptr<LoadedModule>> loaded;
  std::unique_ptr<LoadedModule> program;  // the main program, for GetModuleHandleA(NULL)
};

ModuleTable& modules() {
  static ModuleTable& instance = *new ModuleTable;  // never destroyed: calls made during exit still find it
  return instance;
}

const win32::ResetHook resetExports([] {
  ModuleTable& table = modules();
  std::lock_guard lock(table.mutex);
  for (auto& library : table.systemLibraries) library.second->restoreAll();
});

HMODULE handleOf(const Module* module) { return reinterpret_cast<HMODULE>(const_cast<Module*>(module)); }

std::string baseName(const std::string& name) {
  const std::string::size_type separator = name.find_last_of("/\\");
  return separator == std::string::npos ? name : name.substr(separator + 1);
}

// A module's name as Windows compares it: the file name without case, ".dll" when it has
// no extension, none when it ends with ".".
std::string moduleKey(const std::string& name) {
  std::string key = baseName(name);
  std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::toupper(c); });
  if (!key.empty() && key.back() == '.') {
    key.pop_back();
  } else if (key.find('.') == std::string::npos) {
    key += ".DLL";
  }
  return key;
}

// The module file a name stands for, with ".dll" added as Windows does.
std::string moduleFile(const std::string& name) {
  std::string file = win32::nativePath(name.c_str());
  const std::string base = baseName(file);
  if (!file.empty() && file.back() == '.') {
    file.pop_back();
  } else if (base.find('.') == std::string::npos) {
    file += ".dll";
  }
  return file;
}

SystemModule* systemLibrary(ModuleTable& table, const std::string& key) {
  const auto found = table.systemLibraries.find(key);
  return found == table.systemLibraries.end() ? nullptr : found->second.get();
}

LoadedModule* loadedByKey(ModuleTable& table, const std::string& key) {
  for (auto& module : table.loaded) {
    if (module.second->key() == key) return module.second.get();
  }
  return nullptr;
}

// A module that a name without a folder already stands for, or null.
const Module* moduleInProcess(ModuleTable& table, const std::string& name) {
  const std::string key = moduleKey(name);
  if (const Module* library = systemLibrary(table, key)) return library;
  return loadedByKey(table, key);
}

LoadedModule& program(ModuleTable& table) {
  if (!table.program) table.program = std::make_unique<LoadedModule>(dlopen(nullptr, RTLD_NOW), std::string());
  return *table.program;
}

// A live module handle's module, or null. A null handle stands for the main program.
const Module* findModule(ModuleTable& table, HMODULE handle) {
  if (handle == nullptr) return &program(table);
  const auto* module = reinterpret_cast<const Module*>(handle);
  if (module == table.program.get() || table.loaded.count(module) != 0) return module;
  for (const auto& library : table.systemLibraries) {
    if (library.second.get() == module) return module;
  }
  return nullptr;
}

bool isOrdinal(LPCSTR name) { return reinterpret_cast<std::uintptr_t>(name) <= 0xFFFF; }

}  // namespace

namespace win32 {

SystemLibrary::SystemLibrary(const char* name, std::initializer_list<Export> exports) {
  ModuleTable& table = modules();
  std::lock_guard lock(table.mutex);
  table.systemLibraries[moduleKey(name)] = std::make_unique<SystemModule>(exports);
}

}  // namespace win32

namespace win32test {

bool removeExport(const std::string& library, const std::string& name) {
  ModuleTable& table = modules();
  std::lock_guard lock(table.mutex);
  SystemModule* module = systemLibrary(table, moduleKey(library));
  if (module == nullptr || !module->exports(name)) return false;
  module->remove(name);
  return true;
}

bool restoreExport(const std::string& library, const std::string& name) {
  ModuleTable& table = modules();
  std::lock_guard lock(table.mutex);
  SystemModule* module = systemLibrary(table, moduleKey(library));
  if (module == nullptr || !module->exports(name)) return false;
  module->restore(name);
  return true;
}

}  // namespace win32test

extern "C" {

HMODULE WINAPI LoadLibraryA(LPCSTR lpLibFileName) {
  return win32::guarded(HMODULE(nullptr), [&]() -> HMODULE {
    if (lpLibFileName == nullptr) return fail(ERROR_INVALID_PARAMETER, HMODULE(nullptr));
    const std::string name(lpLibFileName);
    ModuleTable& table = modules();
    std::lock_guard lock(table.mutex);

    if (name.find_first_of("/\\") == std::string::npos) {
      if (const Module* module = moduleInProcess(table, name)) {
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
    auto module = std::make_unique<LoadedModule>(library, moduleKey(name));
    const Module* key = module.get();
    table.loaded.emplace(key, std::move(module));
    return handleOf(key);
  });
}

FARPROC WINAPI GetProcAddress(HMODULE hModule, LPCSTR lpProcName) {
  return win32::guarded(FARPROC(nullptr), [&]() -> FARPROC {
    ModuleTable& table = modules();
    std::lock_guard lock(table.mutex);
    const Module* module = findModule(table, hModule);
    if (module == nullptr) return fail(ERROR_MOD_NOT_FOUND, FARPROC(nullptr));
    // Names below 0x10000 are ordinals, and no module here exports by ordinal.
    if (isOrdinal(lpProcName)) return fail(ERROR_PROC_NOT_FOUND, FARPROC(nullptr));
    const FARPROC procedure = module->procedure(lpProcName);
    return procedure != nullptr ? procedure : fail(ERROR_PROC_NOT_FOUND, FARPROC(nullptr));
  });
}

BOOL WINAPI FreeLibrary(HMODULE hLibModule) {
  ModuleTable& table = modules();
  std::lock_guard lock(table.mutex);
  const Module* module = hLibModule == nullptr ? nullptr : findModule(table, hLibModule);
  if (module == nullptr) return fail(ERROR_INVALID_HANDLE, FALSE);
  // System libraries and the main program stay loaded.
  const auto found = table.loaded.find(module);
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
    const Module* module = moduleInProcess(table, lpModuleName);
    return module != nullptr ? handleOf(module) : fail(ERROR_MOD_NOT_FOUND, HMODULE(nullptr));
  });
}

}  // extern "C"
