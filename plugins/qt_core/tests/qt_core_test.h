// Fixture of KZVQTCorePlugin's suites: the plug-in beside KZVQuickTimePlugin, which opens
// the movies a program works on, on the virtual clock, and nothing of QuickTime left alive.
#pragma once

#include <qt_plugin_test.h>

namespace kzvqtcore {

using qtplugintest::VideoMovie;
using rbhost::ObjectRef;
using rbhost::Value;

class QTCoreTest : public qtplugintest::QTPluginTest {
 protected:
  explicit QTCoreTest(std::vector<std::string> companions = {})
      : QTPluginTest("KZVQTCorePlugin", std::move(companions)) {}
  void SetUp() override {
    QTPluginTest::SetUp();
    win32test::useVirtualClock(1000);
  }
  void TearDown() override {
    QTPluginTest::TearDown();
    win32test::useRealClock();
  }
};

}  // namespace kzvqtcore
