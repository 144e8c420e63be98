// StandardAlertKZV: the text, title and style of the message box Run shows, the button it
// reports, and what a failure leaves.
#include <windows.h>
#include <win32_test_windows.h>

#include <plugin_test.h>

#include <string>

namespace {

using rbhost::ObjectRef;
using rbhost::Value;

// Alerts are set up through host properties and run by name, so a wrong offset in the property
// table shows up here as a wrong text, style or result.
class StandardAlertTest : public rbhost::testing::PluginTest {
 protected:
  StandardAlertTest() : PluginTest("KZVMenuPlugin") {}

  ObjectRef NewAlert() { return host().newObject("StandardAlertKZV"); }
  // A null `text` assigns a nil string, which is a different case from an empty one: a nil
  // WindowsTitle makes Run pass a null caption.
  void SetText(const ObjectRef& alert, const char* property, const char* text) {
    host().set(alert, property, text != nullptr ? Value(host().string(text)) : Value(rbhost::StringRef()));
  }
  int32_t Int(const ObjectRef& alert, const char* property) { return host().get(alert, property).integer(); }

  // Runs the alert and answers the one box it shows.
  win32test::MessageBoxShown Run(const ObjectRef& alert) {
    // The list of boxes grows over a test, so the count before the call is what shows that this
    // Run added exactly one.
    const size_t before = win32test::messageBoxesShown().size();
    host().call(alert, "Run");
    const auto shown = win32test::messageBoxesShown();
    EXPECT_EQ(shown.size(), before + 1) << "one message box";
    // An empty record is returned when nothing was shown, so the caller's checks fail plainly
    // instead of reading the back of an empty vector.
    return shown.empty() ? win32test::MessageBoxShown{} : shown.back();
  }
};

TEST_F(StandardAlertTest, TextIsErrorLineBreakExplanation) {
  struct Case {
    const char* error;
    const char* explanation;
    const char* title;
    const char* text;
    const char* caption;
  };
  const Case cases[] = {
      {"Disk full", "Free some space and try again.", "Saving", "Disk full\r\nFree some space and try again.",
       "Saving"},
      {"Disk full", nullptr, nullptr, "Disk full\r\n", "Error"},  // no title: the system's own
      {nullptr, nullptr, nullptr, "\r\n", "Error"},
      {nullptr, "only the explanation", "T", "\r\nonly the explanation", "T"},
      {"caf\xC3\xA9", "\xE2\x82\xAC 5", nullptr, "caf\xC3\xA9\r\n\xE2\x82\xAC 5", "Error"},
  };
  for (const Case& c : cases) {
    ObjectRef alert = NewAlert();
    SetText(alert, "Error", c.error);
    SetText(alert, "Explanation", c.explanation);
    SetText(alert, "WindowsTitle", c.title);
    const win32test::MessageBoxShown box = Run(alert);
    EXPECT_EQ(box.text, c.text);
    EXPECT_EQ(box.caption, c.caption);
    EXPECT_EQ(box.owner, nullptr) << "no owner window";
  }
}

// The style is the sum of four independent choices, and a value outside its table adds nothing.
// For Type 7, WindowsButtons 3 and default button 2 that is 0 | MB_YESNO (0x4) | MB_DEFBUTTON2
// (0x100) = 0x104. Default buttons 0, 1 and 5 all leave the first button as the default.
TEST_F(StandardAlertTest, StyleFromTypeButtonsDefaultAndHelp) {
  struct Case {
    int32_t type, buttons, defaultButton;
    bool help;
    UINT style;
  };
  const Case cases[] = {
      {0, 0, 0, false, MB_ICONHAND | MB_OK},
      {1, 1, 1, false, MB_ICONEXCLAMATION | MB_OKCANCEL},
      {2, 2, 2, false, MB_ICONASTERISK | MB_RETRYCANCEL | MB_DEFBUTTON2},
      {7, 3, 2, false, 0x104},                                     // Yes and No, No the default, no icon
      {1, 3, 2, false, 0x104 | MB_ICONEXCLAMATION},
      {3, 4, 3, false, MB_YESNOCANCEL | MB_DEFBUTTON3},             // Type 3: no icon
      {-1, 5, 4, false, MB_ABORTRETRYIGNORE | MB_DEFBUTTON4},
      {7, 9, 1, false, MB_OK},                                      // WindowsButtons 9: only OK
      {7, -3, 5, false, MB_OK},
      {0, 0, 0, true, MB_ICONHAND | MB_HELP},
      {2, 4, 2, true, MB_ICONASTERISK | MB_YESNOCANCEL | MB_DEFBUTTON2 | MB_HELP},
  };
  for (const Case& c : cases) {
    ObjectRef alert = NewAlert();
    host().set(alert, "Type", c.type);
    host().set(alert, "WindowsButtons", c.buttons);
    host().set(alert, "WhichisDefaultButton", c.defaultButton);
    host().set(alert, "HelpButton", c.help);
    // A new alert is made for each row, so no property carries over from the row before.
    EXPECT_EQ(Run(alert).style, c.style) << "Type " << c.type << ", WindowsButtons " << c.buttons
                                         << ", WhichisDefaultButton " << c.defaultButton << ", HelpButton " << c.help;
  }
}

// ResultButton is the number of the button the system reports, not its position in the box. In the
// last row the third button of Abort, Retry, Ignore is the default, and the result is 5, IDIGNORE.
TEST_F(StandardAlertTest, ResultButtonIsTheButtonPressed) {
  struct Case {
    int32_t buttons, defaultButton;
    int pressed;  // 0: the box's default button
    int32_t result;
  };
  const Case cases[] = {
      {1, 1, IDCANCEL, 2},  // Cancel in an OK/Cancel box
      {1, 1, 0, 1},
      {3, 2, 0, 7},         // No, the default
      {3, 1, IDYES, 6},
      {5, 1, IDABORT, 3},
      {2, 1, IDRETRY, 4},
      {5, 3, 0, 5},
  };
  for (const Case& c : cases) {
    ObjectRef alert = NewAlert();
    // A new alert has 0 in both results, so ResultError 0 alone does not tell that Run was ever
    // called.
    EXPECT_EQ(Int(alert, "ResultButton"), 0);
    EXPECT_EQ(Int(alert, "ResultError"), 0);
    host().set(alert, "WindowsButtons", c.buttons);
    host().set(alert, "WhichisDefaultButton", c.defaultButton);
    // Must come before Run, since the box is answered within the call.
    win32test::answerMessageBoxes(c.pressed);
    Run(alert);
    EXPECT_EQ(Int(alert, "ResultButton"), c.result);
    EXPECT_EQ(Int(alert, "ResultError"), 0);
  }
}

TEST_F(StandardAlertTest, FailuresLeaveTheirResults) {
  ObjectRef alert = NewAlert();
  SetText(alert, "Error", "text");
  host().set(alert, "ResultButton", int32_t{6});

  // No buffer for the text: no box, ResultError -1.
  win32test::failCall("GlobalAlloc", 1);
  host().call(alert, "Run");
  EXPECT_TRUE(win32test::messageBoxesShown().empty());
  EXPECT_EQ(Int(alert, "ResultButton"), 0);
  EXPECT_EQ(Int(alert, "ResultError"), -1);

  // A box that could not be shown leaves its own result, 0.
  win32test::failCall("MessageBoxA", 1);
  host().call(alert, "Run");
  EXPECT_EQ(Int(alert, "ResultButton"), 0);
  EXPECT_EQ(Int(alert, "ResultError"), 0);

  Run(alert);
  EXPECT_EQ(Int(alert, "ResultButton"), IDOK);
}

// These properties are stored for the program but play no part in the style. Each is given a value
// other than its initial one, so any effect on the box would show.
TEST_F(StandardAlertTest, PropertiesWindowsHasNoUseForAreKept) {
  ObjectRef alert = NewAlert();
  for (const char* text : {"DefaultButtonCaption", "CancelButtonCaption", "OtherButtonCaption"}) {
    SetText(alert, text, text);
  }
  for (const char* flag : {"Moveable", "UseDefaultDefaultButtonCaption", "UseDefaultCancelButtonCaption",
                           "UseDefaultOtherButtonCaption"}) {
    host().set(alert, flag, true);
  }
  host().set(alert, "WhichisCancelButton", int32_t{2});
  host().set(alert, "Position", int32_t{3});
  const UINT style = Run(alert).style;
  // Type is still 0, which gives MB_ICONHAND; no other bit may appear.
  EXPECT_EQ(style, static_cast<UINT>(MB_ICONHAND)) << "they change nothing of the box";
  for (const char* text : {"DefaultButtonCaption", "CancelButtonCaption", "OtherButtonCaption"}) {
    EXPECT_EQ(host().get(alert, text).text(), text);
  }
  EXPECT_TRUE(host().get(alert, "Moveable").boolean());
  EXPECT_EQ(Int(alert, "WhichisCancelButton"), 2);
  EXPECT_EQ(Int(alert, "Position"), 3);
}

// Covers the list of string fields that Close walks: a field left out of it would keep its string
// alive and its property set.
TEST_F(StandardAlertTest, CloseReleasesTheStringsOnce) {
  ObjectRef alert = NewAlert();
  const char* const strings[] = {"Error", "Explanation", "DefaultButtonCaption", "CancelButtonCaption",
                                 "OtherButtonCaption", "WindowsTitle"};
  for (const char* property : strings) SetText(alert, property, property);
  // The handles made in SetText are gone by now, so the six strings left are those the alert
  // itself holds.
  EXPECT_EQ(host().liveStrings(), 6u);
  host().call(alert, "Close");
  EXPECT_EQ(host().liveStrings(), 0u);
  for (const char* property : strings) EXPECT_TRUE(host().get(alert, property).isNil()) << property;
  // The fields are nil by now, so this second call must release nothing.
  host().call(alert, "Close");
  // A closed alert can be used again; this string is left for the destructor on purpose.
  SetText(alert, "Error", "again");
  // The destructor releases what is there when the last reference goes (TearDown checks).
}

// One Run of an OK/Cancel alert closed with Cancel, with each failure point in turn:
// without a failure the box shows and answers Cancel; a failure shows no box and leaves
// the declared failure (ResultButton 0; ResultError -1 when the text had no buffer, 0 when
// the box could not be shown).
TEST_F(StandardAlertTest, Sweep) {
  Sweep("Run", [](rbhost::Host& host, const rbhost::testing::SweepPoint& point) {
    rbhost::testing::SweepAnswer answer;
    ObjectRef alert = host.newObject("StandardAlertKZV");
    host.set(alert, "Error", Value(host.string("Error")));
    host.set(alert, "WindowsTitle", Value(host.string("Title")));
    host.set(alert, "WindowsButtons", int32_t{1});
    win32test::answerMessageBoxes(IDCANCEL);
    host.call(alert, "Run");
    host.call(alert, "Close");
    const int32_t button = host.get(alert, "ResultButton").integer();
    const int32_t error = host.get(alert, "ResultError").integer();
    const auto shown = win32test::messageBoxesShown();
    if (!point.hit()) {
      EXPECT_EQ(shown.size(), 1u) << "the box is shown";
    }
    answer.part("the boxes shown", shown.size(), 1u);
    answer.part("ResultButton", button, IDCANCEL);
    answer.part("ResultError", error, 0);
    if (!shown.empty()) {
      answer.part("the box's text", shown.back().text, "Error\r\n");
      answer.part("the box's caption", shown.back().caption, "Title");
      answer.part("the box's style", shown.back().style, static_cast<UINT>(MB_ICONHAND | MB_OKCANCEL));
      EXPECT_EQ(shown.back().text, "Error\r\n");
      EXPECT_EQ(shown.back().caption, "Title");
      EXPECT_EQ(shown.back().style, static_cast<UINT>(MB_ICONHAND | MB_OKCANCEL));
      EXPECT_EQ(button, IDCANCEL);
      EXPECT_EQ(error, 0);
    } else {
      // The one failable user32 call is the message box itself; every other point is the
      // text's buffer.
      EXPECT_EQ(button, 0);
      EXPECT_EQ(error, point.kindName() == "user32 call" ? 0 : -1);
    }
    return answer;
  });
}

}  // namespace
