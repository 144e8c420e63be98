// Callbacks on a movie's time base. Those of the at-rate kind, the only kind here, watch the
// movie's rate: once armed (CallMeWhen), a change of the rate to one that meets their
// condition makes them due, and the next MoviesTask that serves the movie calls them, each
// once; a callback is then quiet until it is armed again.
#include <vector>

#include "library.h"
#include "objects.h"
#include "resets.h"
#include "seam_parts.h"
#include "toolbox/model.h"

namespace qtimpl {

namespace {

struct CallBackRecord {
  TimeBase base = nullptr;
  bool armed = false;
  bool due = false;
  QTCallBackUPP procedure = nullptr;
  long refCon = 0;
  long flags = 0;
  Fixed rate = 0;
};

ObjectTable<CallBackRecord>& callBacks() { return processWide<ObjectTable<CallBackRecord>>(); }

CallBackRecord& CallBackOf(QTCallBack callBack) {
  CallBackRecord* record = callBacks().find(callBack);
  Check(record != nullptr, paramErr);
  return *record;
}

// With no comparison bits, any change of the rate; with all three, a rate unequal to the one
// given.
bool Meets(long flags, Fixed rate, Fixed wanted) {
  const long comparison = flags & triggerRateNotEqual;
  if (comparison == 0) return true;
  if (comparison == triggerRateNotEqual) return rate != wanted;
  return ((flags & triggerRateLT) != 0 && rate < wanted) || ((flags & triggerRateGT) != 0 && rate > wanted) ||
         ((flags & triggerRateEqual) != 0 && rate == wanted);
}

}  // namespace

QTCallBack NewCallBack(TimeBase base, short callBackType) {
  MovieOfTimeBase(base);
  Check((callBackType & 0xFF) == callBackAtRate, paramErr);
  auto record = std::make_unique<CallBackRecord>();
  record->base = base;
  return callBacks().add<QTCallBack>(std::move(record));
}

// Of a callback that is not known, nothing.
void DisposeCallBack(QTCallBack callBack) { callBacks().remove(callBack); }

// param1 holds the trigger flags, param2 the rate (16.16) they compare with.
OSErr CallMeWhen(QTCallBack callBack, QTCallBackUPP procedure, long refCon, long param1, long param2, long) {
  CallBackRecord& record = CallBackOf(callBack);
  Check(procedure != nullptr, paramErr);
  record.procedure = procedure;
  record.refCon = refCon;
  record.flags = param1;
  record.rate = param2;
  record.armed = true;
  record.due = false;
  return noErr;
}

// Allocates nothing and cannot fail.
void NoteRateChange(const MovieRecord& movie, Fixed from, Fixed to) {
  if (from == to) return;
  for (QTCallBack each : callBacks().references<QTCallBack>()) {
    CallBackRecord& record = *callBacks().find(each);
    if (record.base == movie.timeBase && record.armed && Meets(record.flags, to, record.rate)) record.due = true;
  }
}

// A procedure may dispose of callbacks, arm them again or end the movie: each due one is
// looked up again before it is called.
void CallDueCallBacks(Movie movie) {
  const TimeBase base = MovieOf(movie).timeBase;
  std::vector<QTCallBack> due;
  for (QTCallBack each : callBacks().references<QTCallBack>()) {
    const CallBackRecord& record = *callBacks().find(each);
    if (record.base == base && record.due) due.push_back(each);
  }
  for (QTCallBack each : due) {
    CallBackRecord* record = callBacks().find(each);
    if (record == nullptr || !record->due) continue;
    record->due = false;
    record->armed = false;
    record->procedure(each, record->refCon);
  }
}

}  // namespace qtimpl

namespace qtseam {

size_t liveCallBacks() { return qtimpl::callBacks().size(); }

std::vector<CallBackState> callBackStates() {
  std::vector<CallBackState> states;
  for (QTCallBack each : qtimpl::callBacks().references<QTCallBack>()) {
    const qtimpl::CallBackRecord& record = *qtimpl::callBacks().find(each);
    states.push_back({each, record.base, record.armed, record.flags, record.rate});
  }
  return states;
}

}  // namespace qtseam
