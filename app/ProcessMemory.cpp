#include "app/ProcessMemory.h"

#include <malloc.h>

namespace app {

void settleProcessMemory() {
#if defined(__GLIBC__)
    mallopt(M_ARENA_MAX, 2);
    // Pictures are large blocks that come and go: with the threshold fixed (glibc raises it after
    // each large free, after which such blocks come from the heap and stay resident once freed) they
    // are mapped apart and go back to the system when freed.
    mallopt(M_MMAP_THRESHOLD, 256 << 10);
    mallopt(M_TRIM_THRESHOLD, 1 << 20);
#endif
}

void releaseFreedMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace app
