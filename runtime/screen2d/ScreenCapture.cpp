// Copies of the screen into sprites, and saving the screen and sprites as
// 24-bit BMP files.
#include <GL/gl.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "runtime/screen2d/BmpWriter.h"
#include "runtime/screen2d/OpenGLRainbows.h"
#include "runtime/screen2d/TextureUpload.h"

int32_t OpenGLRainbows::GrabScreenIntoSprite(int32_t n, int32_t x, int32_t y, int32_t width,
                                             int32_t height) {
  if (!screenOpen_ || !ValidSprite(n)) return 0;
  const int32_t maxSide = MaxTextureSide();
  if (width <= 0 || height <= 0 || width > maxSide || height > maxSide) return 0;
  int32_t textureWidth = 16, textureHeight = 16;
  do textureWidth *= 2; while (textureWidth < width);
  do textureHeight *= 2; while (textureHeight < height);
  FreeSprite(n);
  SetUnpackState();
  textures_[n].name = NewBoundTexture(GL_REPEAT, GL_LINEAR, GL_LINEAR);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, textureWidth, textureHeight, 0, GL_BGRA,
               GL_UNSIGNED_BYTE, nullptr);
  glReadBuffer(GL_BACK);
  // GL copies only what lies on the screen. A rectangle wholly off it is
  // moved to just beside it, still wholly off, so that neither the window
  // row (counted from the bottom, found in 64 bits) nor the driver's own
  // arithmetic can overflow.
  const int64_t windowX = std::clamp<int64_t>(x, -width, screenWidth_);
  const int64_t windowY =
      std::clamp<int64_t>(static_cast<int64_t>(screenHeight_) - y - height, -height, screenHeight_);
  glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, static_cast<GLint>(windowX),
                      static_cast<GLint>(windowY), width, height);
  textureWidth_[n] = textureWidth;
  textureHeight_[n] = textureHeight;
  imageWidth_[n] = width;
  imageHeight_[n] = height;
  return 1;
}

int32_t OpenGLRainbows::SaveScreen(const char* path) {
  if (!screenOpen_ || screenWidth_ <= 0 || screenHeight_ <= 0) return 0;
  std::vector<uint8_t> pixels(static_cast<size_t>(screenWidth_) * screenHeight_ * 3);
  SetPackState();
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, screenWidth_, screenHeight_, GL_BGR, GL_UNSIGNED_BYTE, pixels.data());
  return WriteBmp24(path, pixels.data(), screenWidth_, screenHeight_, screenWidth_, false) ? 1 : 0;
}

int32_t OpenGLRainbows::SaveSpriteToFile(int32_t n, const char* path) {
  if (!screenOpen_ || !SpriteLoaded(n)) return 0;
  const int32_t textureWidth = textureWidth_[n], textureHeight = textureHeight_[n];
  std::vector<uint8_t> pixels(static_cast<size_t>(textureWidth) * textureHeight * 3);
  glBindTexture(GL_TEXTURE_2D, textures_[n].name);
  SetPackState();
  glGetTexImage(GL_TEXTURE_2D, 0, GL_BGR, GL_UNSIGNED_BYTE, pixels.data());
  return WriteBmp24(path, pixels.data(), imageWidth_[n], imageHeight_[n], textureWidth, false) ? 1
                                                                                               : 0;
}
