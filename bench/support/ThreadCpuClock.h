#pragma once
// CPU seconds the calling thread has used. On a shared machine the wall
// clock also counts the time other programs held the core; this clock does
// not, so a speed figure from it moves less with the machine's load.
#include <ctime>

namespace ostra::bench {

inline double ThreadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

} // namespace ostra::bench
