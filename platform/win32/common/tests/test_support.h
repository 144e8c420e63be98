// What the substitute's own tests stand on: a fresh substitute state, a temporary folder
// tree, and a check that a test leaves no memory block or handle behind.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <windows.h>
#include <win32_test_control.h>

#include <kzv/temp_tree.h>

void writeFile(const std::string& path, const std::string& content);
std::string readFile(const std::string& path);
void makeFolder(const std::string& path);

// Sets environment variables for one test and puts the old values back afterwards, the
// last one set first, so that a variable set twice gets its first value back.
class Environment {
 public:
  Environment() = default;
  Environment(const Environment&) = delete;
  Environment& operator=(const Environment&) = delete;
  ~Environment();
  void set(const std::string& name, const char* value);  // null unsets it

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

class Win32Test : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  kzv::TempTree temp;

 private:
  std::size_t blocksBefore_ = 0;
  std::size_t handlesBefore_ = 0;
};
