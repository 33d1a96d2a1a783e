/*
 * Synthesises a two-syllable frog croak and packs it as 16-bit mono samples into a WAV byte
 * stream. CroakSamples mixes the syllables into a 0.34-second float buffer at kCroakSampleRate,
 * then scales, clamps and rounds each sample to int16. EncodeWav16 writes the RIFF header and the
 * data little-endian through the Put helpers.
 */
#include "tools/mkmedia/FrogSound.h"

#include <cmath>

namespace {

constexpr float kPi = 3.14159265f;

// Writes the low 16 bits, least significant byte first.
void PutU16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  PutU16(out, v & 0xFFFF);
  PutU16(out, v >> 16);
}
void PutTag(std::vector<uint8_t>& out, const char* tag) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(tag[i]));
}

// One syllable: a buzzing pulse train whose pitch falls, rasped by a fast
// tremolo and rounded by a one-pole low-pass.
void AddSyllable(std::vector<float>& out, float start, float length, float pitchFrom, float pitchTo) {
  float phase = 0, smoothed = 0;
  const int first = static_cast<int>(start * kCroakSampleRate);
  const int count = static_cast<int>(length * kCroakSampleRate);
  // Samples that would fall past the end of the buffer are dropped, so a syllable never grows the
  // mix.
  for (int i = 0; i < count && first + i < static_cast<int>(out.size()); ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(count);
    const float pitch = pitchFrom + (pitchTo - pitchFrom) * t;
    phase += pitch / kCroakSampleRate;
    // Keeps the phase in 0..1 so that the pulse test below sees one cycle.
    phase -= std::floor(phase);
    // Over the first 0.15 of a cycle the value falls from 1 to 0, and it reaches -1 at 0.3; the
    // rest of the cycle sits at -0.4.
    const float buzz = phase < 0.3f ? 1.0f - phase / 0.15f : -0.4f;  // narrow pulses
    const float rasp = 0.65f + 0.35f * std::sin(2 * kPi * 38 * static_cast<float>(i) / kCroakSampleRate);
    // Half a sine over the syllable, times a linear fade-in over its first tenth.
    const float envelope = std::sin(kPi * t) * (t < 0.1f ? t / 0.1f : 1.0f);
    // A one-pole low-pass: each sample moves 35% of the way toward the buzz.
    smoothed += (buzz - smoothed) * 0.35f;
    out[static_cast<size_t>(first + i)] += smoothed * rasp * envelope;
  }
}

}  // namespace

std::vector<int16_t> CroakSamples() {
  // 0.34 s holds the second syllable, which ends at 0.15 + 0.18 = 0.33 s.
  std::vector<float> mix(static_cast<size_t>(kCroakSampleRate * 0.34f), 0.0f);
  AddSyllable(mix, 0.0f, 0.11f, 170, 120);   // "rib"
  AddSyllable(mix, 0.15f, 0.18f, 150, 95);   // "bit"
  std::vector<int16_t> samples;
  samples.reserve(mix.size());
  // Each sample is scaled by 0.7, clamped to -1..1 and mapped to ±32000, which stays inside the
  // int16 range.
  for (float s : mix) samples.push_back(static_cast<int16_t>(std::lround(std::fmax(-1.0f, std::fmin(1.0f, s * 0.7f)) * 32000)));
  return samples;
}

std::vector<uint8_t> EncodeWav16(const std::vector<int16_t>& samples, int sampleRate) {
  const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
  std::vector<uint8_t> out;
  PutTag(out, "RIFF");
  // The RIFF size counts everything after this field: 4 + 8 + 16 + 8 = 36 header bytes, plus the
  // data.
  PutU32(out, 36 + dataBytes);
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  PutU32(out, 16);
  PutU16(out, 1);  // PCM
  PutU16(out, 1);  // mono
  PutU32(out, static_cast<uint32_t>(sampleRate));
  PutU32(out, static_cast<uint32_t>(sampleRate) * 2);  // bytes per second
  PutU16(out, 2);                                       // bytes per frame
  PutU16(out, 16);                                      // bits per sample
  PutTag(out, "data");
  PutU32(out, dataBytes);
  // Each sample is written as its uint16 bit pattern, two bytes little-endian.
  for (int16_t s : samples) PutU16(out, static_cast<uint16_t>(s));
  return out;
}

