// The handheld's device identifier, made from the hardware addresses of its
// network adapters.
#pragma once

#include <cstdint>

#include "runtime/BuildSettings.h"

// Fixed settings of this program: the identifier is the adapter value
// exclusive-or the mixing constant, or the fallback when there is none.
inline constexpr uint32_t kDeviceIdMix = 0x5C0E7A93;
inline constexpr uint32_t kFallbackDeviceId = 0x0C0DE0FF;

// The identifier once computed; 0 until then.
extern uint32_t CachedDeviceId;

// The largest adapter value mixed with a fixed constant, computed once per
// run. Without the adapter library a fixed fallback is answered and nothing
// is cached, so a later call tries again; a failed adapter call caches the
// fallback.
uint32_t DeviceIdFromAdapters();

// The identifier as the language's number: a float keeps its top 24
// significant bits.
Number DeviceIdNumber();
