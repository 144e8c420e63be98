// What KZVRectPlugin registers: the four value classes, the window-part rectangles (which
// Windows does not have: nil) and the global methods that make points and rectangles.
// Integer arithmetic wraps at 32 bits; double arithmetic is IEEE double.
#include <rb/records.h>

#include <type_traits>

#include "geometry.h"

namespace {

// Addition for both field types. The geometry methods go through Plus and Minus, so integers and
// doubles share one set of templates.
template <typename T>
T Plus(T a, T b) {
  // Decided at compile time, so doubles never pass through the 32-bit conversion.
  if constexpr (std::is_integral_v<T>) {
    // Signed overflow is undefined in C++, so the sum is formed unsigned and converted back:
    // 2147483647 + 1 gives -2147483648.
    return static_cast<T>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
  } else {
    return a + b;
  }
}

template <typename T>
T Minus(T a, T b) {
  if constexpr (std::is_integral_v<T>) {
    // Wraps the same way downwards: -2147483648 - 1 gives 2147483647.
    return static_cast<T>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
  } else {
    return a - b;
  }
}

// Declared without a body, so anything but a pointer to a data member fails to compile.
template <typename Member>
struct MemberOf;
// Splits a member pointer into its two halves: for &DoublePointFields::x, Class is
// DoublePointFields and Type is the type of x. The accessors below can thus be named by the member
// alone.
template <typename Fields, typename T>
struct MemberOf<T Fields::*> {
  using Class = Fields;
  using Type = T;
};

template <auto Member>
using FieldsType = typename MemberOf<decltype(Member)>::Class;
template <auto Member>
using ValueType = typename MemberOf<decltype(Member)>::Type;

// A field read and written through accessors.
template <auto Member>
ValueType<Member> GetField(REALobject object, int32_t) {
  // FieldsOf gives the instance's data as the struct that owns Member. The unnamed int32_t belongs
  // to the accessor signature and is not used.
  return FieldsOf<FieldsType<Member>>(object)->*Member;
}

template <auto Member>
void SetField(REALobject object, int32_t, ValueType<Member> value) {
  FieldsOf<FieldsType<Member>>(object)->*Member = value;
}

// Width and Height: the distance from the Low edge to the High edge; setting it moves the
// High edge only.
template <auto Low, auto High>
ValueType<Low> GetExtent(REALobject object, int32_t) {
  const auto* fields = FieldsOf<FieldsType<Low>>(object);
  // Not forced to be positive: left 10 and right 4 give a width of -6.
  return Minus(fields->*High, fields->*Low);
}

// Low must be the left or top edge and High its opposite, in the same order as for GetExtent.
template <auto Low, auto High>
void SetExtent(REALobject object, int32_t, ValueType<Low> value) {
  auto* fields = FieldsOf<FieldsType<Low>>(object);
  // With left 10, a width of 20 puts right at 30. Integers read back as set even when the edge
  // wraps: left 2147483640 and width 10 give right -2147483646, and the difference wraps back to
  // 10. Doubles may round: left 1e16 and width 1 read back as 0.
  fields->*High = Plus(fields->*Low, value);
}

// T is taken from the type of x, so a method table names only the struct and gets integer or
// double parameters to match.
template <typename Point, typename T = decltype(Point::x)>
void MovePoint(REALobject object, T deltaX, T deltaY) {
  Point* point = FieldsOf<Point>(object);
  point->x = Plus(point->x, deltaX);
  point->y = Plus(point->y, deltaY);
}

// Both edges of an axis move by the same amount, so an integer rectangle keeps its width and
// height even when an edge wraps. A double one may change slightly through rounding.
template <typename Rect, typename T = decltype(Rect::left)>
void MoveRect(REALobject object, T deltaX, T deltaY) {
  Rect* rect = FieldsOf<Rect>(object);
  rect->left = Plus(rect->left, deltaX);
  rect->right = Plus(rect->right, deltaX);
  rect->top = Plus(rect->top, deltaY);
  rect->bottom = Plus(rect->bottom, deltaY);
}

// Makes an instance of the class whose record belongs to Point, fills its fields and hands it to
// the caller.
template <typename Point, typename T = decltype(Point::x)>
REALobject MakePoint(T x, T y) {
  // The instance is asked for by class name, so PluginEntry must have registered the class. The
  // record is defined further down, which does no harm because its name is read only when a
  // program calls this.
  REALobject object = PluginNewInstance(Point::definition.name);
  // Without an instance there are no fields to fill; the program gets nil.
  if (object == nullptr) return nullptr;
  *FieldsOf<Point>(object) = {x, y};
  return object;
}

// Takes a corner and a size but stores four edges: left 10, top 20, width 30, height 40 gives
// right 40 and bottom 60. A negative size is kept as it is, with right less than left.
template <typename Rect, typename T = decltype(Rect::left)>
REALobject MakeRect(T left, T top, T width, T height) {
  REALobject object = PluginNewInstance(Rect::definition.name);
  if (object == nullptr) return nullptr;
  Rect* rect = FieldsOf<Rect>(object);
  rect->left = left;
  rect->top = top;
  rect->right = Plus(left, width);
  rect->bottom = Plus(top, height);
  return object;
}

// Builds getter and setter from one member, so the two cannot end up on different fields.
template <auto Member>
REALproperty Accessed(const char* name, const char* type) {
  return AccessorProperty(name, type, GetField<Member>, SetField<Member>);
}

// A property without storage of its own, computed from two edges. Swapping Low and High would turn
// the sign of the value and make the setter move the wrong edge.
template <auto Low, auto High>
REALproperty Extent(const char* name, const char* type) {
  return AccessorProperty(name, type, GetExtent<Low, High>, SetExtent<Low, High>);
}

// The host reads and writes the field at this offset itself, with no function of the plug-in in
// between. It fits fields that are plain integers; there is no place here for a check on a new
// value.
REALproperty Stored(const char* name, uint32_t offset) {
  return DirectProperty(name, "Integer", offset, Write::Direct);
}

REALproperty gIntegerPointProperties[] = {
    Stored("X", offsetof(IntegerPointFields, x)),
    Stored("Y", offsetof(IntegerPointFields, y)),
};

REALproperty gDoublePointProperties[] = {
    Accessed<&DoublePointFields::x>("X", "Double"),
    Accessed<&DoublePointFields::y>("Y", "Double"),
};

// Setting Left or Top directly leaves the opposite edge where it is, so Width or Height changes
// with it; Move is the way to shift a rectangle whole.
REALproperty gIntegerRectProperties[] = {
    Stored("Top", offsetof(IntegerRectFields, top)),
    Stored("Bottom", offsetof(IntegerRectFields, bottom)),
    Stored("Left", offsetof(IntegerRectFields, left)),
    Stored("Right", offsetof(IntegerRectFields, right)),
    Extent<&IntegerRectFields::left, &IntegerRectFields::right>("Width", "Integer"),
    Extent<&IntegerRectFields::top, &IntegerRectFields::bottom>("Height", "Integer"),
};

// The same six properties as the integer rectangle, but the edges go through accessors as well.
REALproperty gDoubleRectProperties[] = {
    Accessed<&DoubleRectFields::top>("Top", "Double"),
    Accessed<&DoubleRectFields::bottom>("Bottom", "Double"),
    Accessed<&DoubleRectFields::left>("Left", "Double"),
    Accessed<&DoubleRectFields::right>("Right", "Double"),
    Extent<&DoubleRectFields::left, &DoubleRectFields::right>("Width", "Double"),
    Extent<&DoubleRectFields::top, &DoubleRectFields::bottom>("Height", "Double"),
};

// Does nothing and frees nothing: an object can still be used after Close.
const auto Close = Fixed<void, REALobject>;

REALmethodDefinition gIntegerPointMethods[] = {
    Method(MovePoint<IntegerPointFields>, "Move(deltax as integer, deltay as integer)"),
    Method(Close, "Close"),
};

REALmethodDefinition gDoublePointMethods[] = {
    Method(MovePoint<DoublePointFields>, "Move(deltax as double, deltay as double)"),
    Method(Close, "Close"),
};

REALmethodDefinition gIntegerRectMethods[] = {
    Method(MoveRect<IntegerRectFields>, "Move(deltax as integer, deltay as integer)"),
    Method(Close, "Close"),
};

REALmethodDefinition gDoubleRectMethods[] = {
    Method(MoveRect<DoubleRectFields>, "Move(deltax as Double, deltay as Double)"),
    Method(Close, "Close"),
};

// The parts of a window: Windows has none of them.
const auto NoRect = Fixed<REALobject, REALwindow>;

// The methods take the window and answer nil without looking at it, so a program has to test for
// nil before using a part's rectangle.
REALmethodDefinition gWindowMethods[] = {
    Method(NoRect, "WindowTitleBarRectKZV as IntegerRectKZV"),
    Method(NoRect, "WindowTitleTextRectKZV as IntegerRectKZV"),
    Method(NoRect, "WindowCloseBoxRectKZV as IntegerRectKZV"),
    Method(NoRect, "WindowZoomBoxRectKZV as IntegerRectKZV"),
    Method(NoRect, "WindowDragRectKZV as IntegerRectKZV"),
    Method(NoRect, "WindowGrowRectKZV as IntegerRectKZV"),
    Method(NoRect, "WindowCollapseBoxRectKZV as IntegerRectKZV"),
    Method(NoRect, "WindowTitleProxyIconRectKZV as IntegerRectKZV"),
    Method(NoRect, "WindowStructureRectKZV as IntegerRectKZV"),
    Method(NoRect, "WindowContentRectKZV as IntegerRectKZV"),
};

REALmethodDefinition gGlobalMethods[] = {
    Method(
        MakeRect<IntegerRectFields>,
        "MakeIntegerRectKZV(left as integer, top as integer, width as integer, height as integer) as IntegerRectKZV"),
    Method(MakePoint<IntegerPointFields>, "MakeIntegerPointKZV(x as integer, y as integer) as IntegerPointKZV"),
    Method(MakeRect<DoubleRectFields>,
           "MakeDoubleRectKZV(left as double, top as double, width as double, height as double) as DoubleRectKZV"),
    Method(MakePoint<DoublePointFields>, "MakeDoublePointKZV(x as double, y as double) as DoublePointKZV"),
    Method(Fixed<void>, "UseKZVRectPlugin"),
    Method(FixedAnswer<int32_t, -1, REALobject, REALobject, int32_t, int32_t>,
           "MacZoomRectKZV(fromRect as IntegerRectKZV, toRect as IntegerRectKZV, steps as integer, "
           "ZoomAcceleration as integer) as integer"),
    Method(Fixed<REALobject>, "GetAvailableWindowPositioningBoundsKZV as IntegerRectKZV"),
};

// Adds the window-part methods to the host's own window class.
REALclassDefinition gWindowExtension = ExtensionRecord("window", gWindowMethods);

}  // namespace

// These four records stand after the tables they point to, which are thus initialised first. The
// data size comes from sizeof, so a field added to a struct is covered without a change here.
REALclassDefinition DoublePointFields::definition =
    ClassRecord("DoublePointKZV", nullptr, sizeof(DoublePointFields), nullptr, nullptr,
                Tables(gDoublePointProperties, gDoublePointMethods));
REALclassDefinition DoubleRectFields::definition =
    ClassRecord("DoubleRectKZV", nullptr, sizeof(DoubleRectFields), nullptr, nullptr,
                Tables(gDoubleRectProperties, gDoubleRectMethods));
REALclassDefinition IntegerPointFields::definition =
    ClassRecord("IntegerPointKZV", nullptr, sizeof(IntegerPointFields), nullptr, nullptr,
                Tables(gIntegerPointProperties, gIntegerPointMethods));
REALclassDefinition IntegerRectFields::definition =
    ClassRecord("IntegerRectKZV", nullptr, sizeof(IntegerRectFields), nullptr, nullptr,
                Tables(gIntegerRectProperties, gIntegerRectMethods));

// MakePoint and MakeRect create instances by class name, so the four classes are registered before
// the global methods that lead to them. The records and tables are handed over by address and must
// stay global.
void PluginEntry() {
  RegisterClassDefinition(&DoublePointFields::definition);
  RegisterClassDefinition(&DoubleRectFields::definition);
  RegisterClassDefinition(&IntegerPointFields::definition);
  RegisterClassDefinition(&IntegerRectFields::definition);
  RegisterClassExtension(&gWindowExtension);
  RegisterMethods(gGlobalMethods);
}
