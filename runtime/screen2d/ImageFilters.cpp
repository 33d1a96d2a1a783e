/*
 * Two independent texel filters: a Sobel normal map built in place, and a 2 x 2 box downsample
 * into a separate image.
 */
#include "runtime/screen2d/ImageFilters.h"

#include <cmath>

void MakeNormalMap(TexelImage& image) {
  const int32_t w = image.width, h = image.height;
  if (w <= 0 || h <= 0) return;
  // The normals go to a separate buffer because every texel's neighbours must still be read from
  // the unchanged heights.
  std::vector<uint8_t> result(image.texels.size());
  auto height = [&](int32_t column, int32_t row) {
    // Adding the side before the modulo wraps -1 to the last column or row.
    column = (column + w) % w;
    row = (row + h) % h;
    return static_cast<float>(image.At(column, row)[2]) / 255.0f;
  };
  for (int32_t i = 0; i < h; ++i) {
    for (int32_t j = 0; j < w; ++j) {
      // Sobel weights 1, 2, 1 across the right column minus the left; gy takes row i + 1 minus row
      // i - 1.
      const float gx = (height(j + 1, i - 1) + 2 * height(j + 1, i) + height(j + 1, i + 1)) -
                       (height(j - 1, i - 1) + 2 * height(j - 1, i) + height(j - 1, i + 1));
      const float gy = (height(j - 1, i + 1) + 2 * height(j, i + 1) + height(j + 1, i + 1)) -
                       (height(j - 1, i - 1) + 2 * height(j, i - 1) + height(j + 1, i - 1));
      const float root = static_cast<float>(std::sqrt(gx * gx + gy * gy + 1.0f));
      const float k = 1.0f / root;
      uint8_t* texel = &result[(static_cast<size_t>(i) * w + j) * 4];
      // Each unit component in -1..1 maps to 0..255 and is truncated; a flat area (gx = gy = 0, k
      // = 1) gives 127, 127, 255.
      texel[0] = static_cast<uint8_t>((-gx * k + 1.0f) * 0.5f * 255.0f);
      texel[1] = static_cast<uint8_t>((gy * k + 1.0f) * 0.5f * 255.0f);
      texel[2] = static_cast<uint8_t>((k + 1.0f) * 0.5f * 255.0f);
      texel[3] = image.At(j, i)[3];
    }
  }
  image.texels.swap(result);
}

void HalveTexels(const TexelImage& in, TexelImage& out) {
  out.width = in.width > 1 ? in.width / 2 : 1;
  out.height = in.height > 1 ? in.height / 2 : 1;
  out.texels.assign(static_cast<size_t>(out.width) * out.height * 4, 0);
  const int32_t spanX = in.width > 1 ? 2 : 1;
  const int32_t spanY = in.height > 1 ? 2 : 1;
  // For 2 x 2 blocks the count is 4, 2 when one side is already 1.
  const uint32_t count = static_cast<uint32_t>(spanX * spanY);
  for (int32_t y = 0; y < out.height; ++y) {
    for (int32_t x = 0; x < out.width; ++x) {
      uint32_t sum[4] = {0, 0, 0, 0};
      for (int32_t dy = 0; dy < spanY; ++dy) {
        for (int32_t dx = 0; dx < spanX; ++dx) {
          // With an odd side the last column or row is never read; width 5 gives 2 columns built
          // from source columns 0 to 3.
          const uint8_t* texel = in.At(x * spanX + dx, y * spanY + dy);
          for (int c = 0; c < 4; ++c) sum[c] += texel[c];
        }
      }
      uint8_t* target = out.At(x, y);
      // Adding count / 2 rounds to nearest: a sum of 5 over 4 texels gives (5 + 2) / 4 = 1.
      for (int c = 0; c < 4; ++c) target[c] = static_cast<uint8_t>((sum[c] + count / 2) / count);
    }
  }
}
