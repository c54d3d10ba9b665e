/*
 * Tells which marker of the time ruler the pointer is close enough to grab: 0 for the loop point,
 * 1 for the release point and -1 for neither.
 */
#include "editors/instrument/envelopes/EnvelopeEditor.h"

#include <cstdlib>
#include <limits>

#include "model/envelopes/Envelope.h"

namespace ostra {

int EnvelopeEditor::GetLoopOrReleaseAtPosition(int x) const
{
    if (!envelope || envelope->IsChannelStyle() || (!envelope->HasLoopPoint() && !envelope->HasReleasePoint()))
        return -1;
    // A missing marker counts as infinitely far, so the other one wins.
    constexpr int None = std::numeric_limits<int>::max();
    const int loop = envelope->HasLoopPoint() ? std::abs(x - EnvelopeToPixelX(envelope->Loop())) : None;
    const int release = envelope->HasReleasePoint() ? std::abs(x - EnvelopeToPixelX(envelope->Release())) : None;
    const int nearest = std::min(loop, release);
    // The reach is half the ruler's height: at 18 pixels a distance of 9 still hits and 10 misses.
    if (float(nearest) > float(timelineSizeY) / 2.0f)
        return -1;
    // At equal distance the release point wins.
    return loop < release ? 0 : 1;
}

} // namespace ostra
