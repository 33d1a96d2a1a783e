// Bounds both programs' sound readers keep, far beyond any real effect or
// piece of music, so that a small file cannot cost far more than its size.
#pragma once

#include <cstdint>

// A sound's samples once converted to what the mixer plays.
inline constexpr uint64_t kMaxDecodedSoundBytes = uint64_t{64} << 20;
// Chunks a WAV may hold before its data: each costs a seek, however small.
inline constexpr uint32_t kMaxWavChunksBeforeData = 1024;
