/*
 * Each stage gets up to a quarter of the width, and a higher rate makes its segment shorter. The
 * level scales both the heights and the stage widths.
 */
#include "editors/instrument/controls/YMEnvelopeShape.h"

#include <cmath>

namespace ostra {

namespace {

// The sustain level register counts down from the peak in 16 steps.
constexpr float kSustainSteps = 15.0f;

// A maximum of 0 can make the divisions yield NaN or infinity, whose conversion to int is
// undefined, so those become 0.
int Pixel(float value) { return std::isfinite(value) ? int(value) : 0; }

} // namespace

std::array<YMEnvelopePoint, 5> YMEnvelopeShape(const YMEnvelopeRegisters& r, const YMEnvelopeMaxima& max, int width,
                                               int height)
{
    const float w = float(width);
    // Level works as attenuation: 0 gives the full shape, the maximum a flat line on the bottom
    // edge.
    const float f = (max.level - r.level) / max.level;
    const float quarter = 0.25f * w * f;
    const float xa = (max.attackRate - r.attackRate) / max.attackRate * quarter;
    const float hp = f * float(height * 9 / 10);
    // Without decay the peak is held. Otherwise level 0 stays at the peak and 15 reaches the
    // bottom.
    const float hs = r.decayRate == 0 ? hp : (kSustainSteps - r.sustainLevel) * (hp / kSustainSteps);
    float hr = float(Pixel(hs) / 2);
    const float xd = xa + (max.decayRate - r.decayRate) / max.decayRate * quarter;
    float xs = xd + quarter;
    if (max.sustainRate == 1) {
        // An on/off switch that holds the sustain level.
        if (r.sustainRate == 1)
            hr = hs;
    } else if (r.sustainRate != 0) {
        xs = xd + (max.sustainRate - r.sustainRate) / max.sustainRate * quarter;
    } else {
        hr = hs;
    }
    float xr = w, endHeight = hr;
    // Rate 0 never releases: the line runs level to the right edge.
    if (r.releaseRate != 0) {
        xr = xs + f * (max.releaseRate - r.releaseRate) / max.releaseRate * 0.25f * w;
        endHeight = 0;
    }
    const float h = float(height);
    return {YMEnvelopePoint{0, height}, YMEnvelopePoint{Pixel(xa), Pixel(h - hp)},
            YMEnvelopePoint{Pixel(xd), Pixel(h - hs)}, YMEnvelopePoint{Pixel(xs), Pixel(h - hr)},
            YMEnvelopePoint{Pixel(xr), Pixel(h - endHeight)}};
}

} // namespace ostra
