// The point and rectangle classes: the instance data of each, with its class record.
#pragma once

#include <rb/plugin.h>

#include <cstddef>

// These are the bytes that follow each object of the class, so field order and width are a layout
// rule, not a style choice.
struct IntegerPointFields {
  static REALclassDefinition definition;

  int32_t x;  // 0
  int32_t y;  // 4
};

struct DoublePointFields {
  static REALclassDefinition definition;

  double x;
  double y;
};

struct IntegerRectFields {
  static REALclassDefinition definition;

  // Edges are stored, not sizes: a rectangle made at left 10 with width 30 holds right 40.
  int32_t top;     // 0
  int32_t bottom;  // 4
  int32_t left;    // 8
  int32_t right;   // 12
};

struct DoubleRectFields {
  static REALclassDefinition definition;

  double top;
  double bottom;
  double left;
  double right;
};

static_assert(sizeof(IntegerPointFields) == 8 && sizeof(DoublePointFields) == 16, "point instance data");
static_assert(sizeof(IntegerRectFields) == 16 && sizeof(DoubleRectFields) == 32, "rectangle instance data");
static_assert(offsetof(IntegerRectFields, right) == 12, "Right is read by the host");

template <typename Fields>
Fields* FieldsOf(REALobject object) {
  // Type and class record come from the same Fields, so they cannot be mismatched.
  return ClassData<Fields>(object, Fields::definition);
}
