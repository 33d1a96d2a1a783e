/*
 * Holds the GL steps shared by code that builds textures from pixels. NewBoundTexture creates and
 * binds a texture with its wrap mode and filters, and the upload helpers then fill whatever
 * texture is bound, either level 0 alone or a mipmap chain made by halving. The pack and unpack
 * helpers set tightly packed rows, and ReadBmpFile loads a BMP through the runtime's file layer.
 */
#include "runtime/screen2d/TextureUpload.h"

#include <cstdio>

#include "runtime/files/FileOperations.h"
#include "runtime/screen2d/ImageFilters.h"

int32_t MaxTextureSide() {
  GLint side = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &side);
  // A context that answers nothing still gets textures of the smallest size
  // every GL must support.
  return side > 0 ? side : 64;
}

// Zero row length and zero skips keep an earlier setting from offsetting the rows.
void SetUnpackState() {
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
  glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
}

void SetPackState() {
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glPixelStorei(GL_PACK_ROW_LENGTH, 0);
  glPixelStorei(GL_PACK_SKIP_ROWS, 0);
  glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
}

GLuint NewBoundTexture(GLint wrap, GLint magFilter, GLint minFilter) {
  GLuint name = 0;
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magFilter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
  return name;
}

void UploadTexels(GLint level, const TexelImage& image) {
  glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, image.width, image.height, 0, GL_RGBA,
               GL_UNSIGNED_BYTE, image.texels.data());
}

void UploadMipmapChain(const TexelImage& image) {
  UploadTexels(0, image);
  TexelImage level = image;
  TexelImage next;
  // Levels continue while either side exceeds 1, each halved from the last; swapping the texel
  // buffers moves the new level in without copying it.
  for (GLint index = 1; level.width > 1 || level.height > 1; ++index) {
    HalveTexels(level, next);
    UploadTexels(index, next);
    level.texels.swap(next.texels);
    level.width = next.width;
    level.height = next.height;
  }
}

bool ReadBmpFile(const char* path, BmpImage& image) {
  if (path == nullptr) return false;
  FILE* file = Files().open(path, "rb");
  if (file == nullptr) return false;
  const bool read = ReadBmp(file, image);
  // The file is closed whether or not ReadBmp succeeds.
  fclose(file);
  return read;
}
