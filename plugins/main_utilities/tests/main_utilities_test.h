// KZVMainPlugin loaded in a fresh host, reached as a program reaches it: by declared names.
#pragma once

#include <plugin_test.h>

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

}  // namespace kzvmain
