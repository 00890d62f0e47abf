#pragma once

#include <sys/resource.h>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define ZET_SHADOW_MEMORY 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) ||                         \
    __has_feature(memory_sanitizer)
#define ZET_SHADOW_MEMORY 1
#endif
#endif

// The address space of a test program that reads hostile files or texts: about
// three times what one takes (600 MB). A fault that keeps what the reader
// should drop (a line without end, /dev/zero read as a picture) then meets a
// failing allocation within seconds, instead of growing until the system's
// out-of-memory killer ends some process.
inline constexpr rlim_t HostileTestAddressSpace = rlim_t{2} << 30;

// Limits this process's address space from its construction on; a lower limit
// set from outside stays. Builds with the sanitizers that reserve terabytes of
// shadow memory cannot run under a limit: there it is not applied.
class AddressSpaceLimit {
public:
    explicit AddressSpaceLimit(rlim_t bytes) {
#ifdef ZET_SHADOW_MEMORY
        static_cast<void>(bytes);
#else
        rlimit limit{};
        if (getrlimit(RLIMIT_AS, &limit) != 0) {
            return;
        }
        if (limit.rlim_cur > bytes) {
            limit.rlim_cur = bytes;
        }
        Applied = setrlimit(RLIMIT_AS, &limit) == 0;
#endif
    }

    // Whether the limit holds.
    bool Applied = false;
};
