#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "calls.h"

namespace rbhost {

namespace {

Host* gHost = nullptr;

std::string MakeTempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "rbhost-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw HostError("cannot make a folder for plug-in copies");
  return pattern;
}

std::string Folded(std::string_view name) {
  std::string folded(name);
  for (char& c : folded) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return folded;
}

// The methods and extension methods of a class and its bases with that name, looked up
// once per class and name (registrations clear the table).
const std::vector<const MethodInfo*>& MethodsNamed(HostState& host, const ClassInfo& cls, std::string_view name) {
  auto& byName = host.methodsByName[&cls];
  std::string key = Folded(name);
  if (auto known = byName.find(key); known != byName.end()) return known->second;
  std::vector<const MethodInfo*> found;
  for (const ClassInfo* c = &cls; c != nullptr; c = c->super) {
    for (const auto* list : {&c->methods, &c->extensions}) {
      for (const MethodInfo& m : *list) {
        if (EqualsIgnoringCase(m.declaration.name, name)) found.push_back(&m);
      }
    }
  }
  return byName.emplace(std::move(key), std::move(found)).first->second;
}

// Overloads are told apart by argument count and how well each argument fits.
const MethodInfo* PickOverload(const HostState& host, const std::vector<const MethodInfo*>& candidates,
                               const std::vector<Value>& args, std::string_view name) {
  const MethodInfo* best = nullptr;
  int bestScore = -1;
  for (const MethodInfo* m : candidates) {
    const auto& params = m->declaration.params;
    if (params.size() != args.size()) continue;
    int score = 0;
    for (size_t i = 0; i < args.size() && score >= 0; ++i) {
      int fit = Fit(host, args[i], params[i].type);
      score = fit == 0 ? -1 : score + fit;
    }
    if (score > bestScore) {
      bestScore = score;
      best = m;
    }
  }
  if (best != nullptr) return best;
  if (candidates.empty()) throw HostError("unknown method " + std::string(name));
  if (candidates.size() == 1) {
    const Declaration& declaration = candidates.front()->declaration;
    if (declaration.params.size() != args.size()) {
      const size_t count = declaration.params.size();
      throw HostError(declaration.name + " takes " + std::to_string(count) + (count == 1 ? " argument" : " arguments") +
                      ", got " + std::to_string(args.size()) + ": " + declaration.text);
    }
    for (size_t i = 0; i < args.size(); ++i) {
      const Parameter& param = declaration.params[i];
      if (Fit(host, args[i], param.type) == 0) {
        throw HostError(declaration.name + ": " + param.name + " must be " + param.type.name + ", got " +
                        args[i].describe() + ": " + declaration.text);
      }
    }
  }
  std::string message = "no " + std::string(name) + " takes these arguments; declared:";
  for (const MethodInfo* m : candidates) message += " " + m->declaration.text + ";";
  throw HostError(message);
}

REALobject Receiver(const HostState& host, const Value& target) {
  if (target.kind() != Value::Kind::Object) throw HostError("not an object: " + target.describe());
  REALobject object = target.handle();
  if (object == nullptr) throw HostError("nil object");
  if (!host.isLive(object)) throw HostError("object is not alive");
  return object;
}

char* FieldAddress(REALobject object, const PropertyInfo& p) {
  return reinterpret_cast<char*>(object) + p.owner->dataOffset + p.param;
}

Value ReadField(const char* field, const TypeRef& type) {
  switch (type.kind) {
    case TypeKind::Integer:
    case TypeKind::Color: {
      int32_t v;
      std::memcpy(&v, field, 4);
      return Value(v);
    }
    case TypeKind::Double: {
      double v;
      std::memcpy(&v, field, 8);
      return Value(v);
    }
    case TypeKind::Boolean: return Value(*field != 0);
    case TypeKind::String: return Value(StringRef::retain(*reinterpret_cast<REALstring const*>(field)));
    case TypeKind::Object: return Value(ObjectRef::retain(*reinterpret_cast<REALobject const*>(field)));
    case TypeKind::Nothing: break;
  }
  return Value();
}

// The field owns one reference to the handle it holds.
void WriteField(HostState& host, char* field, const TypeRef& type, const Value& value) {
  RawValue raw = ToRaw(host, value, type);
  switch (type.kind) {
    case TypeKind::Integer:
    case TypeKind::Color: std::memcpy(field, &raw.integer, 4); break;
    case TypeKind::Double: std::memcpy(field, &raw.number, 8); break;
    case TypeKind::Boolean: *field = static_cast<char>(raw.integer != 0); break;
    case TypeKind::String: {
      auto& slot = *reinterpret_cast<REALstring*>(field);
      host.lock(static_cast<REALstring>(raw.handle));
      host.unlock(std::exchange(slot, static_cast<REALstring>(raw.handle)));
      break;
    }
    case TypeKind::Object: {
      auto& slot = *reinterpret_cast<REALobject*>(field);
      host.lock(static_cast<REALobject>(raw.handle));
      host.unlock(std::exchange(slot, static_cast<REALobject>(raw.handle)));
      break;
    }
    case TypeKind::Nothing: break;
  }
}

const TypeRef kIntegerType{TypeKind::Integer, "Integer"};
const TypeRef kNothingType{};

}  // namespace

Host::Host(double version) {
  if (gHost != nullptr) throw HostError("a host is already alive");
  state_ = std::make_unique<HostState>(version);
  state_->tempDir = MakeTempDir();
  gState = state_.get();
  gHost = this;
  AddBuiltInClasses(*state_);
}

Host::~Host() {
  state_->handlers.clear();
  for (const LoadedPlugin& plugin : state_->plugins) {
    if (plugin.handle != nullptr) dlclose(plugin.handle);
  }
  std::error_code ignored;
  std::filesystem::remove_all(state_->tempDir, ignored);
  gState = nullptr;
  gHost = nullptr;
  state_.reset();
}

Host& Host::current() {
  if (gHost == nullptr) throw HostError("no host is alive");
  return *gHost;
}

bool Host::alive() { return gHost != nullptr; }

double Host::version() const { return state_->version; }

void Host::load(const std::string& path) {
  HostState& host = *state_;
  std::filesystem::path source(path);
  std::string name = source.stem().string();
  // A private copy, so that each host starts the deliverable with clean process words.
  std::filesystem::path copy =
      std::filesystem::path(host.tempDir) / (std::to_string(host.plugins.size()) + "-" + source.filename().string());
  std::error_code error;
  std::filesystem::copy_file(source, copy, std::filesystem::copy_options::overwrite_existing, error);
  if (error) throw HostError("cannot load " + path + ": " + error.message());
  void* handle = dlopen(copy.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) throw HostError("cannot load " + path + ": " + dlerror());
  host.plugins.push_back({name, copy.string(), handle});
  auto main = reinterpret_cast<void (*)(REALResolver)>(dlsym(handle, "REALPluginMain"));
  if (main == nullptr) throw HostError(path + " has no REALPluginMain");
  host.registering = &host.registry.plugin(name);
  main(&ResolveEntry);
  host.registering = nullptr;
}

StringRef Host::string(std::string_view bytes, uint32_t encoding) {
  if (bytes.empty()) return StringRef();  // the host passes an empty string as nil
  return StringRef::adopt(state_->newString(bytes.data(), bytes.size(), encoding));
}

ObjectRef Host::folderItem(const std::string& nativePath) {
  return ObjectRef::adopt(state_->newFolderItem(nativePath));
}

ObjectRef Host::memoryBlock(int32_t size) { return ObjectRef::adopt(state_->newMemoryBlock(size)); }

ObjectRef Host::newObject(std::string_view className) {
  const ClassInfo* cls = state_->registry.findClass(className);
  if (cls == nullptr) throw HostError("unknown class " + std::string(className));
  return ObjectRef::adopt(state_->newObject(*cls));
}

const MethodInfo& Host::findMethod(const Value& target, std::string_view method,
                                   const std::vector<Value>& args) const {
  HostState& host = *state_;
  const ClassInfo& cls = host.classOf(Receiver(host, target));
  const std::vector<const MethodInfo*>& candidates = MethodsNamed(host, cls, method);
  if (candidates.empty()) throw HostError(cls.name + " has no method or property " + std::string(method));
  return *PickOverload(host, candidates, args, method);
}

const MethodInfo& Host::findGlobal(std::string_view method, const std::vector<Value>& args) const {
  const HostState& host = *state_;
  std::vector<const MethodInfo*> candidates;
  for (const MethodInfo& m : host.registry.globals()) {
    if (EqualsIgnoringCase(m.declaration.name, method)) candidates.push_back(&m);
  }
  return *PickOverload(host, candidates, args, method);
}

Value Host::call(const Value& target, std::string_view method, std::vector<Value>& args) {
  const MethodInfo& m = findMethod(target, method, args);
  if (m.function == nullptr) throw HostError(m.declaration.name + " can only be assigned: " + m.declaration.text);
  return Invoke(*state_, m.function, target.handle(), m.declaration, args, {}, m.declaration.result);
}

Value Host::call(const Value& target, std::string_view method, std::vector<Value>&& args) {
  return call(target, method, args);
}

Value Host::callGlobal(std::string_view method, std::vector<Value>& args) {
  const MethodInfo& m = findGlobal(method, args);
  if (m.function == nullptr) throw HostError(m.declaration.name + " can only be assigned: " + m.declaration.text);
  return Invoke(*state_, m.function, nullptr, m.declaration, args, {}, m.declaration.result);
}

Value Host::callGlobal(std::string_view method, std::vector<Value>&& args) { return callGlobal(method, args); }

Value Host::get(const Value& target, std::string_view property) {
  HostState& host = *state_;
  REALobject receiver = Receiver(host, target);
  const ClassInfo& cls = host.classOf(receiver);
  if (const PropertyInfo* p = FindProperty(cls, property)) {
    if (p->directRead()) return ReadField(FieldAddress(receiver, *p), p->type);
    std::vector<Value> none;
    return Invoke(host, p->getter, receiver, Declaration{p->name, p->name, {}, {}}, none,
                  {{Value(static_cast<int32_t>(p->param)), kIntegerType}}, p->type);
  }
  std::vector<Value> none;
  return call(target, property, none);
}

void Host::set(const Value& target, std::string_view property, const Value& value) {
  HostState& host = *state_;
  REALobject receiver = Receiver(host, target);
  const ClassInfo& cls = host.classOf(receiver);
  if (const PropertyInfo* p = FindProperty(cls, property)) {
    if (p->readOnly()) throw HostError(p->name + " is read-only");
    if (p->directWrite()) return WriteField(host, FieldAddress(receiver, *p), p->type, value);
    std::vector<Value> none;
    Invoke(host, p->setter, receiver, Declaration{p->name, p->name, {}, {}}, none,
           {{Value(static_cast<int32_t>(p->param)), kIntegerType}, {value, p->type}}, kNothingType);
    return;
  }
  std::vector<Value> none;
  set(target, property, none, value);
}

void Host::set(const Value& target, std::string_view method, std::vector<Value>& args, const Value& value) {
  HostState& host = *state_;
  REALobject receiver = Receiver(host, target);
  const ClassInfo& cls = host.classOf(receiver);
  std::vector<const MethodInfo*> assignable;
  for (const MethodInfo* m : MethodsNamed(host, cls, method)) {
    if (m->setter != nullptr) assignable.push_back(m);
  }
  if (assignable.empty()) throw HostError(cls.name + " has no property " + std::string(method));
  const MethodInfo& m = *PickOverload(host, assignable, args, method);
  Invoke(host, m.setter, receiver, m.declaration, args, {{value, m.declaration.result}}, kNothingType);
}

void Host::setYieldHook(std::function<void()> hook) { state_->yieldHook = std::move(hook); }
int Host::yieldCount() const { return state_->yields; }

std::string Host::folderItemPath(const ObjectRef& item) const {
  if (!item || classOf(item).builtIn != BuiltIn::FolderItem) throw HostError("not a folder item");
  const char* path = state_->builtInFields<FolderItemFields>(item.get())->path;
  return path != nullptr ? path : "";
}

uint8_t* Host::memoryBlockBytes(const ObjectRef& block) const {
  if (!block || classOf(block).builtIn != BuiltIn::MemoryBlock) throw HostError("not a memoryblock");
  return state_->builtInFields<MemoryBlockFields>(block.get())->bytes;
}

int32_t Host::memoryBlockSize(const ObjectRef& block) const {
  if (!block || classOf(block).builtIn != BuiltIn::MemoryBlock) throw HostError("not a memoryblock");
  return state_->builtInFields<MemoryBlockFields>(block.get())->size;
}

bool Host::memoryBlockLittleEndian(const ObjectRef& block) const {
  if (!block || classOf(block).builtIn != BuiltIn::MemoryBlock) throw HostError("not a memoryblock");
  return state_->builtInFields<MemoryBlockFields>(block.get())->littleEndian != 0;
}

void Host::setMemoryBlockLittleEndian(const ObjectRef& block, bool littleEndian) {
  if (!block || classOf(block).builtIn != BuiltIn::MemoryBlock) throw HostError("not a memoryblock");
  state_->builtInFields<MemoryBlockFields>(block.get())->littleEndian = littleEndian ? 1 : 0;
}

uint32_t Host::stringEncoding(const StringRef& s) const {
  if (!s) throw HostError("nil string");
  return reinterpret_cast<StringRecord*>(s.get())->encoding;
}

const ClassInfo& Host::classOf(const ObjectRef& object) const {
  if (!object || !state_->isLive(object.get())) throw HostError("nil object");
  return state_->classOf(object.get());
}

bool Host::isA(const ObjectRef& object, std::string_view className) const {
  return object && classOf(object).derivesFrom(className);
}

const Registry& Host::registry() const { return state_->registry; }

void Host::removeEntry(const std::string& name) { state_->entries[name].removed = true; }
void Host::restoreEntry(const std::string& name) { state_->entries[name].removed = false; }
void Host::failEntry(const std::string& name, int nthCall) {
  EntryControl& control = state_->entries[name];
  control.failingCalls.insert(control.calls + nthCall);
}
int Host::entryCalls(const std::string& name) const {
  auto it = state_->entries.find(name);
  return it != state_->entries.end() ? it->second.calls : 0;
}
void Host::failAnyEntry(int nthCall) {
  state_->anyEntryCalls = 0;
  state_->failingAnyEntryCall = nthCall;
  state_->anyEntryFailed = false;
}
int Host::entryCallsSinceFailAny() const { return state_->anyEntryCalls; }
bool Host::anyEntryFailed() const { return state_->anyEntryFailed; }
int Host::resolutions(const std::string& name) const {
  auto it = state_->entries.find(name);
  return it != state_->entries.end() ? it->second.resolutions : 0;
}

size_t Host::liveObjects() const { return state_->objects.size(); }
size_t Host::liveStrings() const { return state_->strings.size(); }
std::vector<std::string> Host::liveObjectClasses() const {
  std::vector<std::string> names;
  for (REALobject object : state_->objects) names.push_back(state_->classOf(object).name);
  std::sort(names.begin(), names.end());
  return names;
}
const std::vector<std::string>& Host::faults() const { return state_->faults; }

}  // namespace rbhost
