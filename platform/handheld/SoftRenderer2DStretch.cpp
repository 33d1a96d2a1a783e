// Drawing a sprite stretched onto a rectangle: each destination pixel takes
// the source pixel at or before its scaled position.
#include <algorithm>

#include "platform/handheld/DrawArea.h"
#include "platform/handheld/SoftRenderer2D.h"

namespace {

// floor(count x i / span) for i = first, first + 1, ... without a division
// per pixel.
class ScaledIndex {
 public:
  // Splits count/span into a whole step and a remainder, and starts at floor(count x first / span)
  // with its remainder; span must be positive, which the caller's zero-size check assures.
  // Example: count 3, span 4, first 1 gives step 0, step remainder 3, index 0, remainder 3.
  ScaledIndex(int64_t count, int64_t span, int64_t first)
      : span_(span), step_(count / span), stepRemainder_(count % span),
        index_(count * first / span), remainder_(count * first % span) {}

  int64_t operator*() const { return index_; }
  // The remainder stays below span_, and the step's remainder is below span_ too, so each step
  // carries at most one. Continuing the example: remainder 3 + 3 = 6 carries, giving index 1 and
  // remainder 2, which is floor(6 / 4).
  void operator++() {
    index_ += step_;
    remainder_ += stepRemainder_;
    if (remainder_ >= span_) {
      remainder_ -= span_;
      ++index_;
    }
  }

 private:
  int64_t span_, step_, stepRemainder_, index_, remainder_;
};

}  // namespace

// The corners are sorted, so a reversed box draws the same box and is not mirrored; the right and
// bottom edges are excluded.
void StretchBlitSprite(const SpriteImage& sprite, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  if (!sprite.HasPixels()) return;
  DrawArea area;
  if (!OpenDrawArea(gDisplay, area)) return;
  const int64_t left = std::min(x0, x1), right = std::max(x0, x1);
  const int64_t top = std::min(y0, y1), bottom = std::max(y0, y1);
  // Row and column spans are offsets from top and left. The source row for offset j is
  // floor(height x j / dh): a height of 10 on dh 20 maps offset 5 to row 2.
  if (right < 0 || left > area.clipWidth || bottom < 0 || top > area.clipHeight) return;
  const int64_t dw = right - left, dh = bottom - top;
  if (dw == 0 || dh == 0) return;
  const Span columns = VisibleSpan(left, dw, area.clipWidth);
  const Span rows = VisibleSpan(top, dh, area.clipHeight);
  if (columns.Empty() || rows.Empty()) return;

  // Three loops: a plain copy; a copy that skips the key colour; and a blend that skips the key
  // colour even when the sprite has no key, because alpha alone selects it.
  const bool keyed = sprite.hasKey || area.alphaLevel != 0;
  const uint16_t key = sprite.keyColour;
  ScaledIndex sourceRow(sprite.height, dh, rows.first);
  for (int64_t j = rows.first; j < rows.last; ++j, ++sourceRow) {
    // Since j < dh, the scaled row stays below sprite.height.
    const uint16_t* in = sprite.pixels.get() + *sourceRow * sprite.width;
    uint16_t* out = area.At(left + columns.first, top + j);
    // Each output row restarts its column walk at the first visible offset.
    ScaledIndex column(sprite.width, dw, columns.first);
    const int64_t count = columns.last - columns.first;
    if (!keyed) {
      for (int64_t i = 0; i < count; ++i, ++column) out[i] = in[*column];
    } else if (area.alphaLevel == 0) {
      for (int64_t i = 0; i < count; ++i, ++column) out[i] = in[*column] != key ? in[*column] : out[i];
    } else {
      for (int64_t i = 0; i < count; ++i, ++column) {
        if (in[*column] != key) out[i] = area.blend(out[i], in[*column]);
      }
    }
  }
}
