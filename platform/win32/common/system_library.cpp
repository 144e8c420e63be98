#include "common/system_library.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include <win32_seam/system.h>

#include "common/shared_state.h"

namespace win32 {

class ExportTable {
 public:
  void add(std::initializer_list<Export> exports) {
    for (const Export& entry : exports) exports_.emplace(entry.name, entry.address);
  }
  FARPROC find(const std::string& name) const {
    const auto found = exports_.find(name);
    return found == exports_.end() || removed_.count(name) != 0 ? nullptr : found->second;
  }
  bool exports(const std::string& name) const { return exports_.count(name) != 0; }
  template <class Visit>
  void forEach(Visit visit) const {
    for (const auto& entry : exports_) visit(entry.first);
  }
  void remove(const std::string& name) { removed_.insert(name); }
  void restore(const std::string& name) { removed_.erase(name); }
  void restoreAll() { removed_.clear(); }

 private:
  std::map<std::string, FARPROC> exports_;
  // Names hidden from `find`; their addresses stay in `exports_`, so restoring only has to drop
  // the name here.
  std::set<std::string> removed_;
};

namespace {

struct Libraries {
  std::map<std::string, std::unique_ptr<ExportTable>> byKey;
};

// Every export a test took away is back. The libraries register at load time, before
// this declaration may have run: they reach the state through the static lock().
const SharedState<Libraries> libraries([](Libraries& all) {
  for (auto& entry : all.byKey) entry.second->restoreAll();
});

// The caller must hold the mutex of `all`.
ExportTable* library(Libraries& all, const std::string& key) {
  const auto found = all.byKey.find(key);
  return found == all.byKey.end() ? nullptr : found->second.get();
}

std::string baseName(const std::string& name) {
  const std::string::size_type separator = name.find_last_of("/\\");
  return separator == std::string::npos ? name : name.substr(separator + 1);
}

}  // namespace

SystemLibrary::SystemLibrary(const char* name, std::initializer_list<Export> exports) {
  const auto all = libraries.lock();
  std::unique_ptr<ExportTable>& table = all->byKey[libraryKey(name)];
  if (!table) table = std::make_unique<ExportTable>();
  table->add(exports);
}

std::string libraryKey(const std::string& name) {
  std::string key = baseName(name);
  // Taken as unsigned char because `toupper` is undefined for negative values other than EOF.
  std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::toupper(c); });
  if (!key.empty() && key.back() == '.') {
    key.pop_back();
  } else if (key.find('.') == std::string::npos) {
    key += ".DLL";
  }
  return key;
}

const ExportTable* findSystemLibrary(const std::string& key) {
  const auto all = libraries.lock();
  return library(*all, key);
}

const ExportTable* systemLibraryAt(const void* handle) {
  const auto all = libraries.lock();
  for (const auto& entry : all->byKey) {
    if (entry.second.get() == handle) return entry.second.get();
  }
  return nullptr;
}

FARPROC systemExport(const ExportTable& table, const std::string& name) {
  const auto held = libraries.lock();
  return table.find(name);
}

}  // namespace win32

namespace win32::seam {

namespace {
template <class Change>
bool changeExport(const std::string& libraryName, const std::string& name, Change change) {
  const auto all = win32::libraries.lock();
  win32::ExportTable* table = win32::library(*all, win32::libraryKey(libraryName));
  if (table == nullptr || !table->exports(name)) return false;
  change(*table);
  return true;
}
}  // namespace

std::vector<std::string> systemExports() {
  const auto all = win32::libraries.lock();
  std::set<std::string> names;
  for (const auto& entry : all->byKey) entry.second->forEach([&](const std::string& name) { names.insert(name); });
  return {names.begin(), names.end()};
}

bool removeExport(const std::string& library, const std::string& name) {
  return changeExport(library, name, [&](win32::ExportTable& table) { table.remove(name); });
}

bool restoreExport(const std::string& library, const std::string& name) {
  return changeExport(library, name, [&](win32::ExportTable& table) { table.restore(name); });
}

}  // namespace win32::seam
