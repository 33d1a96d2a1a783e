/*
 * Keeps the current software GL context and orders the hand-overs between CPU and GL drawing on
 * its 16-bit frame buffer. PrepareCpuDrawing finishes pending GL work and marks that the CPU drew;
 * BeforeGlDrawing then loads those pixels into GL's colour buffer and runs any deferred depth
 * clear before GL draws; FinishGlDrawing finishes only when GL drew since the last finish.
 * Creating, switching or deleting a context first finishes the outgoing context's GL drawing.
 */
#include "compat/softgl/CallJournal.h"
#include "compat/softgl/ContextState.h"
#include "compat/softgl/SoftGl.h"
#include "compat/softgl/SoftGlTestHooks.h"

#include <GL/gl.h>

namespace softgl {

// The one context that texture and drawing calls use; null when none is.
Context* current = nullptr;

namespace {
constexpr std::size_t kTextureTexels = std::size_t{kTextureSide} * kTextureSide;
}  // namespace

void BeforeGlDrawing(Context& context) {
  if (context.cpuDrewSinceLoad) {
    // OSMesa never reads the caller's buffer: GL's own colour buffer must
    // get the CPU's pixels before it draws, or the next finish loses them.
    mesa::LoadColourBuffer(*context.surface);
    context.cpuDrewSinceLoad = false;
  }
  if (context.depthClearPending) {
    // The depth clear is held back until GL is about to draw.
    mesa::Gl().Clear(GL_DEPTH_BUFFER_BIT);
    context.depthClearPending = false;
  }
  context.glDrewSinceFinish = true;
}

void FinishGlDrawing(Context& context) {
  if (!context.glDrewSinceFinish) return;
  mesa::FinishDrawing();
  context.glDrewSinceFinish = false;
}

Context* CreateContext(int width, int height, int bitsPerPixel, std::uint16_t* frameBuffer) {
  // Only 16 bits per pixel and a size of at least 1 by 1 are taken.
  if (bitsPerPixel != 16 || width < 1 || height < 1 || !frameBuffer) return nullptr;
  if (current) FinishGlDrawing(*current);
  mesa::Surface* surface = mesa::CreateSurface(width, height, frameBuffer);
  if (!surface) {
    // On failure the previous context stays current, its surface bound again.
    if (current) mesa::MakeCurrent(current->surface);
    return nullptr;
  }
  auto* context = new Context;
  context->surface = surface;
  context->textureScratch.resize(kTextureTexels);
  // A new context becomes current without a MakeCurrent call.
  current = context;
  return context;
}

bool MakeCurrent(Context* context, int buffer) {
  if (!context || buffer != 0) return false;
  if (current && current != context) FinishGlDrawing(*current);
  // When binding fails, `current` stays the old context even though its drawing was already
  // finished.
  if (!mesa::MakeCurrent(context->surface)) return false;
  current = context;
  return true;
}

void DeleteContext(Context* context) {
  if (!context) return;
  if (context == current) {
    FinishGlDrawing(*context);
    // Deleting the current context leaves no context current.
    current = nullptr;
  }
  mesa::DestroySurface(context->surface);
  delete context;
}

void WriteTextureImage(const std::uint16_t* texels) {
  if (!current || !texels) return;
  mesa::WriteTextureImage(texels, kTextureSide, current->textureScratch.data());
  JournalCall("image %u", current->boundTexture);
}

void PrepareCpuDrawing() {
  if (!current) return;
  FinishGlDrawing(*current);
  current->cpuDrewSinceLoad = true;
}

bool testing::ReadTextureImage(unsigned name, std::uint16_t* texels) {
  if (!current) return false;
  return mesa::ReadTextureImage(name, texels, kTextureSide, current->textureScratch.data());
}

int testing::LiveTextureNames() {
  if (!current) return 0;
  int live = 0;
  // Counts names from 1 up to the highest handed out that still name a program texture.
  for (unsigned name = 1; name <= current->highestTextureName; ++name) live += mesa::IsProgramTexture(*current->surface, name) ? 1 : 0;
  return live;
}

}  // namespace softgl
