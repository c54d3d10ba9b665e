/*
 * Counts audio frames and reports an update whenever frame * N / D, rounded down, passes the last
 * update reached.
 */
#include "engine/players/UpdateScheduler.h"

namespace ostra {

void UpdateScheduler::Reset(Rational ratio, int32_t sampleRate)
{
    ratio_ = ratio;
    fastPath_ = ratio.Numerator == 1 && ratio.Denominator == 1 && sampleRate == 48000;
    frameNumber = 0;
    frequencyCounter = 0;
    lastUpdateFrame = 0;
}

int32_t UpdateScheduler::GetNumFramesToAdvance()
{
    if (fastPath_) {
        ++frameNumber;
        return 1;
    }
    const bool first = frameNumber == 0;
    const int64_t numerator = ratio_.Numerator;
    const int64_t denominator = ratio_.Denominator > 0 ? ratio_.Denominator : 1;
    // At ratio 1/2 the first call runs through frames 0 to 2 and returns 2; later calls return 0,
    // 2, 0, 2.
    for (;;) {
        const int32_t frame = frameNumber;
        const int32_t update = int32_t(int64_t(frame) * numerator / denominator);
        frameNumber = frame + 1;
        if (update > frequencyCounter) {
            const int32_t covered = frame - lastUpdateFrame;
            lastUpdateFrame = frame;
            frequencyCounter = update;
            return covered;
        }
        // With a numerator of zero or less no update ever comes, so even the first call must
        // leave.
        if (!first || numerator <= 0)
            return 0;
    }
}

} // namespace ostra
