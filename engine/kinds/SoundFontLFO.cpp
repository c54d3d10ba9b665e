#include "engine/kinds/SoundFontLFO.h"

#include <algorithm>
#include <cmath>

namespace ostra {

void SoundFontLFO::Update(float seconds)
{
    float used = 0.0f;
    if (delayTimer > 0.0f) {
        used = std::min(delayTimer, seconds);
        delayTimer -= seconds;
    }
    if (seconds > used) {
        // The value of the phase before this step.
        value = 2.0f * std::fabs(2.0f * phase - 1.0f) - 1.0f;
        phase += (seconds - used) * frequency;
        phase -= std::floor(phase);
    }
}

} // namespace ostra
