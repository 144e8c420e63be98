// The host's caller on every side it runs on (Linux and, under Wine, Windows): every count
// of argument words a call passes, for each register a result comes back in; objects
// first; doubles at even and odd words; results and byref parameters of every kind; and
// the other way, the entry points plug-ins call as event handlers. Through the call
// probe's calling shapes (call_shapes_plugin.cpp), by declared names.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "call_shapes.h"
#include "rbhost/host.h"
#include "rbhost/system.h"

namespace {

using call_shapes::DoubleArgument;
using call_shapes::FoldStep;
using call_shapes::IntegerArgument;
using call_shapes::kFoldStart;
using call_shapes::kMostWords;
using call_shapes::Quarters;
using rbhost::HostError;
using rbhost::ObjectRef;
using rbhost::Value;

class CallShapesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* folder = std::getenv("KZV_TEST_PLUGIN_DIR");
    ASSERT_NE(folder, nullptr) << "KZV_TEST_PLUGIN_DIR names no folder of test plug-ins";
    host_.emplace();
    host_->load(std::string(folder) + "/CallProbePlugin" + rbhost::kPluginFileExtension);
  }

  // Nothing the calls made is left alive, and the host saw no fault.
  void TearDown() override {
    EXPECT_EQ(host_->liveObjects(), 0u) << "objects left alive";
    EXPECT_EQ(host_->liveStrings(), 0u) << "strings left alive";
    EXPECT_TRUE(host_->faults().empty()) << host_->faults().front();
    host_.reset();
  }

  rbhost::Host& host() { return *host_; }

 private:
  std::optional<rbhost::Host> host_;
};

std::string Named(const char* family, size_t n) { return family + std::to_string(n); }

// The integer arguments 0 to count - 1, and what the probe makes of them after `first`.
std::vector<Value> Integers(size_t count) {
  std::vector<Value> values;
  for (size_t i = 0; i < count; ++i) values.emplace_back(IntegerArgument(i));
  return values;
}

int32_t FoldedIntegers(size_t count, std::optional<int32_t> first = std::nullopt) {
  uint32_t folded = first ? FoldStep(kFoldStart, *first) : kFoldStart;
  for (size_t i = 0; i < count; ++i) folded = FoldStep(folded, IntegerArgument(i));
  return static_cast<int32_t>(folded);
}

double FoldedDoubles(size_t count, std::optional<int32_t> first = std::nullopt) {
  uint32_t folded = first ? FoldStep(kFoldStart, *first) : kFoldStart;
  for (size_t i = 0; i < count; ++i) folded = FoldStep(folded, Quarters(DoubleArgument(i)));
  return folded + 0.5;
}

TEST_F(CallShapesTest, EveryCountOfWordsForEveryResultRegister) {
  for (size_t n = 0; n <= kMostWords; ++n) {
    SCOPED_TRACE(testing::Message() << n << " words");
    const int32_t expected = FoldedIntegers(n);
    EXPECT_EQ(host().callGlobal(Named("IntegerWords", n), Integers(n)).integer(), expected) << "eax";
    EXPECT_EQ(host().callGlobal(Named("DoubleWords", n), Integers(n)).number(), static_cast<uint32_t>(expected) + 0.5)
        << "st(0)";
    EXPECT_TRUE(host().callGlobal(Named("NoteWords", n), Integers(n)).isNil()) << "no result";
    EXPECT_EQ(host().callGlobal("LastNote").integer(), expected) << "no result";
  }
}

TEST_F(CallShapesTest, MethodsTakeTheirObjectFirst) {
  ObjectRef object = host().newObject("CallWordsKZV");
  host().set(Value(object), "Tag", int32_t{-77});
  for (size_t n = 0; n < kMostWords; ++n) {
    SCOPED_TRACE(testing::Message() << "the object and " << n << " words");
    EXPECT_EQ(host().call(Value(object), Named("MethodWords", n), Integers(n)).integer(), FoldedIntegers(n, -77));
  }
}

TEST_F(CallShapesTest, DoublesAtEvenAndOddWords) {
  for (size_t n = 0; n <= kMostWords / 2; ++n) {
    SCOPED_TRACE(testing::Message() << n << " doubles");
    std::vector<Value> doubles;
    for (size_t i = 0; i < n; ++i) doubles.emplace_back(DoubleArgument(i));
    EXPECT_EQ(host().callGlobal(Named("DoubleArguments", n), doubles).number(), FoldedDoubles(n));
    if (2 * n + 1 > kMostWords) continue;
    doubles.insert(doubles.begin(), Value(int32_t{5}));
    EXPECT_EQ(host().callGlobal(Named("OddDoubleArguments", n), doubles).number(), FoldedDoubles(n, 5))
        << "after one word";
  }
}

TEST_F(CallShapesTest, CallsOfMoreWordsThanACallPassesAreRefused) {
  const size_t tooMany = kMostWords + 1;
  EXPECT_THROW(host().callGlobal(Named("IntegerWords", tooMany), Integers(tooMany)), HostError);
  std::vector<Value> doubles(tooMany / 2 + 1, Value(1.0));
  EXPECT_THROW(host().callGlobal(Named("DoubleArguments", doubles.size()), doubles), HostError);
  doubles.insert(doubles.begin(), Value(int32_t{1}));
  doubles.pop_back();
  EXPECT_THROW(host().callGlobal(Named("OddDoubleArguments", doubles.size() - 1), doubles), HostError);
  ObjectRef object = host().newObject("CallWordsKZV");
  EXPECT_THROW(host().call(Value(object), Named("MethodWords", kMostWords), Integers(kMostWords)), HostError);
}

TEST_F(CallShapesTest, ResultsOfEveryKind) {
  // A boolean is AL alone: whatever the rest of eax holds.
  const struct {
    int32_t word;
    bool boolean;
  } booleans[] = {{0, false}, {1, true}, {0x100, false}, {-256, false}, {0x201, true}, {-1, true}};
  for (const auto& c : booleans) {
    EXPECT_EQ(host().callGlobal("BooleanFromWord", {c.word}).boolean(), c.boolean) << "eax " << c.word;
  }
  EXPECT_EQ(host().callGlobal("ColorFromWord", {int32_t{0xFF8000}}).integer(), 0xFF8000);
  EXPECT_EQ(host().callGlobal("Text", {int32_t{-12}}).text(), "text -12");

  ObjectRef object = host().newObject("CallShapesKZV");
  host().set(Value(object), "Tag", int32_t{41});
  const Value twin = host().call(Value(object), "Twin");
  ASSERT_TRUE(host().isA(twin.object(), "CallShapesKZV"));
  EXPECT_EQ(host().get(twin, "Tag").integer(), 42);
}

TEST_F(CallShapesTest, ByrefParametersOfEveryKind) {
  ObjectRef object = host().newObject("CallShapesKZV");
  host().set(Value(object), "Tag", int32_t{7});
  std::vector<Value> args{int32_t{41}, 2.25, true, int32_t{0x123456}, Value(host().string("hello")), Value(object)};
  host().callGlobal("Bump", args);
  EXPECT_EQ(args[0].integer(), 42);
  EXPECT_EQ(args[1].number(), 2.75);
  EXPECT_FALSE(args[2].boolean());
  EXPECT_EQ(args[3].integer(), 0x123456 ^ 0xFFFFFF);
  EXPECT_EQ(args[4].text(), "hello!");
  ASSERT_TRUE(host().isA(args[5].object(), "CallShapesKZV"));
  EXPECT_EQ(host().get(args[5], "Tag").integer(), 8);
  EXPECT_EQ(host().get(Value(object), "Tag").integer(), 7) << "the object passed is left as it was";
}

TEST_F(CallShapesTest, HandlersGetParametersOfEveryKind) {
  ObjectRef object = host().newObject("CallShapesKZV");
  Value self(object);
  std::vector<Value> seen;
  host().setEventHandler(object, "Mixed", [&](std::vector<Value>& args) {
    seen = args;
    return Value(int32_t{99});
  });
  std::vector<Value> args{int32_t{-5}, 1.5,   true,       Value(host().string("four")), self,
                          int32_t{0xFF}, -2.75, int32_t{8}, int32_t{9}};
  EXPECT_EQ(host().call(self, "RaiseMixed", args).integer(), 99);
  ASSERT_EQ(seen.size(), 9u);
  EXPECT_EQ(seen[0].integer(), -5);
  EXPECT_EQ(seen[1].number(), 1.5);
  EXPECT_TRUE(seen[2].boolean());
  EXPECT_EQ(seen[3].text(), "four");
  EXPECT_EQ(seen[4].handle(), object.get());
  EXPECT_EQ(seen[5].integer(), 0xFF);
  EXPECT_EQ(seen[6].number(), -2.75);
  EXPECT_EQ(seen[7].integer(), 8);
  EXPECT_EQ(seen[8].integer(), 9);
  seen.clear();
}

TEST_F(CallShapesTest, HandlersAnswerEveryKind) {
  ObjectRef object = host().newObject("CallShapesKZV");
  Value self(object);
  host().setEventHandler(object, "AskDouble", [](std::vector<Value>& args) { return Value(args[0].number() * 2); });
  host().setEventHandler(object, "AskBoolean", [](std::vector<Value>& args) { return Value(args[0].integer() > 0); });
  host().setEventHandler(object, "AskText", [&](std::vector<Value>& args) {
    return Value(host().string(std::to_string(args[0].integer())));
  });
  host().setEventHandler(object, "AskTwin", [&](std::vector<Value>&) { return host().call(self, "Twin"); });
  int32_t told = 0;
  host().setEventHandler(object, "Tell", [&](std::vector<Value>& args) {
    told = args[0].integer();
    return Value();
  });
  host().set(self, "Tag", int32_t{3});

  EXPECT_EQ(host().call(self, "RaiseAskDouble", {-1.25}).number(), -2.5);
  EXPECT_EQ(host().call(self, "RaiseAskBoolean", {int32_t{4}}).integer(), 1);
  EXPECT_EQ(host().call(self, "RaiseAskBoolean", {int32_t{-4}}).integer(), 0);
  EXPECT_EQ(host().call(self, "RaiseAskText", {int32_t{-31}}).text(), "-31");
  const Value twin = host().call(self, "RaiseAskTwin");
  ASSERT_TRUE(host().isA(twin.object(), "CallShapesKZV"));
  EXPECT_EQ(host().get(twin, "Tag").integer(), 4);
  host().call(self, "RaiseTell", {int32_t{12}});
  EXPECT_EQ(told, 12);

  // Without handlers the plug-in finds none to call.
  for (const char* event : {"AskDouble", "AskBoolean", "AskText", "AskTwin", "Tell"}) {
    host().setEventHandler(object, event, nullptr);
  }
  EXPECT_EQ(host().call(self, "RaiseAskDouble", {1.0}).number(), 0.0);
  EXPECT_EQ(host().call(self, "RaiseAskBoolean", {int32_t{4}}).integer(), -1);
  EXPECT_TRUE(host().call(self, "RaiseAskText", {int32_t{1}}).isNil());
  EXPECT_TRUE(host().call(self, "RaiseAskTwin").isNil());
}

}  // namespace
