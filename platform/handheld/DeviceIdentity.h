// The handheld's device identifier, made from the hardware addresses of its
// network adapters.
#pragma once

#include <cstdint>

// The identifier once computed; 0 until then.
extern uint32_t CachedDeviceId;

// The largest adapter value mixed with a fixed constant, computed once per
// run. Without the adapter library a fixed fallback is answered and nothing
// is cached, so a later call tries again; a failed adapter call caches the
// fallback.
uint32_t DeviceIdFromAdapters();
