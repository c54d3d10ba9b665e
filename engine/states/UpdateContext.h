#pragma once
// What the channel states learn once per model update.
namespace ostra {

struct UpdateContext {
    // Player tick at the start of the update, with the sub-tick fraction.
    double PlayerTick = 0.0;
    // Seconds covered by this update.
    double Delta = 0.0;
    // Seconds since the song began at the update.
    double Time = 0.0;
    // Tempo used for the update.
    double Bpm = 0.0;
};

} // namespace ostra
