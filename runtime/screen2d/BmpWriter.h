// Writing 24-bit BMP files: a 54-byte header, then bottom-up rows of blue,
// green, red padded with zeros to a multiple of 4 bytes.
#pragma once

#include <cstdint>
#include <vector>

// The whole file for `width` x `height` pixels taken from `pixels` (3 bytes
// blue, green, red each), whose rows lie `sourceRowLength` pixels apart.
// Source row 0 is the bottom line unless `topDown` is set.
std::vector<uint8_t> EncodeBmp24(const uint8_t* pixels, int32_t width, int32_t height,
                                 int32_t sourceRowLength, bool topDown);

// Writes the file through the case-blind open; false when the path is null
// or the file could not be written completely.
bool WriteBmp24(const char* path, const uint8_t* pixels, int32_t width, int32_t height,
                int32_t sourceRowLength, bool topDown);
