// Fixtures for the Win32 conformance tests: a fresh substitute state, a temporary folder,
// and a check that a test leaves no memory block or handle behind.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <windows.h>
#include <win32_test_control.h>

// A folder under the system temporary folder, removed with its content.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& path() const { return path_; }
  // The native path of an entry in the folder.
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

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

  TempFolder temp;

 private:
  std::size_t blocksBefore_ = 0;
  std::size_t handlesBefore_ = 0;
};
