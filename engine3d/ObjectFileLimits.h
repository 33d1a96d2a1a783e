// How much one object file may make, in either form. An object file
// describes its mesh compactly: a text file may list a count and leave its
// entries to the end of the file (missing tokens read as 0), and a native
// file's few bytes per corner become a float vertex of almost a hundred bytes
// per triangle corner in every frame. Without a bound a few megabytes of
// file expand into gigabytes; a file that would make more than these is a
// failed load (a read error), refused before the storage is made.
//
// Every bound lies far above what any object drawn by this engine holds: its
// positions are bytes, 256 steps per axis, so a frame's useful detail ends
// long before a quarter of a million polygons, and a whole animated object
// of two million draw vertices (700,000 triangles summed over its frames)
// already fills about 180 MB.
#pragma once

#include <cstddef>
#include <cstdint>

// Animation frames of one object.
inline constexpr int64_t kMaxObjectFrames = 16384;
// Packed corners of all frames together, group markers included (in a text
// file: a marker and the corners of every polygon, once per frame). A
// texture coordinate belongs to a corner position, so their count has the
// same bound.
inline constexpr int64_t kMaxObjectCorners = int64_t{1} << 21;
// Draw vertices (three per triangle) of all frames together.
inline constexpr int64_t kMaxObjectDrawVertices = int64_t{1} << 21;
// Text form: polygons, and vertices of all frames together.
inline constexpr int64_t kMaxObjectPolygons = int64_t{1} << 18;
inline constexpr int64_t kMaxObjectVertices = int64_t{1} << 21;
// The file itself, read whole before it is decoded: a longer one is refused
// by its size, unread.
inline constexpr size_t kMaxObjectFileBytes = size_t{256} << 20;

// True when frames each of cornersPerFrame corners making drawPerFrame draw
// vertices stay within the corner and draw-vertex bounds.
constexpr bool FramesWithinObjectBounds(int64_t frames, int64_t cornersPerFrame, int64_t drawPerFrame) {
  if (frames <= 0) return true;
  return frames <= kMaxObjectFrames && cornersPerFrame <= kMaxObjectCorners / frames &&
         drawPerFrame <= kMaxObjectDrawVertices / frames;
}
