// Column-major 4 x 4 float matrices as GL keeps them, built GL-free so the
// engine's arithmetic can be checked without a context.
#pragma once

#include "engine3d/Vector3f.h"

struct Matrix4f {
  float m[16];  // column-major: element (row r, column c) is m[c * 4 + r]
};

Matrix4f IdentityMatrix();
// a × b: b applies first to a vector.
Matrix4f Multiply(const Matrix4f& a, const Matrix4f& b);
Matrix4f TranslationMatrix(Vector3f t);
Matrix4f ScaleMatrix(Vector3f s);
// The matrix glRotatef makes: angle in degrees about the normalised axis;
// a zero axis gives the identity.
Matrix4f RotationMatrix(float angleDegrees, Vector3f axis);
// The look-at view as gluLookAt builds it: rows S, U, F from F = eye - target,
// S = up × F, U = F × S (each normalised when not of length 0), followed by a
// translation by -eye.
Matrix4f LookAtMatrix(Vector3f eye, Vector3f target, Vector3f up);
// The point p transformed by the matrix with w = 1 (w of the result dropped).
Vector3f TransformPoint(const Matrix4f& a, Vector3f p);
// Rᵀ (p - T) for the upper-left 3 × 3 part R and translation T of a matrix:
// the inverse of a rigid transform (scaling is not undone).
Vector3f RigidInverseTransform(const Matrix4f& a, Vector3f p);
