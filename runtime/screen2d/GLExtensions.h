// Entry points of the multitexture and buffer-object extensions, looked up
// when the screen opens. Each stays null when the driver lacks it; users
// take their path without it then.
#pragma once

#include <GL/gl.h>
#include <GL/glext.h>

struct GLExtensionEntries {
  PFNGLACTIVETEXTUREARBPROC activeTexture = nullptr;
  PFNGLMULTITEXCOORD2FARBPROC multiTexCoord2f = nullptr;
  PFNGLCLIENTACTIVETEXTUREARBPROC clientActiveTexture = nullptr;
  PFNGLGENBUFFERSARBPROC genBuffers = nullptr;
  PFNGLBINDBUFFERARBPROC bindBuffer = nullptr;
  PFNGLBUFFERDATAARBPROC bufferData = nullptr;
  PFNGLDELETEBUFFERSARBPROC deleteBuffers = nullptr;
  PFNGLMAPBUFFERARBPROC mapBuffer = nullptr;
  PFNGLUNMAPBUFFERARBPROC unmapBuffer = nullptr;
};

extern GLExtensionEntries gGLExtensions;

// With "GL_ARB_multitexture" among the extensions, looks up all nine and
// prints one "ext:" line for each; otherwise looks up none.
void LookUpGLExtensions();
