// The jump sound: a short two-part croak as a 16-bit mono WAV file.
#pragma once

#include <cstdint>
#include <vector>

inline constexpr int kCroakSampleRate = 22050;

std::vector<int16_t> CroakSamples();
// The RIFF/WAVE file of 16-bit mono samples, written field by field.
std::vector<uint8_t> EncodeWav16(const std::vector<int16_t>& samples, int sampleRate);
