// Sprite slots of the desktop: loading from BMP files, alpha masks, the
// built-in font, and the textures each slot owns.
#include <GL/gl.h>

#include <cstdlib>
#include <cstring>

#include "runtime/screen2d/DefaultFont.h"
#include "runtime/screen2d/ImageFilters.h"
#include "runtime/screen2d/OpenGLRainbows.h"
#include "runtime/screen2d/TextureUpload.h"

// Only deletes the GL textures; the names stay in textures_, and with the screen closed nothing
// happens.
void OpenGLRainbows::ReleaseSlotTextures(int32_t n) {
  if (!screenOpen_) return;
  TexturePair& pair = textures_[n];
  if (pair.name != 0) glDeleteTextures(1, &pair.name);
  if (pair.mipmapName != 0) glDeleteTextures(1, &pair.mipmapName);
}

bool OpenGLRainbows::LoadBmpTexture(const char* path, int32_t regionX, int32_t regionY,
                                    int32_t regionWidth, int32_t regionHeight,
                                    uint32_t* textureName, uint32_t* mipmapName,
                                    PackedColour keyColour, bool useKey, bool normalMap,
                                    bool nearest) {
  // Fails with the screen closed, with no name pointer or with an unreadable file; otherwise the
  // region, decoded with the key and the largest texture side, is uploaded and true returned.
  if (!screenOpen_ || textureName == nullptr) return false;
  const int32_t maxSide = MaxTextureSide();
  BmpImage bmp;
  if (!ReadBmpFile(path, bmp)) return false;
  TexelImage image;
  DecodeBmpRegion(bmp, BmpRegion{regionX, regionY, regionWidth, regionHeight},
                  BmpKey{keyColour, useKey}, maxSide, image);
  UploadTexture(image, textureName, mipmapName, normalMap, nearest);
  return true;
}

// The normal map is made in place before either upload, so the mipmap chain is built from the
// converted image too; the mipmap texture filters trilinearly whatever nearest says.
void OpenGLRainbows::UploadTexture(TexelImage& image, uint32_t* textureName,
                                   uint32_t* mipmapName, bool normalMap, bool nearest) {
  SetUnpackState();
  const GLint filter = nearest ? GL_NEAREST : GL_LINEAR;
  *textureName = NewBoundTexture(GL_REPEAT, filter, filter);
  if (normalMap) MakeNormalMap(image);
  UploadTexels(0, image);
  if (mipmapName != nullptr) {
    SetUnpackState();
    *mipmapName = NewBoundTexture(GL_REPEAT, GL_LINEAR, GL_LINEAR_MIPMAP_LINEAR);
    UploadMipmapChain(image);
  }
}

int32_t OpenGLRainbows::LoadSpriteSlot(int32_t n, const char* path, PackedColour keyColour,
                                       bool normalMap) {
  if (!ValidSprite(n)) return 0;
  FreeSprite(n);
  // A failed load leaves no picture behind: the slot answers 0 x 0 and
  // draws nothing, whatever it held before.
  imageWidth_[n] = 0;
  imageHeight_[n] = 0;
  const BmpSize size = ProbeBmpSize(path);
  if (size.width == 0 || size.height == 0 || !screenOpen_) return 0;
  // The reader keeps only the top-left part of an image larger than GL
  // allows; the sizes recorded are those of what it kept.
  const int32_t maxSide = MaxTextureSide();
  // For example, a 3000 x 200 file with a largest side of 2048 records 2048 x 200. Font slots,
  // from kFontSlotBase up, get nearest filtering, no mipmaps and no normal map.
  const int32_t width = size.width < maxSide ? size.width : maxSide;
  const int32_t height = size.height < maxSide ? size.height : maxSide;
  const bool font = n >= kFontSlotBase;
  TexturePair& pair = textures_[n];
  const bool loaded =
      font ? LoadBmpTexture(path, 0, 0, 0, 0, &pair.name, nullptr, keyColour, true, false, true)
           : LoadBmpTexture(path, 0, 0, 0, 0, &pair.name, &pair.mipmapName, keyColour, true,
                            normalMap, false);
  if (!loaded) return 0;
  // The texture sides come from TextureSideFor applied to the kept size, not to the file's size.
  textureWidth_[n] = TextureSideFor(width);
  textureHeight_[n] = TextureSideFor(height);
  imageWidth_[n] = width;
  imageHeight_[n] = height;
  return 1;
}

void OpenGLRainbows::FetchAlphaMask(int32_t n) {
  // The mask is fetched once per slot and kept; a failed calloc leaves it null, so the next call
  // tries again. It holds one byte per texel over the whole texture, in rows textureWidth_ long,
  // as MasksCollide reads it.
  if (!screenOpen_ || !SpriteLoaded(n) || alphaMasks_[n] != nullptr) return;
  const size_t size = static_cast<size_t>(textureWidth_[n]) * textureHeight_[n];
  auto* mask = static_cast<uint8_t*>(calloc(size, 1));
  if (mask == nullptr) return;
  glBindTexture(GL_TEXTURE_2D, textures_[n].name);
  SetPackState();
  glGetTexImage(GL_TEXTURE_2D, 0, GL_ALPHA, GL_UNSIGNED_BYTE, mask);
  alphaMasks_[n] = mask;
}

int32_t OpenGLRainbows::BuildDefaultFont(int32_t f) {
  // Font f maps to slot kFontSlotBase + f. The slot is freed even with the screen closed; on
  // success the answer is 128, otherwise 0.
  if (f < 0 || f >= kFontSlotCount) return 0;
  const int32_t n = kFontSlotBase + f;
  FreeSprite(n);
  if (!screenOpen_) return 0;
  TexelImage texels;
  BuildDefaultFontTexels(texels);
  SetUnpackState();
  // Clamped and nearest-filtered, with no mipmap texture; the sizes are fixed by the font's
  // constants.
  textures_[n].name = NewBoundTexture(GL_CLAMP, GL_NEAREST, GL_NEAREST);
  textures_[n].mipmapName = 0;
  UploadTexels(0, texels);
  textureWidth_[n] = kDefaultFontTextureWidth;
  textureHeight_[n] = kDefaultFontTextureHeight;
  imageWidth_[n] = kDefaultFontImageWidth;
  imageHeight_[n] = kDefaultFontImageHeight;
  return 128;
}
