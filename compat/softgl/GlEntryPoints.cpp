// The handheld's GL calls, over Mesa. Most pass straight through; the quiet
// switches stay here, and drawing calls keep GL and CPU drawing in order.
#include <GL/gl.h>

#include "compat/softgl/CallJournal.h"
#include "compat/softgl/ContextState.h"

namespace {

using softgl::mesa::Entries;

// Calls Mesa's entry through a member pointer into the Entries table, or does nothing while no
// context is current, so calls made before CreateContext or after the context is gone are dropped.
template <typename Entry, typename... Args>
void Forward(Entry Entries::*entry, Args... args) {
  if (softgl::current) (softgl::mesa::Gl().*entry)(args...);
}

// A quiet switch is only recorded in the context and returns before Mesa sees it; any other cap
// reaches Mesa's Enable or Disable. For example glEnable(GL_FOG) sets the remembered fog state
// alone, while glEnable(GL_DEPTH_TEST) is passed on.
void SetSwitch(GLenum cap, bool on) {
  if (!softgl::current || softgl::current->quietSwitches.Set(cap, on)) return;
  const Entries& gl = softgl::mesa::Gl();
  (on ? gl.Enable : gl.Disable)(cap);
}

// Runs a call that draws into the colour buffer.
template <typename Entry, typename... Args>
void Draw(Entry Entries::*entry, Args... args) {
  if (!softgl::current) return;
  // Runs before the Mesa call so the CPU's pixels and any pending depth clear are in the colour
  // buffer ahead of the new drawing.
  softgl::BeforeGlDrawing(*softgl::current);
  (softgl::mesa::Gl().*entry)(args...);
}

}  // namespace

extern "C" {

void glEnable(GLenum cap) { SetSwitch(cap, true); }
void glDisable(GLenum cap) { SetSwitch(cap, false); }

GLboolean glIsEnabled(GLenum cap) {
  if (!softgl::current) return GL_FALSE;
  // Quiet switches are answered from the remembered state, since Mesa never saw them; every other
  // cap is asked of Mesa.
  if (const std::optional<bool> quiet = softgl::current->quietSwitches.State(cap)) {
    return *quiet ? GL_TRUE : GL_FALSE;
  }
  return softgl::mesa::Gl().IsEnabled(cap);
}

void glFrontFace(GLenum mode) { Forward(&Entries::FrontFace, mode); }
void glShadeModel(GLenum mode) { Forward(&Entries::ShadeModel, mode); }
void glHint(GLenum target, GLenum mode) { Forward(&Entries::Hint, target, mode); }
void glClearColor(GLclampf red, GLclampf green, GLclampf blue, GLclampf alpha) {
  Forward(&Entries::ClearColor, red, green, blue, alpha);
}

void glClear(GLbitfield mask) {
  if (!softgl::current) return;
  // The journal gets the whole mask, even when no part of it reaches Mesa now.
  softgl::JournalCall("glClear 0x%X", mask);
  // A depth clear is never passed on here: it is only marked, and BeforeGlDrawing makes it with
  // the next drawing. Mask 0x100 thus calls no Mesa function at all.
  if (mask & GL_DEPTH_BUFFER_BIT) softgl::current->depthClearPending = true;
  const GLbitfield rest = mask & ~GLbitfield{GL_DEPTH_BUFFER_BIT};
  // Any other bits go through Draw, so they follow the back buffer's take-in; mask 0x4100 leaves
  // 0x4000 for Mesa.
  if (rest) Draw(&Entries::Clear, rest);
}

void glFlush(void) {
  if (!softgl::current) return;
  softgl::JournalCall("glFlush");
  // FinishGlDrawing puts GL's drawing into the back buffer only when there is any it lacks; the
  // Entries table has no flush of its own to forward to.
  softgl::FinishGlDrawing(*softgl::current);
}

void glViewport(GLint x, GLint y, GLsizei width, GLsizei height) {
  Forward(&Entries::Viewport, x, y, width, height);
}
void glMatrixMode(GLenum mode) { Forward(&Entries::MatrixMode, mode); }
void glLoadIdentity(void) { Forward(&Entries::LoadIdentity); }
void glLoadMatrixf(const GLfloat* m) { Forward(&Entries::LoadMatrixf, m); }
void glMultMatrixf(const GLfloat* m) { Forward(&Entries::MultMatrixf, m); }
void glPushMatrix(void) { Forward(&Entries::PushMatrix); }
void glPopMatrix(void) { Forward(&Entries::PopMatrix); }
void glFrustum(GLdouble left, GLdouble right, GLdouble bottom, GLdouble top, GLdouble zNear,
               GLdouble zFar) {
  Forward(&Entries::Frustum, left, right, bottom, top, zNear, zFar);
}
void glOrtho(GLdouble left, GLdouble right, GLdouble bottom, GLdouble top, GLdouble zNear,
             GLdouble zFar) {
  Forward(&Entries::Ortho, left, right, bottom, top, zNear, zFar);
}
void glTranslatef(GLfloat x, GLfloat y, GLfloat z) { Forward(&Entries::Translatef, x, y, z); }
void glRotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z) {
  Forward(&Entries::Rotatef, angle, x, y, z);
}
void glScalef(GLfloat x, GLfloat y, GLfloat z) { Forward(&Entries::Scalef, x, y, z); }
void glGetFloatv(GLenum pname, GLfloat* params) { Forward(&Entries::GetFloatv, pname, params); }
void glGetIntegerv(GLenum pname, GLint* params) { Forward(&Entries::GetIntegerv, pname, params); }

void glGenTextures(GLsizei n, GLuint* textures) {
  if (!softgl::current) return;
  softgl::mesa::Gl().GenTextures(n, textures);
  for (GLsizei i = 0; i < n; ++i) {
    // Keeps the largest name Mesa has given out, which the test seam counts live names up to.
    // `textures` must hold n names; n of 0 or less leaves the loop empty.
    if (textures[i] > softgl::current->highestTextureName) softgl::current->highestTextureName = textures[i];
  }
}

void glBindTexture(GLenum target, GLuint texture) {
  if (!softgl::current) return;
  // Only the 2D binding is tracked; a bind to any other target still reaches Mesa but leaves
  // boundTexture as it was.
  if (target == GL_TEXTURE_2D) softgl::current->boundTexture = texture;
  softgl::mesa::Gl().BindTexture(target, texture);
}

void glDeleteTextures(GLsizei n, const GLuint* textures) {
  if (!softgl::current) return;
  // Deleting the bound texture binds name 0, as GL does.
  for (GLsizei i = 0; i < n; ++i) {
    // Checked for every listed name before Mesa deletes them; a name listed twice just sets 0
    // again.
    if (textures[i] == softgl::current->boundTexture) softgl::current->boundTexture = 0;
  }
  softgl::mesa::Gl().DeleteTextures(n, textures);
}

void glColor3f(GLfloat red, GLfloat green, GLfloat blue) {
  Forward(&Entries::Color3f, red, green, blue);
}
void glColor4f(GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha) {
  Forward(&Entries::Color4f, red, green, blue, alpha);
}
void glColor4ub(GLubyte red, GLubyte green, GLubyte blue, GLubyte alpha) {
  Forward(&Entries::Color4ub, red, green, blue, alpha);
}

// Mesa may draw part of a primitive before glEnd, so the ordering step
// comes at glBegin.
void glBegin(GLenum mode) { Draw(&Entries::Begin, mode); }
// No ordering step is needed here, as the one at glBegin already ran for this primitive.
void glEnd(void) { Forward(&Entries::End); }
void glVertex3f(GLfloat x, GLfloat y, GLfloat z) { Forward(&Entries::Vertex3f, x, y, z); }
void glTexCoord2f(GLfloat s, GLfloat t) { Forward(&Entries::TexCoord2f, s, t); }
void glNormal3f(GLfloat x, GLfloat y, GLfloat z) { Forward(&Entries::Normal3f, x, y, z); }

void glEnableClientState(GLenum array) { Forward(&Entries::EnableClientState, array); }
void glDisableClientState(GLenum array) { Forward(&Entries::DisableClientState, array); }
void glVertexPointer(GLint size, GLenum type, GLsizei stride, const GLvoid* pointer) {
  Forward(&Entries::VertexPointer, size, type, stride, pointer);
}
void glTexCoordPointer(GLint size, GLenum type, GLsizei stride, const GLvoid* pointer) {
  Forward(&Entries::TexCoordPointer, size, type, stride, pointer);
}
void glColorPointer(GLint size, GLenum type, GLsizei stride, const GLvoid* pointer) {
  Forward(&Entries::ColorPointer, size, type, stride, pointer);
}
void glNormalPointer(GLenum type, GLsizei stride, const GLvoid* pointer) {
  Forward(&Entries::NormalPointer, type, stride, pointer);
}
void glDrawArrays(GLenum mode, GLint first, GLsizei count) {
  // Goes through Draw, so a vertex-array draw also takes in the CPU's pixels and makes a pending
  // depth clear first.
  Draw(&Entries::DrawArrays, mode, first, count);
}

}  // extern "C"
