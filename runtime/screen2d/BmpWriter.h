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

// Makes the file the whole new content of `path`: false when the path is null
// or the file could not be written completely, and then an old file of that
// name keeps what it held.
bool WriteBmp24(const char* path, const uint8_t* pixels, int32_t width, int32_t height,
                int32_t sourceRowLength, bool topDown);
