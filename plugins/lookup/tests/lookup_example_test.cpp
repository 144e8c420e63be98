// examples/lookup.rbs run as plugin-host runs it, on a Debian hosts file, for a name whose
// address has no name to go back to: the reverse look-up fails, as the resolver's does for
// such an address.
#include <win32_test_control.h>
#include <winsock.h>

#include <runner.h>

#include <sstream>

#include "lookup_test.h"

namespace lookup {
namespace {

TEST(LookupExample, AnAddressWithoutANameIsReportedAsSuch) {
  win32test::reset();
  const DebianHostsFile hosts;
  hosts.use();
  win32test::failCall("gethostbyaddr", 1, WSAHOST_NOT_FOUND);
  rbscript::RunOptions options;
  options.script = KZV_LOOKUP_EXAMPLE;
  options.plugins = {rbhost::testing::PluginPath("KZVLookupPlugin")};
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(rbscript::RunScript(options, out, err), 0);
  EXPECT_EQ(err.str(), "");
  EXPECT_EQ(out.str(),
            "localhost: Name localhost, AddressType 2, 0 aliases, 1 addresses\n"
            "  address 0: 127.0.0.1 (4 bytes)\n"
            "the first address has no name\n"
            "after Close: Name \"\", AddressesCount 0\n"
            "LookupHostbyAddressKZV(\"ab\") is Nil:\tTrue\n");
  win32test::reset();
}

}  // namespace
}  // namespace lookup
