#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>

#include "calls.h"
#include "rbhost/system.h"

namespace rbhost {

namespace {

// Borrowed, not owned: the constructor sets it and the destructor clears it, together with gState.
Host* gHost = nullptr;

// `name` in lower case, in the host's reusable look-up key: a look-up by name allocates
// nothing once the key has grown to the longest name asked for.
const std::string& FoldedKey(HostState& host, std::string_view name) {
  // The result refers to the one shared key and holds only until the next call for the same host.
  // Only A to Z are folded: "GetItem" becomes "getitem", and bytes outside ASCII stay as they are.
  std::string& key = host.nameKey;
  key.assign(name.data(), name.size());
  for (char& c : key) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + ('a' - 'A'));
  }
  return key;
}

// The methods and extension methods of a class and its bases with that name, looked up
// once per class and name (registrations clear the table).
const std::vector<const MethodInfo*>& MethodsNamed(HostState& host, const ClassInfo& cls, std::string_view name) {
  auto& byName = host.methodsByName[&cls];
  const std::string& key = FoldedKey(host, name);
  if (auto known = byName.find(key); known != byName.end()) return known->second;
  // The search runs from the class up through its bases, with methods before extensions in each.
  // PickOverload keeps the first of equally good candidates, so this order lets a derived class
  // win over its base.
  std::vector<const MethodInfo*> found;
  for (const ClassInfo* c = &cls; c != nullptr; c = c->super) {
    for (const auto* list : {&c->methods, &c->extensions}) {
      for (const MethodInfo& m : *list) {
        if (EqualsIgnoringCase(m.declaration.name, name)) found.push_back(&m);
      }
    }
  }
  // An empty list is stored too, so an unknown name is searched for once. The table gets its own
  // copy of the key, which leaves the shared one free for the next look-up.
  return byName.emplace(key, std::move(found)).first->second;
}

// The global methods with that name, looked up once per name; the table starts again
// whenever a global method has been registered since it was made.
const std::vector<const MethodInfo*>& GlobalsNamed(HostState& host, std::string_view name) {
  const std::vector<MethodInfo>& globals = host.registry.globals();
  // The lists point into the vector of globals, whose elements may move when it grows. If the
  // table was made with 12 globals and there are now 13, the counts differ and all lists are
  // dropped before one is used.
  if (host.globalsIndexed != globals.size()) {
    host.globalsByName.clear();
    host.globalsIndexed = globals.size();
  }
  const std::string& key = FoldedKey(host, name);
  if (auto known = host.globalsByName.find(key); known != host.globalsByName.end()) return known->second;
  std::vector<const MethodInfo*> found;
  for (const MethodInfo& m : globals) {
    if (EqualsIgnoringCase(m.declaration.name, name)) found.push_back(&m);
  }
  return host.globalsByName.emplace(key, std::move(found)).first->second;
}

// Why no overload takes these arguments.
[[noreturn]] void NoOverloadFits(const HostState& host, const std::vector<const MethodInfo*>& candidates,
                                 const std::vector<Value>& args, std::string_view name) {
  if (candidates.empty()) throw HostError("unknown method " + std::string(name));
  // A single candidate gets an exact reason: the wrong number of arguments, or else the first
  // argument that does not fit. The count must be checked first, since the loop below indexes the
  // parameters by argument position.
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

// Overloads are told apart by argument count and how well each argument fits; only the
// candidates `accept` takes are weighed.
template <typename Accept>
const MethodInfo* PickOverload(const HostState& host, const std::vector<const MethodInfo*>& candidates,
                               const std::vector<Value>& args, std::string_view name, Accept&& accept) {
  // A candidate's score is the sum of its fits, and one fit of 0 rules it out. Fits of 2 and 1
  // give 3 and beat 1 and 1, which give 2; fits of 2 and 0 give -1 and never win. A method without
  // parameters scores 0, which still beats the starting -1.
  const MethodInfo* best = nullptr;
  int bestScore = -1;
  for (const MethodInfo* m : candidates) {
    const auto& params = m->declaration.params;
    if (!accept(*m) || params.size() != args.size()) continue;
    int score = 0;
    for (size_t i = 0; i < args.size() && score >= 0; ++i) {
      int fit = Fit(host, args[i], params[i].type);
      score = fit == 0 ? -1 : score + fit;
    }
    // The comparison is strict, so on a tie the earlier candidate stays.
    if (score > bestScore) {
      bestScore = score;
      best = m;
    }
  }
  if (best == nullptr) {
    // The message is built from the accepted candidates alone, so a failed assignment does not
    // list methods that cannot be assigned.
    std::vector<const MethodInfo*> accepted;
    std::copy_if(candidates.begin(), candidates.end(), std::back_inserter(accepted),
                 [&](const MethodInfo* m) { return accept(*m); });
    NoOverloadFits(host, accepted, args, name);
  }
  return best;
}

const MethodInfo* PickOverload(const HostState& host, const std::vector<const MethodInfo*>& candidates,
                               const std::vector<Value>& args, std::string_view name) {
  return PickOverload(host, candidates, args, name, [](const MethodInfo&) { return true; });
}

// Gives the raw handle only after the value has proved to be an object, not nil and alive. Callers
// use the result with no further check.
REALobject Receiver(const HostState& host, const Value& target) {
  if (target.kind() != Value::Kind::Object) throw HostError("not an object: " + target.describe());
  REALobject object = target.handle();
  if (object == nullptr) throw HostError("nil object");
  if (!host.isLive(object)) throw HostError("object is not alive");
  return object;
}

// The offset counts from the data of the class that owns the property, not of the object's own
// class, so inherited fields are found too. With a data offset of 32 and a param of 8, the field
// starts 40 bytes into the object.
char* FieldAddress(REALobject object, const PropertyInfo& p) {
  return reinterpret_cast<char*>(object) + p.owner->dataOffset + p.param;
}

// A field at an offset the plug-in chose, which need not suit the alignment of its type.
template <typename T>
T LoadField(const char* field) {
  // memcpy works at any address, where reading through a cast pointer would need an aligned one.
  T value;
  std::memcpy(&value, field, sizeof value);
  return value;
}

template <typename T>
void StoreField(char* field, T value) {
  std::memcpy(field, &value, sizeof value);
}

// Strings and objects are retained, so the value stays good after the field is given another
// handle. A Boolean is a single byte, and any value but 0 counts as true.
Value ReadField(const char* field, const TypeRef& type) {
  switch (type.kind) {
    case TypeKind::Integer:
    case TypeKind::Color: return Value(LoadField<int32_t>(field));
    case TypeKind::Double: return Value(LoadField<double>(field));
    case TypeKind::Boolean: return Value(LoadField<uint8_t>(field) != 0);
    case TypeKind::String: return Value(StringRef::retain(LoadField<REALstring>(field)));
    case TypeKind::Object: return Value(ObjectRef::retain(LoadField<REALobject>(field)));
    case TypeKind::Nothing: break;
  }
  return Value();
}

// The field owns one reference to the handle it holds.
template <typename Handle>
void ReplaceHandleField(HostState& host, char* field, Handle handle) {
  // The new handle is locked before the old one is unlocked. If both are the same handle with one
  // reference, the count goes from 1 to 2 and back to 1; the other order would let it reach 0 and
  // free what the field still holds. Storing comes before unlocking, so the field never holds a
  // handle already given up.
  const auto old = LoadField<Handle>(field);
  host.lock(handle);
  StoreField(field, handle);
  host.unlock(old);
}

void WriteField(HostState& host, char* field, const TypeRef& type, const Value& value) {
  // Conversion comes before the field is touched, so a value that cannot be converted leaves the
  // old content in place.
  RawValue raw = ToRaw(host, value, type);
  switch (type.kind) {
    case TypeKind::Integer:
    case TypeKind::Color: StoreField(field, raw.integer); break;
    case TypeKind::Double: StoreField(field, raw.number); break;
    case TypeKind::Boolean: StoreField(field, static_cast<uint8_t>(raw.integer != 0)); break;
    case TypeKind::String: ReplaceHandleField(host, field, static_cast<REALstring>(raw.handle)); break;
    case TypeKind::Object: ReplaceHandleField(host, field, static_cast<REALobject>(raw.handle)); break;
    case TypeKind::Nothing: break;
  }
}

}  // namespace

Host::Host(double version) {
  if (gHost != nullptr) throw HostError("a host is already alive");
  state_ = std::make_unique<HostState>(version);
  state_->tempDir = MakePrivateFolder("rbhost-");
  gState = state_.get();
  gHost = this;
  AddBuiltInClasses(*state_);
}

Host::~Host() {
  state_->handlers.clear();
  for (LoadedPlugin& plugin : state_->plugins) plugin.library.reset();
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
  // A private copy, so that each host starts the plug-in with clean process words.
  std::filesystem::path copy =
      std::filesystem::path(host.tempDir) / (std::to_string(host.plugins.size()) + "-" + source.filename().string());
  std::error_code error;
  std::filesystem::copy_file(source, copy, std::filesystem::copy_options::overwrite_existing, error);
  if (error) throw HostError("cannot load " + path + ": " + error.message());
  auto library = std::make_unique<PluginLibrary>(copy.string());
  auto main = reinterpret_cast<void (*)(REALResolver)>(library->function("REALPluginMain"));
  host.plugins.push_back({name, copy.string(), std::move(library)});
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

// The arguments serve only to choose the overload; nothing is called. A setter-only method can be
// the answer too, which is why callers that invoke it go through Callable.
const MethodInfo& Host::findMethod(const Value& target, std::string_view method,
                                   const std::vector<Value>& args) const {
  HostState& host = *state_;
  const ClassInfo& cls = host.classOf(Receiver(host, target));
  const std::vector<const MethodInfo*>& candidates = MethodsNamed(host, cls, method);
  if (candidates.empty()) throw HostError(cls.name + " has no method or property " + std::string(method));
  return *PickOverload(host, candidates, args, method);
}

const MethodInfo& Host::findGlobal(std::string_view method, const std::vector<Value>& args) const {
  HostState& host = *state_;
  return *PickOverload(host, GlobalsNamed(host, method), args, method);
}

namespace {
// A method registered with a setter alone is assigned, never called.
const MethodInfo& Callable(const MethodInfo& m) {
  if (m.function == nullptr) throw HostError(m.declaration.name + " can only be assigned: " + m.declaration.text);
  return m;
}
}  // namespace

// findMethod has already checked the receiver, so its handle can be used directly. The arguments
// are the caller's own vector, not a copy.
Value Host::call(const Value& target, std::string_view method, std::vector<Value>& args) {
  return MethodCall(Callable(findMethod(target, method, args)), true)->invoke(*state_, target.handle(), args);
}

// A named rvalue reference is an lvalue, so this reaches the overload above and does not call
// itself.
Value Host::call(const Value& target, std::string_view method, std::vector<Value>&& args) {
  return call(target, method, args);
}

Value Host::callGlobal(std::string_view method, std::vector<Value>& args) {
  return MethodCall(Callable(findGlobal(method, args)), false)->invoke(*state_, nullptr, args);
}

Value Host::callGlobal(std::string_view method, std::vector<Value>&& args) { return callGlobal(method, args); }

// Remembers the class of the target, which may be derived from the class that declares the method.
// The sample arguments fix the overload for good.
PreparedMethod Host::prepare(const Value& target, std::string_view method, const std::vector<Value>& args) {
  PreparedMethod prepared;
  prepared.receiverClass_ = &state_->classOf(Receiver(*state_, target));
  prepared.call_ = MethodCall(Callable(findMethod(target, method, args)), true);
  return prepared;
}

PreparedMethod Host::prepareGlobal(std::string_view method, const std::vector<Value>& args) {
  PreparedMethod prepared;
  prepared.call_ = MethodCall(Callable(findGlobal(method, args)), false);
  return prepared;
}

Value Host::call(const PreparedMethod& method, const Value& target, std::vector<Value>& args) {
  HostState& host = *state_;
  if (!method || !method.call_->takesReceiver()) throw HostError("not a prepared method");
  REALobject receiver = Receiver(host, target);
  // The object's class or one of its bases must be the prepared class. If C derives from B and B
  // from A, a method prepared on a B takes a C but refuses an A, even if A declares it.
  const ClassInfo* c = &host.classOf(receiver);
  while (c != nullptr && c != method.receiverClass_) c = c->super;
  if (c == nullptr) {
    throw HostError(method.call_->declaration().name + " was prepared for " + method.receiverClass_->name + ", not " +
                    host.classOf(receiver).name);
  }
  return method.call_->invoke(host, receiver, args);
}

Value Host::call(const PreparedMethod& method, const Value& target, std::vector<Value>&& args) {
  return call(method, target, args);
}

// Receiver and global calls are kept apart, as a method prepared on an object would be invoked
// here with a nil receiver.
Value Host::callGlobal(const PreparedMethod& method, std::vector<Value>& args) {
  if (!method || method.call_->takesReceiver()) throw HostError("not a prepared global method");
  return method.call_->invoke(*state_, nullptr, args);
}

Value Host::callGlobal(const PreparedMethod& method, std::vector<Value>&& args) { return callGlobal(method, args); }

// A declared property wins over a method of the same name. It is read straight from the object or
// through its getter; without one, the name is called as a method with no arguments.
Value Host::get(const Value& target, std::string_view property) {
  HostState& host = *state_;
  REALobject receiver = Receiver(host, target);
  const ClassInfo& cls = host.classOf(receiver);
  std::vector<Value> none;
  if (const PropertyInfo* p = FindProperty(cls, property)) {
    if (p->directRead()) return ReadField(FieldAddress(receiver, *p), p->type);
    // The getter is handed the property's param, so one function can serve several properties and
    // tell them apart.
    const Value param(static_cast<int32_t>(p->param));
    return PropertyGetterCall(*p)->invoke(host, receiver, none, &param);
  }
  return call(target, property, none);
}

// Mirrors get: a direct field, then the setter function, and without a declared property an
// assignable method with no arguments.
void Host::set(const Value& target, std::string_view property, const Value& value) {
  HostState& host = *state_;
  REALobject receiver = Receiver(host, target);
  const ClassInfo& cls = host.classOf(receiver);
  std::vector<Value> none;
  if (const PropertyInfo* p = FindProperty(cls, property)) {
    if (p->readOnly()) throw HostError(p->name + " is read-only");
    if (p->directWrite()) return WriteField(host, FieldAddress(receiver, *p), p->type, value);
    // The setter takes the param first and the new value last.
    const Value trailing[] = {Value(static_cast<int32_t>(p->param)), value};
    PropertySetterCall(*p)->invoke(host, receiver, none, trailing);
    return;
  }
  set(target, property, none, value);
}

void Host::set(const Value& target, std::string_view method, std::vector<Value>& args, const Value& value) {
  HostState& host = *state_;
  REALobject receiver = Receiver(host, target);
  const ClassInfo& cls = host.classOf(receiver);
  const auto assignable = [](const MethodInfo& m) { return m.setter != nullptr; };
  const std::vector<const MethodInfo*>& named = MethodsNamed(host, cls, method);
  // Without this check, a name that has only callable methods would be reported as an unknown
  // method and not as a missing property.
  if (std::none_of(named.begin(), named.end(), [&](const MethodInfo* m) { return assignable(*m); })) {
    throw HostError(cls.name + " has no property " + std::string(method));
  }
  // Only the arguments in front of the assigned value are weighed; the value has no part in the
  // choice.
  const MethodInfo& m = *PickOverload(host, named, args, method, assignable);
  MethodSetterCall(m)->invoke(host, receiver, args, &value);
}

void Host::setYieldHook(std::function<void()> hook) { state_->yieldHook = std::move(hook); }
int Host::yieldCount() const { return state_->yields; }

std::string Host::folderItemPath(const ObjectRef& item) const {
  // Nil is tested first because classOf would throw its own, less specific error.
  if (!item || classOf(item).builtIn != BuiltIn::FolderItem) throw HostError("not a folder item");
  const char* path = state_->builtInFields<FolderItemFields>(item.get())->path;
  return path != nullptr ? path : "";
}

void Host::setPathEncoding(uint32_t encoding) { state_->pathEncoding = encoding; }

// The pointer leads to the block's own bytes, not to a copy, so writing through it changes the
// block.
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

// A handle that is no longer alive is reported in the same way as nil.
const ClassInfo& Host::classOf(const ObjectRef& object) const {
  if (!object || !state_->isLive(object.get())) throw HostError("nil object");
  return state_->classOf(object.get());
}

// Nil answers false, but an object that is no longer alive throws through classOf.
bool Host::isA(const ObjectRef& object, std::string_view className) const {
  return object && classOf(object).derivesFrom(className);
}

const Registry& Host::registry() const { return state_->registry; }

// The look-up makes a record if there is none, so an entry can be removed before a plug-in first
// asks for it.
void Host::removeEntry(const std::string& name) { state_->entries[name].removed = true; }
void Host::restoreEntry(const std::string& name) { state_->entries[name].removed = false; }
void Host::failEntry(const std::string& name, int nthCall) {
  EntryControl& control = state_->entries[name];
  // The number is counted from now but stored as a total: after 3 calls, an nthCall of 2 marks
  // call 5. Marks add up, so several calls can be set to fail.
  control.failingCalls.insert(control.calls + nthCall);
}
int Host::entryCalls(const std::string& name) const {
  // find is used instead of [], so asking about an unknown entry adds no record.
  auto it = state_->entries.find(name);
  return it != state_->entries.end() ? it->second.calls : 0;
}
// Starts a new count over the entries together and replaces any earlier setting; the counts kept
// for each entry go on unchanged.
void Host::failAnyEntry(int nthCall) {
  state_->anyEntryCalls = 0;
  state_->failingAnyEntryCall = nthCall;
  state_->anyEntryFailed = false;
}
// Answers 0 for an entry with no record.
int Host::firstCallOf(const std::string& name) const {
  auto it = state_->entries.find(name);
  return it != state_->entries.end() ? it->second.firstCall : 0;
}
int Host::entryCallsSinceFailAny() const { return state_->anyEntryCalls; }
bool Host::anyEntryFailed() const { return state_->anyEntryFailed; }
int Host::resolutions(const std::string& name) const {
  auto it = state_->entries.find(name);
  return it != state_->entries.end() ? it->second.resolutions : 0;
}

size_t Host::liveObjects() const { return state_->objects.size(); }
size_t Host::liveStrings() const { return state_->strings.size(); }
// Gives one name for each object, so a class can appear more than once. Sorting makes the list
// independent of the order in which objects are stored.
std::vector<std::string> Host::liveObjectClasses() const {
  std::vector<std::string> names;
  for (REALobject object : state_->objects) names.push_back(state_->classOf(object).name);
  std::sort(names.begin(), names.end());
  return names;
}
const std::vector<std::string>& Host::faults() const { return state_->faults; }

}  // namespace rbhost
