// What libswscale draws into before its pixels are copied where they go: it may write past
// the last pixel of a row (its packed outputs go by blocks of pixels), so it is given rows
// of its own, aligned and padded as FFmpeg pads a frame's, and a row more.
#pragma once

extern "C" {
#include <libavutil/mem.h>
#include <libswscale/swscale.h>
}

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "library.h"

namespace qtimpl {

class PaddedRows {
 public:
  PaddedRows() = default;
  ~PaddedRows() { av_free(rows_); }
  PaddedRows(const PaddedRows&) = delete;
  PaddedRows& operator=(const PaddedRows&) = delete;

  // The source scaled by the context into `height` rows of `rowBytes` bytes at `target`,
  // `targetStride` apart.
  void scale(SwsContext* context, const uint8_t* const planes[], const int strides[], int sourceHeight,
             uint8_t* target, long targetStride, size_t rowBytes, int height) {
    reserve(rowBytes, height);
    uint8_t* into[4] = {rows_, nullptr, nullptr, nullptr};
    const int intoStrides[4] = {static_cast<int>(stride_), 0, 0, 0};
    sws_scale(context, planes, strides, 0, sourceHeight, into, intoStrides);
    for (int y = 0; y < height; ++y) {
      std::memcpy(target + static_cast<size_t>(y) * targetStride, rows_ + static_cast<size_t>(y) * stride_, rowBytes);
    }
  }

 private:
  static constexpr size_t kAlignment = 64;
  static constexpr size_t kPadding = 64;

  void reserve(size_t rowBytes, int height) {
    const size_t stride = (rowBytes + kPadding + kAlignment - 1) / kAlignment * kAlignment;
    const size_t bytes = stride * (static_cast<size_t>(height) + 1);
    stride_ = stride;
    if (bytes <= capacity_) return;
    av_freep(&rows_);
    capacity_ = 0;
    rows_ = static_cast<uint8_t*>(av_malloc(bytes));
    Check(rows_ != nullptr, memFullErr);
    capacity_ = bytes;
  }

  uint8_t* rows_ = nullptr;
  size_t capacity_ = 0;
  size_t stride_ = 0;
};

}  // namespace qtimpl
