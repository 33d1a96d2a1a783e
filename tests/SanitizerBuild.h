// Whether this test program is built with AddressSanitizer: tests that
// need a tight address space, or that bound the time of a large run, skip
// themselves there.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define CORVANE_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CORVANE_ADDRESS_SANITIZER 1
#endif
#endif
