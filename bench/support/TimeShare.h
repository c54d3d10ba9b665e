#pragma once
// The mean wall time of one benchmark iteration as a percentage of a budget
// (a display frame, an audio frame), reported as a named counter when the
// benchmark's loop ends.
#include <benchmark/benchmark.h>

#include <chrono>

namespace ostra::bench {

inline constexpr double kFrameSeconds = 1.0 / 60.0;

class TimeShare {
public:
    TimeShare(benchmark::State& state, const char* name, double budgetSeconds)
        : state(state), name(name), budget(budgetSeconds), start(std::chrono::steady_clock::now())
    {
    }
    ~TimeShare()
    {
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (state.iterations() > 0)
            state.counters[name] = seconds / double(state.iterations()) / budget * 100.0;
    }
    TimeShare(const TimeShare&) = delete;
    TimeShare& operator=(const TimeShare&) = delete;

private:
    benchmark::State& state;
    const char* name;
    double budget;
    std::chrono::steady_clock::time_point start;
};

// Wall time per iteration as a percentage of a 60 Hz frame ("frame_%").
class FrameShare : public TimeShare {
public:
    explicit FrameShare(benchmark::State& state) : TimeShare(state, "frame_%", kFrameSeconds) {}
};

} // namespace ostra::bench
