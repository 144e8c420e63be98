// Drives KZVResPlugin as a program does, through the substitute host by declared names,
// against the substitute's simulated display.
#pragma once

#include <windows.h>
#include <win32_display_test_control.h>
#include <win32_test_control.h>

#include <plugin_test.h>

#include <string>
#include <vector>

class DisplayTest : public rbhost::testing::PluginTest {
 protected:
  DisplayTest() : PluginTest("KZVResPlugin") {}

  void TearDown() override {
    EXPECT_EQ(win32test::openDeviceContexts(), 0u) << "device contexts left";
    EXPECT_EQ(win32test::cursorDisplayCount(), 0) << "the cursor is left hidden or shown";
    PluginTest::TearDown();
  }

  rbhost::ObjectRef Display(int32_t number = 0) { return host().callGlobal("GetDisplayKZV", {number}).object(); }

  int32_t Int(const rbhost::Value& object, const char* property) { return host().get(object, property).integer(); }

  // Width x height x depth @ Hz of a DisplayKZV or ResolutionKZV, for comparisons.
  win32test::DisplayMode ModeOf(const rbhost::Value& object) {
    return {static_cast<DWORD>(Int(object, "Width")), static_cast<DWORD>(Int(object, "Height")),
            static_cast<DWORD>(Int(object, "Depth")), static_cast<DWORD>(Int(object, "Hz"))};
  }

  rbhost::Value Call(const rbhost::Value& target, const char* method, std::vector<rbhost::Value> args = {}) {
    return host().call(target, method, std::move(args));
  }
};

// Readable failure messages for modes.
namespace win32test {
inline void PrintTo(const DisplayMode& mode, std::ostream* out) {
  *out << mode.width << " x " << mode.height << " x " << mode.bitsPerPixel << " @ " << mode.frequency;
}
}  // namespace win32test
