#include "test_support.h"

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

void writeFile(const std::string& path, const std::string& content) {
  std::ofstream(path, std::ios::binary) << content;
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void makeFolder(const std::string& path) { ASSERT_EQ(mkdir(path.c_str(), 0755), 0) << path; }

namespace {

void setOrUnset(const std::string& name, const char* value) {
  if (value != nullptr) {
    setenv(name.c_str(), value, 1);
  } else {
    unsetenv(name.c_str());
  }
}

}  // namespace

Environment::~Environment() {
  for (auto saved = saved_.rbegin(); saved != saved_.rend(); ++saved) {
    setOrUnset(saved->first, saved->second ? saved->second->c_str() : nullptr);
  }
}

void Environment::set(const std::string& name, const char* value) {
  const char* old = std::getenv(name.c_str());
  saved_.emplace_back(name, old != nullptr ? std::optional<std::string>(old) : std::nullopt);
  setOrUnset(name, value);
}

void Win32Test::SetUp() {
  win32test::reset();
  blocksBefore_ = win32test::liveGlobalBlocks();
  handlesBefore_ = win32test::openHandles();
}

void Win32Test::TearDown() {
  EXPECT_EQ(win32test::liveGlobalBlocks(), blocksBefore_) << "memory blocks leaked";
  EXPECT_EQ(win32test::openHandles(), handlesBefore_) << "handles leaked";
  win32test::reset();
}
