// The GL steps shared by everything that makes a texture from pixels.
#pragma once

#include <GL/gl.h>

#include <cstdint>
#include <vector>

#include "runtime/screen2d/BmpReader.h"

// GL_MAX_TEXTURE_SIZE of the current context.
int32_t MaxTextureSide();
// Tightly packed rows for uploads.
void SetUnpackState();
// Tightly packed rows for every read back from GL.
void SetPackState();
// Generates and binds a texture with the given wrap mode and filters.
GLuint NewBoundTexture(GLint wrap, GLint magFilter, GLint minFilter);
void UploadTexels(GLint level, const TexelImage& image);
// Uploads level 0 and then halved levels down to 1 x 1.
void UploadMipmapChain(const TexelImage& image);

// Reads a BMP file opened case-blind.
bool ReadBmpFile(const char* path, BmpImage& image);
