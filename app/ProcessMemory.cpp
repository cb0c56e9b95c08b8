#include "app/ProcessMemory.h"

#include <malloc.h>

namespace app {

void settleProcessMemory() {
#ifdef M_ARENA_MAX
    mallopt(M_ARENA_MAX, 2);
#endif
}

void releaseFreedMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace app
