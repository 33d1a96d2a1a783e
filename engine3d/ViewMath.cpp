/*
 * Pure float arithmetic for the view: the cull cone's tangent, the glFrustum or glOrtho box, a
 * sphere-against-cone test, and the pair of animation frames a draw blends. ViewConeVisible takes
 * its tangent from CullTangentForFov.
 */
#include "engine3d/ViewMath.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "runtime/core/NumberConvert.h"

namespace {

// 89 degrees in radians, as a float.
constexpr float kWidestHalfAngle = 1.5533430576324463f;

// Square root by halving the float's exponent on its bit pattern; coarse, and
// only its square is used, so a sign it produces does not matter.
float ExponentHalvingSqrt(float x) {
  // For x = 4.0f: 0x40800000 - 0x3F800000 = 0x01000000. Halved, that is 0x00800000; adding one
  // back gives 0x40000000, which is 2.0f.
  const uint32_t one = std::bit_cast<uint32_t>(1.0f);
  return std::bit_cast<float>((std::bit_cast<uint32_t>(x) - one) / 2 + one);
}

// The clamp runs in 64 bits so that o + 1 cannot overflow. frameCount must be at least 1 so that
// 0..frameCount - 1 is not empty.
int32_t ClampFrame(int64_t frame, int32_t frameCount) {
  return static_cast<int32_t>(std::clamp<int64_t>(frame, 0, frameCount - 1));
}

}  // namespace

float CullTangentForFov(float fovDegrees) {
  // Orthographic views (fov not above 0, NaN included) and fields wider than
  // 84 degrees get the widest cone.
  if (!(fovDegrees > 0.0f) || !(fovDegrees + 5.0f <= 89.0f)) return std::tan(kWidestHalfAngle);
  // The fov is widened by 5 degrees and divided by degrees per radian, so fov 45 gives tan(50°) ≈
  // 1.19.
  return std::tan((fovDegrees + 5.0f) / 57.29578f);
}

// This is an odd polynomial evaluated by Horner's rule, so a negated argument gives the negated
// result.
float PolynomialTangent(float x) {
  const float x2 = x * x;
  return x *
         (1.0f + x2 * (0.3333314f +
                       x2 * (0.1333924f +
                             x2 * (0.05337406f +
                                   x2 * (0.02456509f + x2 * (0.002900525f + x2 * 0.009516809f))))));
}

ProjectionBox ProjectionBoxFor(float nearPlane, float farPlane, float fovDegrees, float aspect) {
  const bool orthographic = !(fovDegrees > 0.0f);
  // π/360 turns the full fov in degrees into its half-angle in radians; fov 90 with near 1 gives s
  // ≈ 1. Orthographic views negate the fov first, so a negative fov still gives a positive s.
  const float s = orthographic
                      ? 100.0f * nearPlane * PolynomialTangent(-fovDegrees * 3.1415927f / 360.0f)
                      : nearPlane * PolynomialTangent(fovDegrees * 3.1415927f / 360.0f);
  return {orthographic, -s * aspect, s * aspect, -s, s, nearPlane, farPlane};
}

bool ViewConeVisible(Vector3f eye, Vector3f target, float tangent, Vector3f centre, float radius) {
  const Vector3f d = EngineNormalise(target - eye);
  const Vector3f r = centre - eye;
  const float v = Dot(d, r);
  // A centre behind the eye counts as seen only when the eye lies inside the sphere.
  if (v < 0.0f) return EngineLength(r) <= radius;
  const Vector3f p = d * v;
  const Vector3f e = r - p;
  const Vector3f eUnit = EngineNormalise(e);
  // w is the cone's radius at the distance along the axis, widened by 5 per cent. The coarse
  // square root only feeds w², which Dot(edge, edge) yields.
  const float w = ExponentHalvingSqrt(Dot(p, p)) * tangent * 1.05f;
  const Vector3f edge = eUnit * w;
  return Dot(e, e) < Dot(edge, edge) + radius * radius;
}

FramePair SelectFramePair(int32_t fromFrame, int32_t toFrame, float time, bool interpolate,
                          int32_t frameCount) {
  // Without interpolation, toFrame becomes a and fromFrame becomes b, and time passes through
  // unchanged.
  if (!interpolate)
    return {ClampFrame(toFrame, frameCount), ClampFrame(fromFrame, frameCount), time};
  if (fromFrame == toFrame) {
    const int32_t frame = ClampFrame(fromFrame, frameCount);
    return {frame, frame, 0.0f};
  }
  // Out-of-range times wrap into 0..1: 1.25 and -0.25 both become 0.25.
  if (time > 1.0f || time < 0.0f) time = std::fabs(std::fmod(time, 1.0f));
  const float m = static_cast<float>(fromFrame) +
                  (static_cast<float>(toFrame) - static_cast<float>(fromFrame)) * time;
  const int64_t o = ToInt(m);
  const float fraction = m - static_cast<float>(o);
  // From 2 to 5 at time 0.5, m = 3.5. With o = 3 the pair is a = 3, b = 4, s = 0.5, and B + s·(A −
  // B) = 3.5.
  if (fromFrame < toFrame)
    return {ClampFrame(o, frameCount), ClampFrame(o + 1, frameCount), 1.0f - fraction};
  // When counting down, a and b swap and s becomes the fraction itself, so the blend is still o +
  // fraction = m.
  return {ClampFrame(o + 1, frameCount), ClampFrame(o, frameCount), fraction};
}
