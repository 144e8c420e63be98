// MenuKZV, MenuBarKZV and the menu methods of PopupMenu and application: every getter
// answers its fixed value whatever was assigned or done before, and nothing is made.
#include <win32_test_windows.h>

#include <plugin_test.h>

#include <string>
#include <vector>

namespace {

using rbhost::ObjectRef;
using rbhost::Value;

// The tests reach the plugin through the host by method name, so they cover the registered
// declarations as well as the answers behind them.
class MenuTest : public rbhost::testing::PluginTest {
 protected:
  MenuTest() : PluginTest("KZVMenuPlugin") {}

  // A getter's answer, then the same after assigning `assigned` through its setter.
  struct Getter {
    const char* name;
    std::vector<Value> args;
    Value answer;
    // A default Value is nil in kind and marks a read-only row. NilObject and NilString are
    // different: they have a kind, Object or String, and hold an empty reference.
    Value assigned;  // nil: the getter has no setter
  };

  // Each row is called once, then assigned and called again with the same arguments. A value for
  // `assigned` must differ from `answer`, or a setter that did store it would go unnoticed.
  void ExpectFixed(const ObjectRef& object, const std::vector<Getter>& getters) {
    for (const Getter& g : getters) {
      std::vector<Value> args = g.args;
      ExpectSame(host().call(object, g.name, args), g.answer, g.name);
      // Rows such as Count and NewMenu stop here, as assigning to them would make the host throw.
      if (g.assigned.kind() == Value::Kind::Nothing) continue;
      host().set(object, g.name, args, g.assigned);
      ExpectSame(host().call(object, g.name, args), g.answer, std::string(g.name) + " after an assignment");
    }
  }

  // Nil objects and nil strings are checked by isNil, other kinds by their description. An
  // expected object or string is therefore always taken to be nil, and this helper cannot check
  // for a particular text.
  static void ExpectSame(const Value& got, const Value& expected, const std::string& what) {
    // A wrong kind ends only this helper, before the value is read as something it is not; the
    // loop in ExpectFixed goes on with the next row.
    ASSERT_EQ(got.kind(), expected.kind()) << what << ": " << got.describe();
    if (expected.kind() == Value::Kind::Object || expected.kind() == Value::Kind::String) {
      EXPECT_TRUE(got.isNil()) << what;
    } else {
      EXPECT_EQ(got.describe(), expected.describe()) << what;
    }
  }

  Value Text(const char* text) { return Value(host().string(text)); }
  static Value NilObject() { return Value(ObjectRef()); }
  static Value NilString() { return Value(rbhost::StringRef()); }
};

TEST_F(MenuTest, MenuGettersAreFixed) {
  ObjectRef menu = host().newObject("MenuKZV");
  const Value one(int32_t{1});
  // A real second menu is assigned to SubMenu and MenuTitleCFString, so their nil answer
  // afterwards shows that the object was dropped.
  const Value other = Value(host().newObject("MenuKZV"));
  std::vector<Getter> getters = {
      {"SubMenu", {one}, NilObject(), other},
      {"MenuTitleCFString", {}, NilObject(), other},
      {"MenuTitle", {}, NilString(), Text("File")},
      {"MenuIconHandle", {}, Value(int32_t{0}), Value(int32_t{7})},
      {"FontName", {one}, NilString(), Text("Arial")},
      {"Count", {}, Value(int32_t{0}), Value()},
      {"TextEncoding", {one}, Value(int32_t{0}), Value(int32_t{0x0600})},
      {"Mark", {one}, Value(int32_t{0}), Value(int32_t{18})},
      {"CommandID", {one}, Value(int32_t{0}), Value(int32_t{5})},
      {"IconResID", {one}, Value(int32_t{0}), Value(int32_t{128})},
      {"CommandKey", {one}, NilString(), Text("Q")},
      {"Text", {one}, NilString(), Text("Quit")},
      {"MenuFont", {}, NilString(), Text("Geneva")},
      {"MenuFontSize", {}, Value(int32_t{-1}), Value(int32_t{12})},
      {"Enabled", {one}, Value(false), Value(true)},
      {"IconEnabled", {one}, Value(false), Value(true)},
      {"NewMenu", {one, Text("File")}, Value(false), Value()},
  };
  // The seven style flags share one row shape: index 1, answer false, assigned true.
  for (const char* style : {"Bold", "Italic", "Underline", "Outline", "Shadow", "Condense", "Extend"}) {
    getters.push_back({style, {one}, Value(false), Value(true)});
  }
  ExpectFixed(menu, getters);

  // Items are not parsed and not kept.
  host().call(menu, "AppendItems", {Text("New;Open...;(-;Quit/Q")});
  // Each command that could add an item is called in turn, and Count is read only at the end, so
  // any one of them keeping an item would fail the test.
  host().call(menu, "InsertItems", {Text("Close"), one});
  host().call(menu, "AppendItem", {Text("Save")});
  host().call(menu, "InsertItem", {Text("Revert"), one});
  // A nil description must be accepted as quietly as a text.
  host().call(menu, "AppendItems", {NilString()});
  host().call(menu, "DeleteItem", {one});
  EXPECT_EQ(host().call(menu, "Count").integer(), 0);

  // Assigned only: no getter to call.
  for (const char* name : {"IconSelector", "IconRefHandle", "IconCGImageHandle", "IconCFStringHandle"}) {
    std::vector<Value> args{one};
    // IconSelector is declared as a string and the other three as integers, so the assigned value
    // has to change kind with the name.
    host().set(menu, name, args, std::string(name) == "IconSelector" ? Text("icon") : Value(int32_t{3}));
    // Reading must throw because AssignOnlyMethod registers no getter; an answer of 0 or nil would
    // be a failure.
    EXPECT_THROW(host().call(menu, name, {one}), rbhost::HostError) << name;
  }
  host().call(menu, "DisposeMenu");
  host().call(menu, "Close");
  // The menu object still answers after DisposeMenu and Close, which end nothing.
  EXPECT_EQ(host().call(menu, "Count").integer(), 0);
}

// Handle is the one thing MenuKZV really stores, in its instance data. It starts at 0 and must
// come back as 0x1234 after calls that would change a real menu.
TEST_F(MenuTest, HandleIsTheProgramsOwn) {
  ObjectRef menu = host().newObject("MenuKZV");
  EXPECT_EQ(host().get(menu, "Handle").integer(), 0);
  host().set(menu, "Handle", int32_t{0x1234});
  host().call(menu, "AppendItem", {Text("Item")});
  host().call(menu, "DisposeMenu");
  EXPECT_EQ(host().get(menu, "Handle").integer(), 0x1234);
  // Counts the menus the test system holds, to show that neither creating the object nor
  // AppendItem made one.
  EXPECT_EQ(win32test::liveMenus(), 0u) << "no system menu is made";
}

// The assigned values are the opposite of the answers, false for the rows that answer true and
// true for the one that answers false, so a stored assignment would show.
TEST_F(MenuTest, MenuBarGettersAreFixed) {
  ObjectRef bar = host().newObject("MenuBarKZV");
  const Value t(true);
  const Value f(false);
  std::vector<Getter> getters = {
      {"Item", {Value(int32_t{0})}, NilObject(), Value()},
      {"MenuBarVisible", {}, t, f},
      {"PreferencesMenuEnabled", {}, f, t},
      {"PreferencesMenuText", {}, NilString(), Text("Preferences...")},
      {"PreferencesMenuCommandKey", {}, NilString(), Text(",")},
      {"PreferencesMenuIconResID", {}, Value(int32_t{0}), Value(int32_t{130})},
      {"PreferencesMenuVisible", {}, t, f},
      {"PreferencesMenuSeparatorVisible", {}, t, f},
      {"QuitMenuSeparatorVisible", {}, t, f},
      {"QuitMenuText", {}, NilString(), Text("Exit")},
      {"QuitMenuCommandKey", {}, NilString(), Text("Q")},
      {"QuitMenuIconResID", {}, Value(int32_t{0}), Value(int32_t{131})},
      {"QuitMenuVisible", {}, t, f},
      {"HideMenuText", {}, NilString(), Text("Hide")},
      {"HideOthersMenuText", {}, NilString(), Text("Hide Others")},
      {"ShowAllMenuText", {}, NilString(), Text("Show All")},
  };
  ExpectFixed(bar, getters);
  host().call(bar, "CreateStandardWindowMenu");
  host().call(bar, "Close");
  // Read again after Close, since closing the bar must not alter its fixed answers either.
  EXPECT_TRUE(host().call(bar, "MenuBarVisible").boolean());
}

// The two extensions differ in one point: the PopupMenu method refuses an assignment, while the
// application property takes one and still answers nil.
TEST_F(MenuTest, PopupMenuAndApplicationHaveNoMenu) {
  ObjectRef popup = host().newObject("PopupMenu");
  ObjectRef application = host().newObject("Application");
  EXPECT_TRUE(host().get(popup, "MenuKZV").isNil());
  // The throw comes from the host, which finds no setter registered for this name.
  EXPECT_THROW(host().set(popup, "MenuKZV", Value(host().newObject("MenuKZV"))), rbhost::HostError) << "read-only";
  EXPECT_TRUE(host().get(application, "DockTileMenuKZV").isNil());
  host().set(application, "DockTileMenuKZV", Value(host().newObject("MenuKZV")));
  EXPECT_TRUE(host().get(application, "DockTileMenuKZV").isNil());
}

}  // namespace
