// examples/lookup.rbs run as plugin-host runs it, for a name whose address has no name to
// go back to: the reverse look-up fails, as the resolver's does for such an address.
#include <win32_test_control.h>
#include <winsock.h>

#include <plugin_test.h>
#include <runner.h>

#include <sstream>

namespace lookup {
namespace {

TEST(LookupExample, AnAddressWithoutANameIsReportedAsSuch) {
  win32test::reset();
  win32test::failCall("gethostbyaddr", 1, WSAHOST_NOT_FOUND);
  rbscript::RunOptions options;
  options.script = KZV_LOOKUP_EXAMPLE;
  options.plugins = {rbhost::testing::PluginPath("KZVLookupPlugin")};
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(rbscript::RunScript(options, out, err), 0);
  EXPECT_EQ(err.str(), "");
  EXPECT_NE(out.str().find("\nthe first address has no name\n"), std::string::npos) << out.str();
  win32test::reset();
}

}  // namespace
}  // namespace lookup
