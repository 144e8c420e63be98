// QTComponentInformationKZV: walks through QuickTime's components, all of them or those of
// one type, against their counts.
#include <algorithm>

#include "quicktime_plugin_test.h"

namespace kzvqt {
namespace {

using ComponentInformationTest = QuickTimePluginTest;

struct Current {
  std::string name, info, type, subType, manufacturer;
  int32_t id;
};

class Walker {
 public:
  Walker(rbhost::Host& host, const Value& object) : host_(host), object_(object) {}
  Current now() {
    const auto text = [this](const char* property) { return host_.get(object_, property).text(); };
    return {text("Name"), text("Info"), text("Type"), text("SubType"), text("Manufacturer"),
            host_.get(object_, "ID").integer()};
  }
  bool allNil() {
    for (const char* property : {"Name", "Info", "Type", "SubType", "Manufacturer"}) {
      if (!host_.get(object_, property).isNil()) return false;
    }
    return true;
  }

 private:
  rbhost::Host& host_;
  Value object_;
};

TEST_F(ComponentInformationTest, AWalkOfOneTypeVisitsAsManyAsItsCount) {
  const Value components(host().newObject("QTComponentInformationKZV"));
  Walker walker(host(), components);
  EXPECT_EQ(host().get(components, "ID").integer(), 0);
  EXPECT_TRUE(walker.allNil());
  for (const char* type : {"dhlr", "play", "eat ", "grip", "mhlr"}) {
    SCOPED_TRACE(type);
    const int32_t count = Call(components, "CountComponentsOfType", {Text(type)}).integer();
    EXPECT_GT(count, 0);
    std::vector<Current> seen;
    while (Call(components, "NextComponentOfType", {Text(type)}).boolean()) {
      seen.push_back(walker.now());
      ASSERT_LE(seen.size(), 1000u);
    }
    EXPECT_EQ(static_cast<int32_t>(seen.size()), count);
    for (const Current& c : seen) {
      EXPECT_EQ(c.type, type);
      EXPECT_EQ(c.manufacturer, "appl");
      EXPECT_EQ(c.subType.size(), 4u);
      EXPECT_FALSE(c.name.empty());
      EXPECT_FALSE(c.info.empty());
      EXPECT_NE(c.id, 0);
    }
    EXPECT_TRUE(walker.allNil()) << "the walk ran out";
    EXPECT_EQ(host().get(components, "ID").integer(), 0);
  }
  ASSERT_TRUE(Call(components, "NextComponentOfType", {Text("play")}).boolean()) << "and starts over";
  EXPECT_EQ(walker.now().name, "Standard Movie Controller");
  EXPECT_EQ(walker.now().subType, "std ");
}

TEST_F(ComponentInformationTest, AWalkOfEveryComponentAndAMixedOne) {
  const Value components(host().newObject("QTComponentInformationKZV"));
  Walker walker(host(), components);
  const int32_t count = Call(components, "CountComponents").integer();
  int32_t seen = 0;
  std::vector<int32_t> ids;
  while (Call(components, "NextComponent").boolean()) {
    ids.push_back(walker.now().id);
    ASSERT_LE(++seen, 1000);
  }
  EXPECT_EQ(seen, count);
  int32_t ofTypes = 0;
  for (const char* type : {"dhlr", "play", "eat ", "grip", "mhlr"}) {
    ofTypes += Call(components, "CountComponentsOfType", {Text(type)}).integer();
  }
  EXPECT_LE(ofTypes, count);

  // A move of one kind continues from where the other left the walk.
  ASSERT_TRUE(Call(components, "NextComponent").boolean());
  ASSERT_TRUE(Call(components, "NextComponentOfType", {Text("play")}).boolean());
  EXPECT_EQ(walker.now().type, "play");
  const auto controller = std::find(ids.begin(), ids.end(), walker.now().id);
  ASSERT_NE(controller, ids.end());
  ASSERT_NE(controller + 1, ids.end()) << "the controller is not the last component";
  ASSERT_TRUE(Call(components, "NextComponent").boolean());
  EXPECT_EQ(walker.now().id, *(controller + 1));
}

TEST_F(ComponentInformationTest, ANilTypeIsFourSpacesAndCloseKeepsThePlace) {
  const Value components(host().newObject("QTComponentInformationKZV"));
  Walker walker(host(), components);
  EXPECT_EQ(Call(components, "CountComponentsOfType", {Value()}).integer(), 0);
  EXPECT_FALSE(Call(components, "NextComponentOfType", {Value()}).boolean());
  EXPECT_EQ(Call(components, "CountComponentsOfType", {Text("    ")}).integer(), 0);

  ASSERT_TRUE(Call(components, "NextComponentOfType", {Text("dhlr")}).boolean());
  const Current first = walker.now();
  Call(components, "Close");
  EXPECT_TRUE(walker.allNil());
  EXPECT_EQ(host().get(components, "ID").integer(), first.id) << "Close keeps the place";
  Call(components, "Close");
  ASSERT_TRUE(Call(components, "NextComponentOfType", {Text("dhlr")}).boolean());
  EXPECT_NE(walker.now().id, first.id);
  EXPECT_NE(walker.now().subType, first.subType) << "the walk went on after it";
}

TEST_F(ComponentInformationTest, TheSoundSystemIsAskedOnceAtConstruction) {
  const unsigned before = qttest::callsOf("SndManagerStatus");
  const Value components(host().newObject("QTComponentInformationKZV"));
  EXPECT_EQ(qttest::callsOf("SndManagerStatus"), before + 1);
  Call(components, "CountComponents");
  Call(components, "NextComponent");
  EXPECT_EQ(qttest::callsOf("SndManagerStatus"), before + 1);
}

TEST_F(ComponentInformationTest, BeforeQuickTimeIsReadyNothingMoves) {
  Restart(5.9, [](rbhost::Host& host) { host.removeEntry("REALenterMovies"); });
  const unsigned before = qttest::callsOf("SndManagerStatus") + qttest::callsOf("FindNextComponent");
  const Value components(host().newObject("QTComponentInformationKZV"));
  EXPECT_FALSE(Call(components, "NextComponent").boolean());
  EXPECT_FALSE(Call(components, "NextComponentOfType", {Text("dhlr")}).boolean());
  EXPECT_EQ(Call(components, "CountComponents").integer(), 0);
  EXPECT_EQ(Call(components, "CountComponentsOfType", {Text("dhlr")}).integer(), 0);
  EXPECT_EQ(host().get(components, "ID").integer(), 0);
  EXPECT_EQ(qttest::callsOf("SndManagerStatus") + qttest::callsOf("FindNextComponent"), before);
}

TEST_F(ComponentInformationTest, AFailedInformationQueryLeavesThePropertiesNil) {
  const Value components(host().newObject("QTComponentInformationKZV"));
  qttest::failCall("GetComponentInfo", 1);
  EXPECT_FALSE(Call(components, "NextComponent").boolean());
  Walker walker(host(), components);
  EXPECT_TRUE(walker.allNil());
  EXPECT_NE(host().get(components, "ID").integer(), 0) << "the place moved on";
  ASSERT_TRUE(Call(components, "NextComponent").boolean());
  EXPECT_FALSE(walker.allNil());
}

}  // namespace
}  // namespace kzvqt
