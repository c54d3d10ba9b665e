/*
 * Turns on flushing in the calling thread's own floating-point control register, reading it first
 * so that its other bits stay; on other processors the call does nothing.
 */
#include "system/Denormals.h"

#if defined(__x86_64__) || defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace oc {

void DisableDenormalsForCurrentThread()
{
#if defined(__x86_64__) || defined(__SSE__)
    constexpr unsigned kFlushToZero = 0x8000;
    constexpr unsigned kDenormalsAreZero = 0x0040;
    _mm_setcsr(_mm_getcsr() | kFlushToZero | kDenormalsAreZero);
#elif defined(__aarch64__)
    unsigned long fpcr;
    __asm__ volatile("mrs %0, fpcr" : "=r"(fpcr));
    fpcr |= 1ul << 24; // FZ
    __asm__ volatile("msr fpcr, %0" : : "r"(fpcr));
#endif
}

} // namespace oc
