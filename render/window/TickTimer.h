#pragma once
// Turns clock readings into the elapsed time handed to each tick: never 0
// (the first tick gets the smallest positive float) and never more than a
// quarter second, however long an iteration stalled.
namespace ostra {

class TickTimer {
public:
    static constexpr float kMaxElapsed = 0.25f;

    // now in seconds; returns the time since the previous call.
    float Next(double now);

private:
    double lastTickTime = -1.0;
};

} // namespace ostra
