// The native object file: a mesh's palette, texture coordinates and packed
// frames, little-endian, field by field.
//
//   u32 magic 0x00C6B317, f64 version 1.02, i32 F frames, i32 P palette
//   entries, i32 T texture coordinates; P x u32 palette; T x (f32 u, f32 v);
//   F x frame: i32 N corners, 3 x f32 offset, 3 x f32 scale,
//              N x (u8 x, y, z, normal index, colour index).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine3d/MeshObject.h"

inline constexpr uint32_t kNativeObjectMagic = 0x00C6B317u;
inline constexpr double kNativeObjectVersion = 1.02;

// True when the bytes begin with the native magic.
bool HasNativeMagic(const uint8_t* data, size_t size);
std::vector<uint8_t> EncodeNativeObject(const MeshObject& mesh);
// Fills the (empty) mesh from a native image; false for a file that is cut
// short or inconsistent (wrong version, counts beyond the file, palette,
// normal or texture indices out of range, frames of differing structure,
// non-finite numbers).
bool DecodeNativeObject(const uint8_t* data, size_t size, MeshObject& mesh);
