// Handle addresses, reference counts on each host version, and the callback addresses.
#include <string>

#include "main_utilities_test.h"

namespace kzvmain {
namespace {

using BookkeepingTest = MainUtilitiesTest;

int32_t AddressOf(const void* handle) { return static_cast<int32_t>(reinterpret_cast<uintptr_t>(handle)); }

TEST_F(BookkeepingTest, AddressesAreTheHandles) {
  ObjectRef object = host().newObject("StyleDataKZV");
  Value s = Text("abc");
  EXPECT_EQ(Global("GetObjectMemoryAddressKZV", {object}).integer(), AddressOf(object.get()));
  EXPECT_EQ(host().call(object, "MemoryAddressKZV").integer(), AddressOf(object.get()));
  EXPECT_EQ(Global("GetStringMemoryAddressKZV", {s}).integer(), AddressOf(s.stringRef().get()));
  EXPECT_EQ(Global("GetObjectMemoryAddressKZV", {Value::nil()}).integer(), 0);
  EXPECT_EQ(Global("GetStringMemoryAddressKZV", {Value::nil()}).integer(), 0);
}

TEST_F(BookkeepingTest, ReferenceCountsOnEveryHostVersion) {
  // The answer leaves out the reference the host holds on an argument for the length of
  // the call; a receiver is not held so.
  auto countOf = [&](const char* method, Value held, int extra) {
    std::vector<Value> args;
    args.push_back(std::move(held));
    std::vector<Value> more(static_cast<size_t>(extra), args[0]);
    return host().callGlobal(method, args).integer();
  };
  auto receiverCount = [&](Value held, int extra) {
    std::vector<Value> more(static_cast<size_t>(extra), held);
    return host().call(held, "ReferenceCountKZV").integer();
  };
  for (double version : {4.5, 5.0, 5.3, 5.4, 5.9}) {
    Restart(version);
    for (int extra : {0, 1, 2}) {
      // A length unlike any count, to tell a string's length word from its count.
      EXPECT_EQ(countOf("GetStringLockCountKZV", Text("seven!!"), extra), 1 + extra) << version;
      EXPECT_EQ(countOf("GetObjectLockCountKZV", Value(host().newObject("StyleDataKZV")), extra), 1 + extra)
          << version;
      EXPECT_EQ(receiverCount(Value(host().newObject("StyleDataKZV")), extra), extra) << version;
    }
    EXPECT_EQ(Global("GetStringLockCountKZV", {Value::nil()}).integer(), 0);
    EXPECT_EQ(Global("GetObjectLockCountKZV", {Value::nil()}).integer(), 0);
  }
}

TEST_F(BookkeepingTest, CallbackAddresses) {
  using Callback = int32_t (*)(int32_t, int32_t, int32_t);
  const int32_t err = Global("ReturnErrPtrKZV").integer();
  const int32_t out = Global("ReturnOutPtrKZV").integer();
  const int32_t in = Global("ReturnInPtrKZV").integer();
  ASSERT_NE(err, 0);
  ASSERT_NE(out, 0);
  ASSERT_NE(in, 0);
  EXPECT_NE(err, out);
  EXPECT_EQ(Global("ReturnErrPtrKZV").integer(), err);
  EXPECT_EQ(reinterpret_cast<Callback>(err)(7, 8, 42), 42);
  EXPECT_EQ(reinterpret_cast<Callback>(out)(7, 8, 43), 43);
  EXPECT_EQ(reinterpret_cast<Callback>(in)(7, 8, 44), 0);
}

}  // namespace
}  // namespace kzvmain
