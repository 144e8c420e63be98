// The point and rectangle classes, the global methods that make them and the window-part
// rectangles, driven by declared names through the substitute host.
#include <plugin_test.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using rbhost::ObjectRef;
using rbhost::Value;

class GeometryTest : public rbhost::testing::PluginTest {
 protected:
  // The name selects the plugin under test, and the declared names used below are looked up in
  // what it registers.
  GeometryTest() : PluginTest("KZVRectPlugin") {}

  Value Make(const char* method, std::vector<Value> args) { return host().callGlobal(method, std::move(args)); }
  // number() reads integer and double properties alike, so one set of expectations can serve both
  // kinds of class.
  double Number(const Value& object, const char* property) { return host().get(object, property).number(); }

  // Left, Top, Right, Bottom, Width, Height.
  std::vector<double> Edges(const Value& rect) {
    std::vector<double> edges;
    // The order here is the order of the expected vectors in the tests. Width and Height come last
    // because they are computed from the edges before them.
    for (const char* p : {"Left", "Top", "Right", "Bottom", "Width", "Height"}) edges.push_back(Number(rect, p));
    return edges;
  }
};

TEST_F(GeometryTest, MadeRectanglesKeepTheirEdgesAndComputeTheirSize) {
  const Value integer = Make("MakeIntegerRectKZV", {10, 20, 30, 40});
  // The makers take left, top, width and height, so Right is 10 + 30 = 40 and Bottom is 20 + 40 =
  // 60.
  EXPECT_EQ(Edges(integer), (std::vector<double>{10, 20, 40, 60, 30, 40}));
  EXPECT_EQ(host().get(integer, "Width").kind(), Value::Kind::Integer);
  const Value real = Make("MakeDoubleRectKZV", {0.5, 1.25, 2.0, -3.5});
  // A negative height is kept, not normalised: Bottom is 1.25 - 3.5 = -2.25, above Top. All these
  // values are exact in binary, so comparing them with == holds.
  EXPECT_EQ(Edges(real), (std::vector<double>{0.5, 1.25, 2.5, -2.25, 2.0, -3.5}));
  EXPECT_EQ(host().get(real, "Width").kind(), Value::Kind::Double);
}

TEST_F(GeometryTest, WidthAndHeightMoveOnlyTheFarEdge) {
  for (const char* maker : {"MakeIntegerRectKZV", "MakeDoubleRectKZV"}) {
    SCOPED_TRACE(maker);
    const bool integer = std::string(maker) == "MakeIntegerRectKZV";
    // Gives the number in the kind the class uses, so that the integer rectangle is handed an
    // integer and the double rectangle a double.
    auto number = [&](double v) { return integer ? Value(static_cast<int32_t>(v)) : Value(v); };
    const Value rect = integer ? Make(maker, {10, 20, 30, 40}) : Make(maker, {10.0, 20.0, 30.0, 40.0});
    host().set(rect, "Width", number(5));
    // Bottom becomes 20 - 7 = 13, while Top stays at 20.
    host().set(rect, "Height", number(-7));  // stored as given: Bottom above Top
    EXPECT_EQ(Edges(rect), (std::vector<double>{10, 20, 15, 13, 5, -7}));
    // Setting Left moves that edge alone. Right stays at 15, so Width now reads 15 - 12 = 3, where
    // a setter that moved the whole rectangle would leave it at 5.
    host().set(rect, "Left", number(12));
    EXPECT_EQ(Number(rect, "Width"), 3);
    EXPECT_EQ(Number(rect, "Right"), 15);
  }
}

TEST_F(GeometryTest, MoveShiftsEveryEdgeOrCoordinate) {
  const Value point = Make("MakeIntegerPointKZV", {1, 1});
  host().call(point, "Move", {3, -2});
  EXPECT_EQ(Number(point, "X"), 4);
  EXPECT_EQ(Number(point, "Y"), -1);

  const Value doublePoint = Make("MakeDoublePointKZV", {1.0, 1.0});
  host().call(doublePoint, "Move", {0.5, -2.0});
  EXPECT_EQ(Number(doublePoint, "X"), 1.5);
  EXPECT_EQ(Number(doublePoint, "Y"), -1.0);

  const Value rect = Make("MakeDoubleRectKZV", {10.0, 20.0, 30.0, 40.0});
  host().call(rect, "Move", {3.0, -2.0});
  // Left and Right both gain 3, and Top and Bottom both lose 2, so the size still reads 30 by 40.
  // Moving one edge of a pair would show up in Width or Height.
  EXPECT_EQ(Edges(rect), (std::vector<double>{13, 18, 43, 58, 30, 40}));
  const Value integerRect = Make("MakeIntegerRectKZV", {10, 20, 30, 40});
  host().call(integerRect, "Move", {3, -2});
  EXPECT_EQ(Edges(integerRect), (std::vector<double>{13, 18, 43, 58, 30, 40}));
  for (const Value& object : {point, doublePoint, rect, integerRect}) host().call(object, "Close");
  EXPECT_EQ(Number(integerRect, "Left"), 13);  // Close changes nothing
}

TEST_F(GeometryTest, IntegerArithmeticWrapsAt32Bits) {
  // Left is the largest 32-bit integer, so adding the width of 1 wraps Right to the smallest.
  // Width, the difference of the two, wraps back to 1.
  const Value rect = Make("MakeIntegerRectKZV", {INT32_MAX, 0, 1, 0});
  EXPECT_EQ(host().get(rect, "Right").integer(), INT32_MIN);
  EXPECT_EQ(host().get(rect, "Width").integer(), 1);
  // Move has to wrap in the same way: INT32_MAX + 1 gives INT32_MIN for Left.
  host().call(rect, "Move", {1, 0});
  EXPECT_EQ(host().get(rect, "Left").integer(), INT32_MIN);
}

TEST_F(GeometryTest, NewObjectsStartAtZero) {
  for (const char* cls : {"IntegerPointKZV", "DoublePointKZV"}) {
    // The object comes straight from the host and not from a maker, so nothing has written its
    // fields yet.
    const Value point(host().newObject(cls));
    EXPECT_EQ(Number(point, "X") + Number(point, "Y"), 0) << cls;
  }
  for (const char* cls : {"IntegerRectKZV", "DoubleRectKZV"}) {
    // Six zeros: the four edges and the two sizes computed from them.
    EXPECT_EQ(Edges(Value(host().newObject(cls))), std::vector<double>(6, 0.0)) << cls;
  }
}

TEST_F(GeometryTest, FixedAnswersOfWhatWindowsLacks) {
  const ObjectRef window = host().newObject("Window");
  for (const char* part : {"WindowTitleBarRectKZV", "WindowTitleTextRectKZV", "WindowCloseBoxRectKZV",
                           "WindowZoomBoxRectKZV", "WindowDragRectKZV", "WindowGrowRectKZV",
                           "WindowCollapseBoxRectKZV", "WindowTitleProxyIconRectKZV", "WindowStructureRectKZV",
                           "WindowContentRectKZV"}) {
    // Asked of a real Window object, each part still answers nil.
    EXPECT_TRUE(host().call(Value(window), part).isNil()) << part;
  }
  const Value from = Make("MakeIntegerRectKZV", {0, 0, 10, 10});
  // The answer is -1 for two valid rectangles and, on the next line, for nil ones: it does not
  // depend on the arguments, and nil must not be dereferenced on the way.
  EXPECT_EQ(host().callGlobal("MacZoomRectKZV", {from, from, 5, 1}).integer(), -1);
  EXPECT_EQ(host().callGlobal("MacZoomRectKZV", {Value::nil(), Value::nil(), 0, 0}).integer(), -1);
  EXPECT_TRUE(host().callGlobal("GetAvailableWindowPositioningBoundsKZV").isNil());
  EXPECT_TRUE(host().callGlobal("UseKZVRectPlugin").isNil());
}

TEST_F(GeometryTest, NoObjectMeansNil) {
  for (const auto& [maker, args] : std::vector<std::pair<const char*, std::vector<Value>>>{
           {"MakeIntegerRectKZV", {1, 2, 3, 4}},
           {"MakeIntegerPointKZV", {1, 2}},
           {"MakeDoubleRectKZV", {1.0, 2.0, 3.0, 4.0}},
           {"MakeDoublePointKZV", {1.0, 2.0}}}) {
    // Armed before each maker. When the host cannot create the instance, the maker has to answer
    // nil before it writes any edge or coordinate.
    host().failEntry("PluginNewInstance");
    EXPECT_TRUE(Make(maker, args).isNil()) << maker;
  }
}

// Each kind made, moved and resized with every failure point in turn. A making call that
// met the point may answer nil; any other answer is the object with all its values.
TEST_F(GeometryTest, MakingEachKindWithEveryFailurePoint) {
  struct Kind {
    const char* maker;
    std::vector<Value> arguments;
    std::vector<Value> move;
    std::vector<std::pair<const char*, double>> expected;  // after the move
  };
  Kind kinds[] = {
      {"MakeIntegerRectKZV", {10, 20, 30, 40}, {3, -2},
       {{"Left", 13}, {"Top", 18}, {"Right", 43}, {"Bottom", 58}, {"Width", 30}, {"Height", 40}}},
      {"MakeIntegerPointKZV", {1, 1}, {3, -2}, {{"X", 4}, {"Y", -1}}},
      {"MakeDoubleRectKZV", {0.5, 1.25, 2.0, -3.5}, {0.25, -0.25},
       {{"Left", 0.75}, {"Top", 1.0}, {"Right", 2.75}, {"Bottom", -2.5}, {"Width", 2.0}, {"Height", -3.5}}},
      {"MakeDoublePointKZV", {1.5, 2.5}, {-0.5, 0.5}, {{"X", 1.0}, {"Y", 3.0}}},
  };
  Sweep("points and rectangles", [&](rbhost::Host& host, const rbhost::testing::SweepPoint& point) {
    rbhost::testing::SweepAnswer answer;
    for (Kind& kind : kinds) {
      SCOPED_TRACE(kind.maker);
      const bool metBefore = point.hit();
      const Value made = host.callGlobal(kind.maker, kind.arguments);
      if (!answer.part(kind.maker, !made.isNil())) {
        EXPECT_TRUE(point.hit() && !metBefore) << "nil without a failure";
        continue;
      }
      host.call(made, "Move", kind.move);
      for (const auto& [property, value] : kind.expected) {
        const double got = host.get(made, property).number();
        EXPECT_EQ(got, value) << property;
        answer.part(std::string(kind.maker) + " " + property, got, value);
      }
      host.call(made, "Close");
    }
    return answer;
  });
}

}  // namespace
