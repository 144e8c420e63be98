// A plug-in exports REALPluginMain and nothing else.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// Runs nm through the shell and collects one name per output line. If the pipe cannot be opened
// the list stays empty, which the test below reports as a mismatch.
std::vector<std::string> DefinedDynamicSymbols(const std::string& library) {
  std::string command = "nm -D --defined-only --format=just-symbols '" + library + "'";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  std::vector<std::string> symbols;
  char line[512];
  while (pipe && fgets(line, sizeof line, pipe.get()) != nullptr) {
    std::string symbol(line);
    while (!symbol.empty() && (symbol.back() == '\n' || symbol.back() == ' ')) symbol.pop_back();
    if (!symbol.empty()) symbols.push_back(symbol);
  }
  return symbols;
}

TEST(Exports, EveryPluginExportsOnlyREALPluginMain) {
  int checked = 0;
  for (const char* variable : {"KZV_PLUGIN_DIR", "KZV_TEST_PLUGIN_DIR"}) {
    const char* dir = std::getenv(variable);
    ASSERT_NE(dir, nullptr) << variable;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
      if (entry.path().extension() != ".so") continue;
      EXPECT_EQ(DefinedDynamicSymbols(entry.path().string()), std::vector<std::string>{"REALPluginMain"})
          << entry.path();
      ++checked;
    }
  }
  EXPECT_GE(checked, 2);
}

}  // namespace
