#pragma once
// The outline of one Yamaha FM operator's envelope: attack, decay, sustain
// and release drawn from the rates and levels, scaled by how loud the
// operator is. Five points from the bottom-left, in whole pixels, y down.
#include <array>

namespace ostra {

struct YMEnvelopeRegisters {
    float attackRate = 0, decayRate = 0, sustainRate = 0, sustainLevel = 0, releaseRate = 0, level = 0;
};

struct YMEnvelopeMaxima {
    float attackRate = 1, decayRate = 1, sustainRate = 1, releaseRate = 1, level = 1;
};

struct YMEnvelopePoint {
    int x = 0, y = 0;
};

std::array<YMEnvelopePoint, 5> YMEnvelopeShape(const YMEnvelopeRegisters& r, const YMEnvelopeMaxima& max, int width,
                                               int height);

} // namespace ostra
