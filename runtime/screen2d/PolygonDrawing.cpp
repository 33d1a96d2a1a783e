// The textured and coloured 2D polygon built up vertex by vertex and drawn
// as one fan.
#include <GL/gl.h>

#include "runtime/screen2d/OpenGLRainbows.h"
#include "runtime/screen2d/PolygonBatch.h"

// Reserve(8) makes room for at least nine vertices; Clear then drops the last polygon's vertices
// but keeps the storage.
void OpenGLRainbows::BeginPolygon(int32_t n) {
  gPolygonBatch.slot = n;
  gPolygonBatch.Reserve(8);
  gPolygonBatch.Clear();
}

void OpenGLRainbows::AddPolygonVertex(int32_t x, int32_t y, float textureX, float textureY,
                                      PackedColour colour) {
  PolygonVertex vertex{};
  vertex.x = static_cast<float>(x);
  vertex.y = -static_cast<float>(y);
  const int32_t n = gPolygonBatch.slot;
  if (SpriteLoaded(n)) {
    vertex.u = textureX / static_cast<float>(textureWidth_[n]);
    // Texture row 0 is the picture's bottom, so v is flipped: with an image 100 high in a texture
    // 128 high, textureY 0 gives v = 100 / 128 = 0.78125. An unloaded slot leaves u and v at 0.
    vertex.v = (static_cast<float>(imageHeight_[n]) - textureY) / static_cast<float>(textureHeight_[n]);
  }
  vertex.red = RedOf(colour) / 255.0f * globalAlpha_;
  vertex.green = GreenOf(colour) / 255.0f * globalAlpha_;
  vertex.blue = BlueOf(colour) / 255.0f * globalAlpha_;
  // Red, green and blue are scaled by the global alpha, while alpha itself is 0 only for the key
  // colour and 1 otherwise.
  vertex.alpha = colour == kKeyColour ? 0.0f : 1.0f;
  gPolygonBatch.Push(vertex);
}

void OpenGLRainbows::EndPolygon() {
  if (!screenOpen_) return;
  const int32_t n = gPolygonBatch.slot;
  BindSpriteTexture(n, -1, 0);
  glEnable(GL_COLOR_MATERIAL);
  glEnable(GL_DITHER);
  glShadeModel(GL_SMOOTH);
  const PolygonVertex* vertices = gPolygonBatch.Vertices();
  if (vertices != nullptr && gPolygonBatch.Count() > 0) {
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(2, GL_FLOAT, sizeof(PolygonVertex), &vertices->x);
    glEnableClientState(GL_COLOR_ARRAY);
    glColorPointer(4, GL_FLOAT, sizeof(PolygonVertex), &vertices->red);
    if (n >= 0) {
      glEnableClientState(GL_TEXTURE_COORD_ARRAY);
      glTexCoordPointer(2, GL_FLOAT, sizeof(PolygonVertex), &vertices->u);
    }
    // The fan draws triangles (0, i, i + 1) around the first vertex, so fewer than three vertices
    // draw nothing.
    glDrawArrays(GL_TRIANGLE_FAN, 0, gPolygonBatch.Count());
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  }
  // Puts back flat shading, texturing and the global-alpha colour, as DrawUntextured also leaves
  // them.
  glShadeModel(GL_FLAT);
  glEnable(GL_TEXTURE_2D);
  glColor4f(globalAlpha_, globalAlpha_, globalAlpha_, globalAlpha_);
  glDisable(GL_DITHER);
  glDisable(GL_COLOR_MATERIAL);
}
