// What a walk of a folder counts, the plug-in's and the plain walk's alike.
#pragma once

#include <cstdint>

struct Totals {
  int64_t files = 0;
  int64_t folders = 0;
  int64_t hidden = 0;
  double bytes = 0;

  bool operator==(const Totals& other) const {
    return files == other.files && folders == other.folders && hidden == other.hidden && bytes == other.bytes;
  }
};
