// KZVIconPlugin: shell icons of folder items drawn into graphics or rendered into
// pictures; the icon and icon-family classes, registered in full, answer fixed values.
#pragma once

#include <rb/records.h>

// IconKZV's fields, every one read and written by the host directly.
struct IconFields {
  int32_t handle;     // 0
  RBBoolean valid;    // 4
  uint8_t pad1[3];
  int32_t lastError;  // 8
  RBBoolean release;  // 12
  uint8_t pad2[3];
};
static_assert(sizeof(IconFields) == 16 && offsetof(IconFields, lastError) == 8, "IconKZV fields");

struct IconFamilyFields {
  RBBoolean dither;   // 0
  uint8_t pad1[3];
  int32_t handle;     // 4
  RBBoolean valid;    // 8
  uint8_t pad2[3];
  int32_t lastError;  // 12
  RBBoolean release;  // 16
  uint8_t pad3[3];
};
static_assert(sizeof(IconFamilyFields) == 20 && offsetof(IconFamilyFields, lastError) == 12, "IconFamilyKZV fields");

// The widest icon drawn or rendered: the widest whose picture's bytes, width x width pixels of
// 4 bytes, a 32-bit size can count. Wider requests, like those of no width, give nothing.
constexpr int32_t kWidestIcon = 32767;
static_assert(uint64_t{kWidestIcon} * kWidestIcon * 4 <= UINT32_MAX &&
                  uint64_t{kWidestIcon + 1} * (kWidestIcon + 1) * 4 > UINT32_MAX,
              "the widest icon's bytes fit 32 bits");

// The folderitem methods that do real work.
REALpicture IconPicture(REALfolderItem item);
REALpicture IconPictureOfWidth(REALfolderItem item, int32_t width);
REALpicture IconMaskPicture(REALfolderItem item, int32_t width);
REALpicture IconImagePicture(REALfolderItem item, int32_t width);
void DrawShellIcon(REALfolderItem item, REALgraphics g, int32_t x, int32_t y);
void DrawWideShellIcon(REALfolderItem item, REALgraphics g, int32_t x, int32_t y, int32_t width);
void DrawStoredIcon(REALfolderItem item, REALgraphics g, int32_t x, int32_t y, int32_t width, int32_t index);
