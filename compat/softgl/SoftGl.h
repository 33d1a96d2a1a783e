// The handheld's software GL kit: an off-screen context that draws RGB565
// straight into the program's back buffer (row 0 at the top, `width` pixels
// a row; GL window y = 0 is the last row), with its own depth buffer.
//
// The back buffer is shared with the program's CPU drawing, and both must
// show in call order. The layer keeps that order itself on the GL side: the
// first GL drawing after CPU drawing first takes in the back buffer, and
// glFlush puts GL's drawing into it. The CPU side has one duty: call
// PrepareCpuDrawing before reading or writing the back buffer (the 2D
// renderer does, once per operation), so that GL drawing still in flight
// lands first and the next GL drawing knows to take in the CPU's pixels.
//
// Every call here works before a context exists and after it is gone (the
// program destroys its context from a static destructor after exit), doing
// nothing then.
#pragma once

#include <cstdint>

namespace softgl {

struct Context;

// Side of every texture image the kit takes, in texels.
constexpr int kTextureSide = 256;

// A context over `frameBuffer` of width x height pixels. Only 16 bits per
// pixel exist; anything else, a size below 1 or a null buffer gives null.
Context* CreateContext(int width, int height, int bitsPerPixel, std::uint16_t* frameBuffer);

// Makes buffer `buffer` of the context current. A context has one buffer, 0.
bool MakeCurrent(Context* context, int buffer);

// GL drawing still in flight lands in the back buffer first. Null is ignored.
void DeleteContext(Context* context);

// Level-0 image of the texture bound to GL_TEXTURE_2D: kTextureSide rows of
// kTextureSide RGB565 texels, row 0 first. The texture is complete with no
// other level (nearest texel in both directions). Texel row 0 is the top of
// the picture: t = 0 samples the last row and t = 1 the first, so t runs up
// the picture as a texture's t does on the desktop, where row 0 is the
// picture's bottom.
void WriteTextureImage(const std::uint16_t* texels);

// Call before the CPU reads or writes the back buffer.
void PrepareCpuDrawing();

}  // namespace softgl
