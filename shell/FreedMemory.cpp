/*
 * Trims the C library's heap, at once or through a zero-delay timer, under glibc only.
 */
#include "FreedMemory.h"

#include <QTimer>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace tesmira {

void ReturnFreedMemorySoon() {
#if defined(__GLIBC__)
    QTimer::singleShot(0, [] { ReturnFreedMemory(); });
#endif
}

void ReturnFreedMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace tesmira
