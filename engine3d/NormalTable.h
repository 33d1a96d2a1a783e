// The 162 unit normals of the MD2 model format, in that format's order. The
// order is part of the native object file format: corners store indices.
#pragma once

inline constexpr int kNormalCount = 162;
extern const float NormalTable[kNormalCount][3];

// Index of the table entry closest in direction to v; later entries win
// ties and a zero vector gives 0.
int NearestNormalIndex(const float v[3]);

// Texture-space basis of one triangle, neither vector normalised; writes
// nothing when the texture mapping is degenerate (|det| <= 0.00001).
void TriangleTangentBasis(const float c0[3], const float c1[3], const float c2[3],
                          const float t0[2], const float t1[2], const float t2[2],
                          float tangent[3], float binormal[3]);
