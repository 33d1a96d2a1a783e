// Puts a fuzz input into a file on the emulated device, whose root is a
// private temporary folder.
#pragma once

#include <cstddef>
#include <cstdint>

// The device path of the file now holding the input.
const char16_t* WriteInputFile(const uint8_t* data, size_t size);
