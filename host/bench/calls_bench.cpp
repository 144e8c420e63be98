// The cost of one call by declaration on the side it runs on (Linux, or Windows under
// Wine): methods of the call probe called through a prepared method, by name, and as the
// plug-in's functions called directly from C++, which tells the host's share of a call
// from the function's own work; and an event raised by the plug-in into a program's
// handler, against the same call with no handler set. Prints times per call and ratios;
// fails only when the answers differ.
#include <best_seconds.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "rbhost/host.h"
#include "rbhost/system.h"

using rbhost::Value;
using rbhost::testing::BenchmarkScale;
using rbhost::testing::BestSeconds;

namespace {

using OneWord = int32_t (*)(REALobject, int32_t);
using NineWords = int32_t (*)(REALobject, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                              int32_t);

// A method of the probe's CallWordsKZV called with the words 1, 2, ... after its object:
// prepared, by name, and as `direct`(function, object) calls it, `calls` times each; true
// when all answered alike.
template <typename Direct>
bool Measure(rbhost::Host& host, const BenchmarkScale& scale, int32_t calls, const Value& object, const char* method,
             int32_t words, Direct&& direct) {
  std::vector<Value> args;
  for (int32_t i = 1; i < words; ++i) args.emplace_back(i);
  const rbhost::PreparedMethod prepared = host.prepare(object, method, args);
  int64_t preparedSum = 0, byNameSum = 0, directSum = 0;
  const double preparedTime = BestSeconds(scale.runs, [&] {
    preparedSum = 0;
    for (int32_t i = 0; i < calls; ++i) preparedSum += host.call(prepared, object, args).integer();
  });
  const double byNameTime = BestSeconds(scale.runs, [&] {
    byNameSum = 0;
    for (int32_t i = 0; i < calls; ++i) byNameSum += host.call(object, method, args).integer();
  });
  // The registered function, as compiled code calls it.
  void* function = host.findMethod(object, method, args).function;
  REALobject self = object.handle();
  const double directTime = BestSeconds(scale.runs, [&] {
    directSum = 0;
    for (int32_t i = 0; i < calls; ++i) directSum += direct(function, self);
  });
  const double perCall = 1e9 / calls;
  std::printf("%s (%d words), %d calls: prepared %.1f ns, by name %.1f ns, called directly %.1f ns a call\n", method,
              words, calls, preparedTime * perCall, byNameTime * perCall, directTime * perCall);
  std::printf("  ratio to the direct call: prepared %.1f, by name %.1f; the host's share of a prepared call %.1f ns\n",
              preparedTime / directTime, byNameTime / directTime, (preparedTime - directTime) * perCall);
  return preparedSum == directSum && byNameSum == directSum;
}

// The plug-in raising an event: with a program's handler, and with none (the plug-in then
// finds no handler and returns), so that the difference is the handler's entry point, the
// host's reading of its arguments and the handler itself.
bool MeasureEvent(rbhost::Host& host, const BenchmarkScale& scale, int32_t calls, const rbhost::ObjectRef& object) {
  const Value target(object);
  std::vector<Value> args{int32_t{7}};
  const rbhost::PreparedMethod raise = host.prepare(target, "RaiseTell", args);
  const double withoutHandler = BestSeconds(scale.runs, [&] {
    for (int32_t i = 0; i < calls; ++i) host.call(raise, target, args);
  });
  int64_t told = 0;
  host.setEventHandler(object, "Tell", [&](std::vector<Value>& values) {
    told += values[0].integer();
    return Value();
  });
  const double withHandler = BestSeconds(scale.runs, [&] {
    told = 0;
    for (int32_t i = 0; i < calls; ++i) host.call(raise, target, args);
  });
  host.setEventHandler(object, "Tell", nullptr);
  const double perCall = 1e9 / calls;
  std::printf("RaiseTell, %d calls: with a handler %.1f ns, without %.1f ns a call\n", calls, withHandler * perCall,
              withoutHandler * perCall);
  std::printf("  the handler's share %.1f ns, ratio %.1f\n", (withHandler - withoutHandler) * perCall,
              withHandler / withoutHandler);
  return told == int64_t{7} * calls;
}

}  // namespace

int main(int argc, char** argv) {
  const BenchmarkScale scale = rbhost::testing::ScaleFromArguments(argc, argv, 3);
  const int32_t calls = scale.pick(2000000, 10000);
  const char* folder = std::getenv("KZV_TEST_PLUGIN_DIR");
  if (folder == nullptr) {
    std::printf("KZV_TEST_PLUGIN_DIR names no folder of test plug-ins\n");
    return 1;
  }
  rbhost::Host host;
  host.load(std::string(folder) + "/CallProbePlugin" + rbhost::kPluginFileExtension);
  bool same = true;
  {
    const Value words(host.newObject("CallWordsKZV"));
    same = Measure(host, scale, calls, words, "MethodWords1", 2, [](void* function, REALobject self) {
      return reinterpret_cast<OneWord>(function)(self, 1);
    }) && same;
    same = Measure(host, scale, calls, words, "MethodWords9", 10, [](void* function, REALobject self) {
      return reinterpret_cast<NineWords>(function)(self, 1, 2, 3, 4, 5, 6, 7, 8, 9);
    }) && same;
    const rbhost::ObjectRef shapes = host.newObject("CallShapesKZV");
    same = MeasureEvent(host, scale, calls, shapes) && same;
  }
  if (!same) std::printf("the calls answered differently\n");
  return same ? 0 : 1;
}
