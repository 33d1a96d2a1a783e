// Lights and fog on the handheld: no GL light and no effect light is ever
// switched on, so meshes always draw unlit with their vertex or texture
// colours; fog is only a switch.
#include <GL/gl.h>

#include "engine3d/Rainbows3D.h"

void Rainbows3D::SetLight(int32_t, uint32_t, float, float, float, float, float, float, float,
                          int32_t) {}

void Rainbows3D::SetHeadLight(int32_t, uint32_t) {}

void Rainbows3D::SetFog(int32_t colour, int32_t, float, float) {
  if (colour == -1)
    glDisable(GL_FOG);
  else
    glEnable(GL_FOG);
}
