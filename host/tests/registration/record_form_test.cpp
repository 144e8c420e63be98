// The form in which the host reads a plug-in's method records: the one the host
// version it told the plug-in implies, even when a test took the version entry away
// or made its call fail during start-up.
#include <plugin_test.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

using rbhost::Host;

// The method declarations of every class and extension the plug-in registered, and
// each global method on its own.
std::map<std::string, std::vector<std::string>> Declarations(const Host& host) {
  std::map<std::string, std::vector<std::string>> declarations;
  for (const rbhost::Registration& r : host.registry().plugins().front()->registrations) {
    const auto& methods = r.kind == rbhost::Registration::Kind::Class ? r.cls->methods : r.methods;
    const std::string key = r.cls != nullptr ? r.cls->name : "global " + methods.front().declaration.text;
    for (const rbhost::MethodInfo& m : methods) declarations[key].push_back(m.declaration.text);
  }
  return declarations;
}

class RecordFormTest : public rbhost::testing::PluginTest {
 protected:
  RecordFormTest() : PluginTest("KZVMainPlugin", 5.9) {}
};

TEST_F(RecordFormTest, VersionWithheldOrFailedOnAHostThatHasIt) {
  const auto expected = Declarations(host());
  const std::string listing = rbhost::Describe(*host().registry().plugins().front());
  struct Case {
    const char* what;
    std::function<void(Host&)> prepare;
  };
  const Case cases[] = {
      {"entry removed", [](Host& h) { h.removeEntry("REALGetRBVersion"); }},
      {"first call fails", [](Host& h) { h.failEntry("REALGetRBVersion"); }},
      {"every call fails", [](Host& h) { for (int n = 1; n <= 20; ++n) h.failEntry("REALGetRBVersion", n); }},
  };
  for (const Case& c : cases) {
    Restart(5.9, c.prepare);
    EXPECT_EQ(host().faults(), std::vector<std::string>()) << c.what;
    EXPECT_EQ(Declarations(host()), expected) << c.what;
    // The plug-in's records carry flags 0, the only value the older form cannot hold.
    EXPECT_EQ(rbhost::Describe(*host().registry().plugins().front()), listing) << c.what;
  }
}

TEST_F(RecordFormTest, EveryStartUpEntryCallFailedInTurn) {
  const auto expected = Declarations(host());
  for (int n = 1;; ++n) {
    Restart(5.9, [n](Host& h) { h.failAnyEntry(n); });
    const bool failed = host().anyEntryFailed();
    EXPECT_EQ(host().faults(), std::vector<std::string>()) << "entry call " << n;
    // A registration whose entry call failed is missing; every other is whole.
    for (const auto& [name, declarations] : Declarations(host())) {
      EXPECT_EQ(declarations, expected.at(name)) << name << ", entry call " << n;
    }
    if (!failed) break;
  }
}

}  // namespace
