// The movie toolbox's own state: entering and leaving it, its last error, and the
// environment queries of Gestalt.
#include "seam_parts.h"

#include "library.h"
#include "objects.h"
#include "resets.h"
#include "toolbox/toolbox.h"

namespace {

constexpr long kDefaultVersion = 0x07798000;  // QuickTime 7.7.9, final release

struct Environment {
  long version = kDefaultVersion;
  int entered = 0;
};

Environment& environment() { return qtimpl::processWide<Environment>(); }

const qtimpl::ResetHook resetEnvironment([] { environment().version = kDefaultVersion; });

}  // namespace

namespace qtimpl {

void RequireMoviesEntered() { Check(environment().entered > 0, movieToolboxUninitialized); }

OSErr EnterMovies() {
  ++environment().entered;
  return noErr;
}

void ExitMovies() {
  if (environment().entered > 0) --environment().entered;
}

OSErr GetMoviesError() { return Errors().movies; }

// 'qtim' answers QuickTime's version; other selectors are not defined here.
OSErr Gestalt(OSType selector, long* response) {
  Check(response != nullptr, paramErr);
  *response = 0;
  Check(selector == FOUR_CHAR_CODE("qtim"), gestaltUndefSelectorErr);
  *response = environment().version;
  return noErr;
}

}  // namespace qtimpl

namespace qtseam {

void setGestaltVersion(long version) { environment().version = version; }
long defaultGestaltVersion() { return kDefaultVersion; }

}  // namespace qtseam
