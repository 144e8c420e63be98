#include "faults.h"

#include <cstring>
#include <map>
#include <string>

#include <qt/types.h>
#include <quicktime_test_control.h>

#include "objects.h"

namespace {

struct NamedFailure {
  unsigned countdown = 0;
  long code = 0;
};

// Every operation's name, so that counting a call never allocates: a release must not
// fail because its count could not be kept.
// Looked up by the operation's own name, without making a string of it.
using CountByName = std::map<std::string, unsigned, std::less<>>;

CountByName EveryOperation() {
  CountByName calls;
#define QT_CODE_CALL(selector, name, ...) calls[#name] = 0;
#define QT_VALUE_CALL(selector, name, ...) calls[#name] = 0;
#define QT_COMPONENT_CALL(type, what, name, ...) calls[#name] = 0;
#include <qt/operations.def>
#undef QT_CODE_CALL
#undef QT_VALUE_CALL
#undef QT_COMPONENT_CALL
  return calls;
}

struct Faults {
  std::map<std::string, NamedFailure, std::less<>> byName;
  CountByName calls = EveryOperation();
  unsigned anyCountdown = 0;
  long anyCode = 0;
  unsigned pointCalls = 0;
  bool anyFailed = false;
};

Faults& faults() { return qtimpl::processWide<Faults>(); }

// Operations that give something back cannot fail in a way a program could see.
bool Releases(const char* name) {
  static const char* const kReleasing[] = {"CloseComponent", "CloseMovieFile", "FSClose", "DisposeUserData",
                                           "QTDisposeAtomContainer"};
  for (const char* releasing : kReleasing) {
    if (std::strcmp(name, releasing) == 0) return true;
  }
  return false;
}

}  // namespace

namespace qtimpl {

long InjectedFailure(const char* name, bool failurePoint) {
  Faults& f = faults();
  if (const auto counted = f.calls.find(name); counted != f.calls.end()) ++counted->second;
  if (!f.byName.empty()) {
    const auto found = f.byName.find(name);
    if (found != f.byName.end() && --found->second.countdown == 0) {
      const long code = found->second.code;
      f.byName.erase(found);
      return code;
    }
  }
  if (!failurePoint || Releases(name)) return 0;
  ++f.pointCalls;
  if (f.anyCountdown != 0 && --f.anyCountdown == 0) {
    f.anyFailed = true;
    return f.anyCode;
  }
  return 0;
}

}  // namespace qtimpl

namespace qttest {

void failOperation(const std::string& name, unsigned n, long code) {
  if (n == 0) {
    faults().byName.erase(name);
  } else {
    faults().byName[name] = {n, code};
  }
}

void failAnyOperation(unsigned n, long code) {
  Faults& f = faults();
  f.anyCountdown = n;
  f.anyCode = code;
  f.pointCalls = 0;
  f.anyFailed = false;
}

unsigned failableOperationCalls() { return faults().pointCalls; }
bool operationFailed() { return faults().anyFailed; }

unsigned callsOf(const std::string& name) {
  const auto found = faults().calls.find(name);
  return found == faults().calls.end() ? 0 : found->second;
}

void resetFaults() {
  Faults& f = faults();
  f.byName.clear();
  for (auto& counted : f.calls) counted.second = 0;
  f.anyCountdown = 0;
  f.pointCalls = 0;
  f.anyFailed = false;
}

}  // namespace qttest
