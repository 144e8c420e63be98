// QTMovieRateChangedKZV: an at-rate callback on a movie's time base, whose firing raises
// the object's Action event. QuickTime calls a callback once for each arming; Reset arms
// it again.
#include "qt_core.h"
#include "qt_core_quicktime.h"

namespace {

RateChangedFields& FieldsOf(REALobject object) { return *ClassData<RateChangedFields>(object, gRateChangedClass); }

QTCallBack CallBackOf(const RateChangedFields& fields) { return reinterpret_cast<QTCallBack>(fields.callBack); }

// The one procedure of every object: QuickTime hands the object back as the reference value.
void RateReached(QTCallBack, long refCon) {
  REALobject object = reinterpret_cast<REALobject>(refCon);
  if (object == nullptr) return;
  void* action = FieldsOf(object).action;
  if (action != nullptr) reinterpret_cast<void (*)(REALobject)>(action)(object);
}

// A Double rate as 16.16 fixed point, truncated toward zero.
long FixedRate(double rate) { return TruncatedToInt32(rate * 65536.0); }

void Arm(REALobject object, RateChangedFields& fields) {
  fields.lastError = CallMeWhen(CallBackOf(fields), RateReached, reinterpret_cast<long>(object),
                                static_cast<long>(fields.flags), FixedRate(fields.rate), 0);
}

}  // namespace

void WatchRate(REALobject object, REALmovie movie, int32_t flags, double rate) {
  RateChangedClose(object);
  RateChangedFields& fields = FieldsOf(object);
  fields.action = GetEventInstance(object, RateChangedActionWord());
  fields.lastError = -1;
  const Movie quickTimeMovie = QuickTimeMovieOf(movie);
  if (quickTimeMovie == nullptr) return;
  const TimeBase base = GetMovieTimeBase(quickTimeMovie);
  if (base == nullptr) return;
  const QTCallBack callBack = NewCallBack(base, callBackAtRate);
  if (callBack == nullptr) return;
  fields.callBack = reinterpret_cast<uint32_t>(callBack);
  REALLockObject(movie);
  fields.movie = movie;
  fields.rate = rate;
  fields.flags = static_cast<uint32_t>(flags);
  Arm(object, fields);
}

void WatchNothing(REALobject) {}

void RateChangedReset(REALobject object) {
  RateChangedFields& fields = FieldsOf(object);
  fields.lastError = -1;
  if (fields.callBack != 0) Arm(object, fields);
}

void RateChangedClose(REALobject object) {
  RateChangedFields& fields = FieldsOf(object);
  if (fields.callBack != 0) DisposeCallBack(CallBackOf(fields));
  fields.callBack = 0;
  if (fields.movie != nullptr) REALUnlockObject(fields.movie);
  fields.movie = nullptr;
}
