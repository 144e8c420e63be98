#include "faults.h"

#include <type_traits>

#include <qt/types.h>

#include "objects.h"
#include "resets.h"

namespace {

constexpr bool Same(const char* a, const char* b) {
  while (*a != 0 && *a == *b) ++a, ++b;
  return *a == *b;
}

// Operations whose failure no program could see: those that give something back, answer
// nothing, or report the last error. "The n-th call of any operation" passes them over.
constexpr bool Unseen(const char* name) {
  for (const char* unseen : {"CloseComponent", "CloseMovieFile", "FSClose", "DisposeUserData",
                             "QTDisposeAtomContainer", "QTMetaDataRelease", "SndDisposeChannel",
                             "SoundConverterClose", "MemError", "GetMoviesError"}) {
    if (Same(name, unseen)) return true;
  }
  return false;
}

// Every operation, failing for want of memory unless a test chooses another code.
constexpr substitute::FaultPoint kOperations[] = {
#define QT_CODE_CALL(selector, name, Result, ...) {"QuickTime", #name, memFullErr, nullptr, !Unseen(#name)},
#define QT_VALUE_CALL(selector, name, Result, ...) \
  {"QuickTime", #name, memFullErr, nullptr, !std::is_void_v<Result> && !Unseen(#name)},
#define QT_COMPONENT_CALL(type, what, name, ...) {"QuickTime", #name, memFullErr, nullptr, !Unseen(#name)},
#include <qt/operations.def>
#undef QT_CODE_CALL
#undef QT_VALUE_CALL
#undef QT_COMPONENT_CALL
};

struct OperationFaults : substitute::FaultPoints {
  OperationFaults() : FaultPoints(kOperations) {}
};

const qtimpl::ResetHook resetFaults([] { qtimpl::FaultPoints().reset(); });

}  // namespace

namespace qtimpl {

substitute::FaultPoints& FaultPoints() { return processWide<OperationFaults>(); }

long InjectedFailure(Operation operation) {
  const auto failure = FaultPoints().failure(static_cast<std::size_t>(operation));
  return failure ? failure->error : 0;
}

}  // namespace qtimpl
