/*
 * Loads Mesa's GL entry points once through OSMesa into a public table and a private one, wraps an
 * OSMesa RGB565 context over the caller's pixel buffer, and moves pixels between that buffer, GL's
 * colour buffer and texture images. CreateSurface makes the context current, sets 2-byte pixel
 * alignment and builds a texture-backed read framebuffer. LoadColourBuffer fills that framebuffer
 * from the caller's buffer and blits it into the colour buffer upside down, since the buffer runs
 * top row first and GL's window bottom row first. Texture images are flipped row by row through a
 * caller-given scratch buffer, and LoadColourBuffer and ReadTextureImage put the program's 2D
 * binding back after borrowing it.
 */
#include "compat/softgl/MesaBackend.h"

#include <GL/osmesa.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace softgl::mesa {

namespace {

// Entry points only this side uses; the program never sees them.
struct Internal {
  void (*Finish)();
  void (*PixelStorei)(GLenum, GLint);
  void (*TexImage2D)(GLenum, GLint, GLint, GLsizei, GLsizei, GLint, GLenum, GLenum, const void*);
  void (*TexSubImage2D)(GLenum, GLint, GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, const void*);
  void (*GenFramebuffers)(GLsizei, GLuint*);
  void (*DeleteFramebuffers)(GLsizei, const GLuint*);
  void (*BindFramebuffer)(GLenum, GLuint);
  void (*FramebufferTexture2D)(GLenum, GLenum, GLenum, GLuint, GLint);
  void (*BlitFramebuffer)(GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLbitfield, GLenum);
  void (*TexParameteri)(GLenum, GLenum, GLint);
  void (*GetTexImage)(GLenum, GLint, GLenum, GLenum, void*);
  void (*GetTexLevelParameteriv)(GLenum, GLint, GLenum, GLint*);
  void (*GetIntegerv)(GLenum, GLint*);
  GLboolean (*IsTexture)(GLuint);
};

// Looks the name up through OSMesa and stores it in the slot; a missing entry prints the name and
// aborts, so no table is ever used with a null slot.
template <typename Fn>
void Fetch(Fn& slot, const char* name) {
  slot = reinterpret_cast<Fn>(OSMesaGetProcAddress(name));
  if (!slot) {
    std::fprintf(stderr, "softgl: Mesa offers no %s\n", name);
    std::abort();
  }
}

struct Tables {
  Entries gl;
  Internal internal;
};

// Fills every slot of both tables in one pass; glGetIntegerv is fetched for each, so the public
// and private tables hold the same entry.
Tables LoadTables() {
  Tables t{};
  Entries& e = t.gl;
  Fetch(e.Enable, "glEnable");
  Fetch(e.Disable, "glDisable");
  Fetch(e.IsEnabled, "glIsEnabled");
  Fetch(e.FrontFace, "glFrontFace");
  Fetch(e.ShadeModel, "glShadeModel");
  Fetch(e.Hint, "glHint");
  Fetch(e.ClearColor, "glClearColor");
  Fetch(e.Clear, "glClear");
  Fetch(e.Viewport, "glViewport");
  Fetch(e.MatrixMode, "glMatrixMode");
  Fetch(e.LoadIdentity, "glLoadIdentity");
  Fetch(e.LoadMatrixf, "glLoadMatrixf");
  Fetch(e.MultMatrixf, "glMultMatrixf");
  Fetch(e.PushMatrix, "glPushMatrix");
  Fetch(e.PopMatrix, "glPopMatrix");
  Fetch(e.Frustum, "glFrustum");
  Fetch(e.Ortho, "glOrtho");
  Fetch(e.Translatef, "glTranslatef");
  Fetch(e.Rotatef, "glRotatef");
  Fetch(e.Scalef, "glScalef");
  Fetch(e.GetFloatv, "glGetFloatv");
  Fetch(e.GetIntegerv, "glGetIntegerv");
  Fetch(e.GenTextures, "glGenTextures");
  Fetch(e.BindTexture, "glBindTexture");
  Fetch(e.DeleteTextures, "glDeleteTextures");
  Fetch(e.Color3f, "glColor3f");
  Fetch(e.Color4f, "glColor4f");
  Fetch(e.Color4ub, "glColor4ub");
  Fetch(e.Begin, "glBegin");
  Fetch(e.End, "glEnd");
  Fetch(e.Vertex3f, "glVertex3f");
  Fetch(e.TexCoord2f, "glTexCoord2f");
  Fetch(e.Normal3f, "glNormal3f");
  Fetch(e.EnableClientState, "glEnableClientState");
  Fetch(e.DisableClientState, "glDisableClientState");
  Fetch(e.VertexPointer, "glVertexPointer");
  Fetch(e.TexCoordPointer, "glTexCoordPointer");
  Fetch(e.ColorPointer, "glColorPointer");
  Fetch(e.NormalPointer, "glNormalPointer");
  Fetch(e.DrawArrays, "glDrawArrays");
  Internal& i = t.internal;
  Fetch(i.Finish, "glFinish");
  Fetch(i.PixelStorei, "glPixelStorei");
  Fetch(i.TexImage2D, "glTexImage2D");
  Fetch(i.TexSubImage2D, "glTexSubImage2D");
  Fetch(i.GenFramebuffers, "glGenFramebuffers");
  Fetch(i.DeleteFramebuffers, "glDeleteFramebuffers");
  Fetch(i.BindFramebuffer, "glBindFramebuffer");
  Fetch(i.FramebufferTexture2D, "glFramebufferTexture2D");
  Fetch(i.BlitFramebuffer, "glBlitFramebuffer");
  Fetch(i.TexParameteri, "glTexParameteri");
  Fetch(i.GetTexImage, "glGetTexImage");
  Fetch(i.GetTexLevelParameteriv, "glGetTexLevelParameteriv");
  Fetch(i.GetIntegerv, "glGetIntegerv");
  Fetch(i.IsTexture, "glIsTexture");
  return t;
}

// Plain function pointers only, so nothing is torn down at exit while static
// destructors may still draw.
const Tables& AllTables() {
  // A function-local static, loaded on the first call to Gl or Private and kept for the rest of
  // the process.
  static const Tables tables = LoadTables();
  return tables;
}

const Internal& Private() { return AllTables().internal; }

}  // namespace

const Entries& Gl() { return AllTables().gl; }

// The pixel buffer is the caller's and DestroySurface never frees it; the load texture and
// framebuffer names stay 0 until MakeLoadFramebuffer.
struct Surface {
  OSMesaContext context;
  std::uint16_t* pixels;
  int width;
  int height;
  // The caller's pixels go into this texture and are copied from its frame
  // buffer into GL's colour buffer: both RGB565, so the copy is a plain one.
  GLuint loadTexture = 0;
  GLuint loadFramebuffer = 0;
};

namespace {

// Needs the surface's context current. Gives the load texture RGB565 storage of the surface's size
// with no data, attaches it as colour attachment 0 of a new framebuffer, and leaves the 2D binding
// and the read framebuffer at 0.
void MakeLoadFramebuffer(Surface& surface) {
  const Internal& gl = Private();
  Gl().GenTextures(1, &surface.loadTexture);
  Gl().BindTexture(GL_TEXTURE_2D, surface.loadTexture);
  gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGB565, surface.width, surface.height, 0, GL_RGB,
                GL_UNSIGNED_SHORT_5_6_5, nullptr);
  Gl().BindTexture(GL_TEXTURE_2D, 0);
  gl.GenFramebuffers(1, &surface.loadFramebuffer);
  gl.BindFramebuffer(GL_READ_FRAMEBUFFER, surface.loadFramebuffer);
  gl.FramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                          surface.loadTexture, 0);
  gl.BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
}

}  // namespace

bool MakeCurrent(Surface* surface) {
  if (!OSMesaMakeCurrent(surface->context, surface->pixels, GL_UNSIGNED_SHORT_5_6_5,
                         surface->width, surface->height)) {
    return false;
  }
  // OSMesa's default puts GL's bottom row first in memory; the program's
  // buffer starts with the top row.
  OSMesaPixelStore(OSMESA_Y_UP, 0);
  return true;
}

Surface* CreateSurface(int width, int height, std::uint16_t* pixels) {
  OSMesaContext context = OSMesaCreateContextExt(OSMESA_RGB_565, 16, 0, 0, nullptr);
  if (!context) return nullptr;
  auto* surface = new Surface{context, pixels, width, height};
  // On failure the context and the surface are freed here, so the caller gets null and owns
  // nothing.
  if (!MakeCurrent(surface)) {
    OSMesaDestroyContext(context);
    delete surface;
    return nullptr;
  }
  const Internal& gl = Private();
  // Rows of 16-bit pixels are packed without padding.
  gl.PixelStorei(GL_UNPACK_ALIGNMENT, 2);
  gl.PixelStorei(GL_PACK_ALIGNMENT, 2);
  MakeLoadFramebuffer(*surface);
  return surface;
}

void DestroySurface(Surface* surface) {
  // Releases the context first when it is current, so OSMesa is not left current on a destroyed
  // context.
  if (OSMesaGetCurrentContext() == surface->context) {
    OSMesaMakeCurrent(nullptr, nullptr, 0, 0, 0);
  }
  OSMesaDestroyContext(surface->context);
  delete surface;
}

void LoadColourBuffer(const Surface& surface) {
  const Internal& gl = Private();
  GLint bound = 0;
  // The program's 2D binding is saved and restored around the upload, so its bound texture is
  // unchanged.
  gl.GetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  Gl().BindTexture(GL_TEXTURE_2D, surface.loadTexture);
  gl.TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, surface.width, surface.height, GL_RGB,
                   GL_UNSIGNED_SHORT_5_6_5, surface.pixels);
  Gl().BindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
  // The texture's row 0 is the top row; GL's window row 0 the bottom one.
  gl.BindFramebuffer(GL_READ_FRAMEBUFFER, surface.loadFramebuffer);
  // The destination rows are swapped: source rows 0 to height land on window rows height to 0, so
  // with height 240 the buffer's top row becomes window row 239, GL's top. Both sides are the same
  // size, so GL_NEAREST does no filtering.
  gl.BlitFramebuffer(0, 0, surface.width, surface.height, 0, surface.height, surface.width, 0,
                     GL_COLOR_BUFFER_BIT, GL_NEAREST);
  gl.BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
}

void FinishDrawing() { Private().Finish(); }

void WriteTextureImage(const std::uint16_t* texels, int side, std::uint16_t* scratch) {
  // GL's t = 0 is the first row it is given: hand the rows over last first.
  for (int row = 0; row < side; ++row) {
    // Acts on whichever texture is bound; scratch must hold side*side texels. With side 256,
    // scratch row 0 receives texels row 255.
    const std::uint16_t* from = texels + (side - 1 - row) * side;
    std::copy(from, from + side, scratch + row * side);
  }
  const Internal& gl = Private();
  gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGB, side, side, 0, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, scratch);
  // One level only: any mipmapping filter would leave the texture incomplete.
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

bool IsProgramTexture(const Surface& surface, unsigned name) {
  // Name 0 and the load texture are left out; glIsTexture is true only for names bound at least
  // once and not deleted since.
  return name != 0 && name != surface.loadTexture && Private().IsTexture(name);
}

bool ReadTextureImage(unsigned name, std::uint16_t* texels, int side, std::uint16_t* scratch) {
  const Internal& gl = Private();
  // Fails without touching the binding when the name is 0 or not a texture.
  if (name == 0 || !gl.IsTexture(name)) return false;
  GLint bound = 0;
  gl.GetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  Gl().BindTexture(GL_TEXTURE_2D, name);
  GLint width = 0;
  GLint height = 0;
  gl.GetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
  gl.GetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
  // Only a level-0 image of exactly side by side is read, so GetTexImage writes no more than
  // side*side texels into scratch.
  const bool fits = width == side && height == side;
  if (fits) gl.GetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, scratch);
  // The binding is restored before either return, so a size mismatch also leaves the program's
  // binding as it was.
  Gl().BindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
  if (!fits) return false;
  for (int row = 0; row < side; ++row) {
    // Undoes the flip WriteTextureImage made: at side 256, scratch row 0 holds what was texels row
    // 255 and goes back there.
    const std::uint16_t* from = scratch + (side - 1 - row) * side;
    std::copy(from, from + side, texels + row * side);
  }
  return true;
}

}  // namespace softgl::mesa
