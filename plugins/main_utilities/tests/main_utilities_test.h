// KZVMainPlugin loaded in a fresh host, reached as a program reaches it: by declared names.
#pragma once

#include <plugin_test.h>

#include <stdlib.h>
#include <time.h>

#include <optional>
#include <string>
#include <vector>

namespace kzvmain {

using rbhost::ObjectRef;
using rbhost::StringRef;
using rbhost::Value;

class MainUtilitiesTest : public rbhost::testing::PluginTest {
 protected:
  explicit MainUtilitiesTest(double version = 5.9) : PluginTest("KZVMainPlugin", version) {}

  Value Global(const char* name, std::vector<Value> args = {}) { return host().callGlobal(name, args); }
  Value Text(const std::string& bytes, uint32_t encoding = kREALEncodingUTF8) {
    return Value(host().string(bytes, encoding));
  }
  // A memoryblock holding `bytes`.
  ObjectRef Block(const std::string& bytes) {
    ObjectRef block = host().memoryBlock(static_cast<int32_t>(bytes.size()));
    bytes.copy(reinterpret_cast<char*>(host().memoryBlockBytes(block)), bytes.size());
    return block;
  }
  std::string BlockBytes(const Value& block) {
    const ObjectRef& ref = block.object();
    return std::string(reinterpret_cast<const char*>(host().memoryBlockBytes(ref)),
                       static_cast<size_t>(host().memoryBlockSize(ref)));
  }
  uint32_t EncodingOf(const Value& s) { return host().stringEncoding(s.stringRef()); }
};

// How far a volume's free space may move while a test reads it, as others on the machine
// write and delete.
constexpr double kFreeSpaceDrift = 64.0 * 1024 * 1024;

// The process's time zone (TZ) as a test sets it, put back when the test ends.
class ZoneOfTest {
 public:
  ZoneOfTest() {
    if (const char* zone = getenv("TZ")) saved_ = zone;
  }
  ~ZoneOfTest() {
    if (saved_) {
      setenv("TZ", saved_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }
  ZoneOfTest(const ZoneOfTest&) = delete;
  ZoneOfTest& operator=(const ZoneOfTest&) = delete;

  void set(const char* zone) { setenv("TZ", zone, 1); }

 private:
  std::optional<std::string> saved_;
};

}  // namespace kzvmain
