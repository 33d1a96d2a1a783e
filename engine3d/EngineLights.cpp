// Lights, the effect light, the head light and fog.
#include <GL/gl.h>

#include "engine3d/Rainbows3D.h"

namespace {

struct Colour4 {
  GLfloat c[4];
};

// Red comes from the low byte, green from bits 8 to 15 and blue from bits 16 to 23; the top byte
// is ignored. For example, 255 gives (1, 0, 0, alpha).
Colour4 ColourOf(uint32_t packed, float alpha) {
  return {{static_cast<float>(packed & 255) / 255.0f,
           static_cast<float>((packed >> 8) & 255) / 255.0f,
           static_cast<float>((packed >> 16) & 255) / 255.0f, alpha}};
}

constexpr uint32_t kLightMarkerColour = 8440063;  // red 255, green 200, blue 128
constexpr uint32_t kSpotMarkerColour = 7121633;   // red 225, green 170, blue 108

}  // namespace

void Rainbows3D::SetLight(int32_t n, uint32_t colour, float px, float py, float pz, float dx,
                          float dy, float dz, float cone, int32_t debug) {
  const Vector3f position = {px, py, pz};
  // A negative n sets up the effect light instead of a GL light: -3 selects shadow, -1 bump, and
  // any other negative value cel. A nonzero cone turns the effect on.
  if (n < 0) {
    effectOn = cone != 0.0f;
    effectPosition = position;
    const Colour4 c = ColourOf(colour, 1.0f);
    effectColour = {c.c[0], c.c[1], c.c[2]};
    if (n == -3) {
      effectKind = kEffectShadow;
      // The shadow pass follows effectOn, so -3 with cone 0 turns the pass off.
      SetShadowPass(effectOn);
    } else {
      effectKind = n == -1 ? kEffectBump : kEffectCel;
    }
    return;
  }

  // Light numbers wrap onto GL_LIGHT0..7; for example, 9 selects light 1.
  const int32_t index = n & 7;
  const GLenum light = GL_LIGHT0 + index;
  if (cone == 0.0f) {
    glDisable(light);
    lightMask &= static_cast<uint8_t>(~(1u << index));
    // GL lighting goes off only once no bit in lightMask remains set.
    if (lightMask == 0) glDisable(GL_LIGHTING);
    return;
  }
  glEnable(GL_LIGHTING);
  glEnable(light);
  lightMask |= static_cast<uint8_t>(1u << index);
  glEnable(GL_COLOR_MATERIAL);
  // With colour material on, glColor calls drive the diffuse colour of the material.
  glColorMaterial(GL_FRONT_AND_BACK, GL_DIFFUSE);

  const Colour4 diffuse = ColourOf(colour, 1.0f);
  const Colour4 noSpecular = {{0.0f, 0.0f, 0.0f, 1.0f}};
  Vector3f direction = {dx, dy, dz};
  // With identity loaded, GL_POSITION is read in eye space, so w = 0 gives a directional light
  // towards the viewer whatever the camera. This return also skips the debug markers.
  if (px == 0.0f && py == 0.0f && pz == 0.0f && dx == 0.0f && dy == 0.0f && dz == 0.0f) {
    // Along the view axis, whatever the camera.
    const GLfloat towardsViewer[4] = {0.0f, 0.0f, 1.0f, 0.0f};
    glPushMatrix();
    glLoadIdentity();
    glLightfv(light, GL_POSITION, towardsViewer);
    glPopMatrix();
    glLightfv(light, GL_DIFFUSE, diffuse.c);
    glLightfv(light, GL_SPECULAR, noSpecular.c);
    glLightf(light, GL_SPOT_CUTOFF, 180.0f);
    return;
  }
  const GLfloat positional[4] = {px, py, pz, 1.0f};
  if (cone == 180.0f) {
    // A directional GL position points towards the light, so the shining direction is negated; for
    // example, (0,-1,0) shining down becomes (0,1,0).
    const Vector3f towards = EngineNormalise(direction * -1.0f);
    const GLfloat directional[4] = {towards.x, towards.y, towards.z, 0.0f};
    glLightf(light, GL_SPOT_CUTOFF, 180.0f);
    glLightfv(light, GL_POSITION, directional);
    glLightfv(light, GL_DIFFUSE, diffuse.c);
    glLightfv(light, GL_SPECULAR, noSpecular.c);
  } else if (cone <= 90.0f) {
    direction = EngineNormalise(direction);
    const GLfloat spotDirection[3] = {direction.x, direction.y, direction.z};
    // Cones from 0 to 90 degrees become spot lights with that cutoff, and their specular colour
    // matches the diffuse colour.
    glLightf(light, GL_SPOT_CUTOFF, cone);
    glLightfv(light, GL_POSITION, positional);
    glLightfv(light, GL_SPOT_DIRECTION, spotDirection);
    glLightfv(light, GL_DIFFUSE, diffuse.c);
    glLightfv(light, GL_SPECULAR, diffuse.c);
  } else {
    // Cones above 90 degrees other than 180 give a positioned light with no cutoff, since GL takes
    // only 0..90 or 180 as a cutoff.
    glLightf(light, GL_SPOT_CUTOFF, 180.0f);
    glLightfv(light, GL_POSITION, positional);
    glLightfv(light, GL_DIFFUSE, diffuse.c);
    glLightfv(light, GL_SPECULAR, diffuse.c);
  }
  if (debug != 0) {
    DrawPoint(position, kLightMarkerColour, 40.0f);
    // Only spot lights get a direction line, 500 units along the normalised direction.
    if (cone <= 90.0f) DrawLine(position, position + direction * 500.0f, kSpotMarkerColour, 3.0f);
  }
}

void Rainbows3D::SetHeadLight(int32_t n, uint32_t colour) {
  // Passes debug 1, but the all-zero position and direction return before any marker is drawn.
  SetLight(n, colour, 0, 0, 0, 0, 0, 0, 180.0f, 1);
}

void Rainbows3D::SetFog(int32_t colour, int32_t exponential, float a, float b) {
  // Only -1 turns fog off; ColourFromNumber also maps 4294967295 to -1.
  if (colour == -1) {
    glDisable(GL_FOG);
    return;
  }
  glEnable(GL_FOG);
  if (exponential != 0) {
    glFogi(GL_FOG_MODE, GL_EXP);
    glFogf(GL_FOG_DENSITY, a);
  } else {
    glFogi(GL_FOG_MODE, GL_LINEAR);
    // Linear fog with both a and b set to 0 spans the projection's near and far planes.
    if (a == 0.0f && b == 0.0f) {
      a = nearPlane;
      b = farPlane;
    }
    glFogf(GL_FOG_START, a);
    glFogf(GL_FOG_END, b);
  }
  glFogfv(GL_FOG_COLOR, ColourOf(static_cast<uint32_t>(colour), 0.0f).c);
}
