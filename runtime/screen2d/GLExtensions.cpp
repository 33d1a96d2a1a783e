/*
 * Fetches the multitexture and buffer-object entry points through SDL into the global table and
 * logs the result of each lookup.
 */
#include "runtime/screen2d/GLExtensions.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>

GLExtensionEntries gGLExtensions;

namespace {

template <typename Proc>
void LookUp(Proc& entry, const char* name) {
  entry = reinterpret_cast<Proc>(SDL_GL_GetProcAddress(name));
  // %.35s prints at most 35 characters of the name.
  printf("ext: %.35s   [%s]\n", name, entry != nullptr ? " OK " : "FAIL");
}

}  // namespace

void LookUpGLExtensions() {
  // Resetting first means that, when the check below returns early, every entry is null, even
  // after an earlier call had filled them.
  gGLExtensions = GLExtensionEntries{};
  const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
  if (extensions == nullptr || strstr(extensions, "GL_ARB_multitexture") == nullptr) return;
  LookUp(gGLExtensions.activeTexture, "glActiveTextureARB");
  LookUp(gGLExtensions.multiTexCoord2f, "glMultiTexCoord2fARB");
  LookUp(gGLExtensions.clientActiveTexture, "glClientActiveTextureARB");
  LookUp(gGLExtensions.genBuffers, "glGenBuffersARB");
  LookUp(gGLExtensions.bindBuffer, "glBindBufferARB");
  LookUp(gGLExtensions.bufferData, "glBufferDataARB");
  LookUp(gGLExtensions.deleteBuffers, "glDeleteBuffersARB");
  LookUp(gGLExtensions.mapBuffer, "glMapBufferARB");
  LookUp(gGLExtensions.unmapBuffer, "glUnmapBufferARB");
}
