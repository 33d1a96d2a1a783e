/*
 * Makes unit shapes (a sphere and an axis-aligned box) as flat triangle lists, builds affine
 * placements for ellipsoids and limbs, and writes placed corners into a mesh frame. Every triangle
 * passes through AddFacing, which checks its winding against an outward direction and swaps two
 * corners when needed, so shapes come out front-facing whatever order their corners were listed
 * in. A frame is filled by calling StartTriangleList once and then EmitShape for each part.
 */
#include "tools/mkmedia/MeshShapes.h"

#include <cmath>

#include "engine3d/MeshAuthoring.h"
#include "engine3d/MeshRecords.h"

Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }

namespace {

constexpr float kPi = 3.14159265f;

Vec3 Cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec3 Normalised(Vec3 a) {
  const float length = std::sqrt(Dot(a, a));
  // A zero vector comes back unchanged rather than being divided by zero.
  return length > 0 ? a * (1 / length) : a;
}

// Appends a triangle facing `outward`. The engine takes a triangle as facing
// the side from which its corners run clockwise: its normal is
// (c - b) x (b - a).
void AddFacing(Shape& shape, ShapeCorner a, ShapeCorner b, ShapeCorner c, Vec3 outward) {
  // Swapping b and c reverses the corner order and so flips this normal's sign; an outward
  // direction at right angles to the normal (dot product 0) leaves the order alone.
  const Vec3 normal = Cross(c.position - b.position, b.position - a.position);
  if (Dot(normal, outward) < 0) std::swap(b, c);
  shape.push_back(a);
  shape.push_back(b);
  shape.push_back(c);
}

void AddQuadFacing(Shape& shape, const ShapeCorner q[4], Vec3 outward) {
  AddFacing(shape, q[0], q[1], q[2], outward);
  AddFacing(shape, q[0], q[2], q[3], outward);
}

}  // namespace

Shape UnitSphere(int rings, int segments, uint32_t colour, TextureWindow texture) {
  auto corner = [&](int ring, int segment) {
    // Theta runs from 0 at the top pole (y = 1) to pi at the bottom; with 8 rings, ring 4 gives
    // theta pi/2, the equator.
    const float theta = kPi * static_cast<float>(ring) / static_cast<float>(rings);
    const float phi = 2 * kPi * static_cast<float>(segment) / static_cast<float>(segments);
    ShapeCorner c;
    c.position = {std::sin(theta) * std::sin(phi), std::cos(theta), std::sin(theta) * std::cos(phi)};
    c.u = texture.u0 + (texture.u1 - texture.u0) * static_cast<float>(segment) / static_cast<float>(segments);
    // The last segment's far edge has phi 2 pi, the same position as segment 0 but with u at u1,
    // so the texture seam gets its own corners.
    c.v = texture.v0 + (texture.v1 - texture.v0) * static_cast<float>(ring) / static_cast<float>(rings);
    c.colour = colour;
    return c;
  };
  Shape shape;
  for (int ring = 0; ring < rings; ++ring) {
    for (int segment = 0; segment < segments; ++segment) {
      // The corners run round the band's quad, so q0-q1-q2 and q0-q2-q3 cover it.
      const ShapeCorner q[4] = {corner(ring, segment), corner(ring + 1, segment),
                                corner(ring + 1, segment + 1), corner(ring, segment + 1)};
      // On a sphere centred at the origin, the average of a band's corners points away from the
      // centre, so it serves as the outward direction.
      const Vec3 middle = (q[0].position + q[1].position + q[2].position + q[3].position) * 0.25f;
      // At ring 0, q[0] and q[3] both sit on the pole because sin 0 is 0, so the quad shrinks to
      // q0-q1-q2; at the last ring, q[1] and q[2] meet at the bottom pole, which leaves q0-q1-q3.
      if (ring == 0)  // the top band is a fan of triangles
        AddFacing(shape, q[0], q[1], q[2], middle);
      else if (ring == rings - 1)
        AddFacing(shape, q[0], q[1], q[3], middle);
      else
        AddQuadFacing(shape, q, middle);
    }
  }
  return shape;
}

Shape Box(Vec3 low, Vec3 high, uint32_t colour, float unitsPerRepeat) {
  Shape shape;
  // Texture coordinates are world coordinates times r, so a picture repeats every unitsPerRepeat
  // units. A wall seven rows high (6.93) with a repeat of 1.98 has v going from 0 to -3.5.
  const float r = 1 / unitsPerRepeat;
  // Each face: its outward axis (0 x, 1 y, 2 z), its side, and the two axes
  // its texture runs along (u across, v down).
  struct Face {
    int axis;
    bool high;
    int uAxis, vAxis;
  };
  const Face faces[] = {{0, false, 2, 1}, {0, true, 2, 1}, {1, false, 0, 2},
                        {1, true, 0, 2},  {2, false, 0, 1}, {2, true, 0, 1}};
  auto get = [](Vec3 p, int axis) { return axis == 0 ? p.x : axis == 1 ? p.y : p.z; };
  auto set = [](Vec3& p, int axis, float value) { (axis == 0 ? p.x : axis == 1 ? p.y : p.z) = value; };
  for (const Face& face : faces) {
    ShapeCorner q[4];
    const int corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int k = 0; k < 4; ++k) {
      // Every axis of p is set in the next three lines: the face's own axis from low or high, and
      // the other two from the corner pattern.
      Vec3 p;
      set(p, face.axis, get(face.high ? high : low, face.axis));
      set(p, face.uAxis, get(corners[k][0] ? high : low, face.uAxis));
      set(p, face.vAxis, get(corners[k][1] ? high : low, face.vAxis));
      q[k].position = p;
      q[k].u = get(p, face.uAxis) * r;
      q[k].v = -get(p, face.vAxis) * r;  // up the face is up the picture
      q[k].colour = colour;
    }
    // Only the face's axis is set, to +1 or -1; the other two stay at 0.
    Vec3 outward;
    set(outward, face.axis, face.high ? 1.0f : -1.0f);
    AddQuadFacing(shape, q, outward);
  }
  return shape;
}

// A diagonal map whose determinant is the product of the radii, so positive radii keep the
// winding.
Placement Ellipsoid(Vec3 centre, Vec3 radii) {
  Placement p;
  p.x = {radii.x, 0, 0};
  p.y = {0, radii.y, 0};
  p.z = {0, 0, radii.z};
  p.at = centre;
  return p;
}

Placement Limb(Vec3 from, Vec3 to, float radius, Vec3 side) {
  const Vec3 axis = to - from;
  const Vec3 d = Normalised(axis);
  const Vec3 n1 = Normalised(Cross(d, side));
  // d x (n1 x d) equals n1 for unit vectors at right angles, so det(n1, d, n2) = 1; the
  // placement's determinant is then radius squared times half the limb length. If side were
  // parallel to d, the cross product would be zero and n1 would stay zero.
  const Vec3 n2 = Cross(n1, d);  // n1, d, n2 keep a positive determinant
  Placement p;
  p.x = n1 * radius;
  // The unit sphere's y range of -1..1 maps onto from..to, centred on their midpoint.
  p.y = axis * 0.5f;
  p.z = n2 * radius;
  p.at = (from + to) * 0.5f;
  return p;
}

void StartTriangleList(MeshFrame& frame) { AddGroupMarker(frame, kGroupList); }

void EmitShape(MeshFrame& frame, const Shape& shape, const Placement& placement) {
  // Corners go out in the shape's own order, so frames built from the same shapes list matching
  // vertices at matching indices.
  for (const ShapeCorner& c : shape) {
    const Vec3 p = placement.Apply(c.position);
    AddSourceVertex(frame, p.x, p.y, p.z, c.u, c.v, c.colour);
  }
}
