/*
 * Walks the samples by index, with IncrementIndex wrapping at the end of a circular buffer, and
 * looks for places where the signal goes from zero or below to above zero. Both detectors first
 * skip a positive stretch already under way at the start, since its real crossing lies earlier.
 */
#include "render/oscilloscope/OscilloscopeTrigger.h"

#include <limits>

namespace ostra {

int OscilloscopeTrigger::IncrementIndex(int i, int step) const
{
    i += step;
    if (circular) {
        const int length = int(wav.size());
        // The remainder keeps the sign of i: in a ring of 16384, -3 stays -3 and needs the length
        // added to give 16381.
        i %= length;
        if (i < 0)
            i += length;
    }
    return i;
}

int OscilloscopeTrigger::MeasureDistance(int from, int to) const
{
    // In a ring of 16384, going from 16380 to 4 is 4 + 4 = 8 steps.
    if (circular && from > to)
        return (int(wav.size()) - from) + to;
    return to - from;
}

float OscilloscopeTrigger::GetSample(int i) const
{
    if (i < 0 || i >= int(wav.size()))
        return 0.0f;
    return wav[size_t(i)];
}

int RisingEdgeTrigger::Detect(int start, int count) const
{
    const int end = IncrementIndex(start, count);
    int i = SkipWhile(start, end, [](float s) { return s > 0.0f; });
    i = SkipWhile(i, end, [](float s) { return s <= 0.0f; });
    return i == end ? -1 : i;
}

int PeakSpeedTrigger::Detect(int start, int count) const
{
    float best = std::numeric_limits<float>::lowest();
    int bestDistance = std::numeric_limits<int>::max();
    int result = -1;
    int i = start;
    // In a circular buffer a count equal to the length makes end equal start, which is treated as
    // an empty range.
    const int end = IncrementIndex(start, count);
    if (i == end)
        return -1;
    while (i != end) {
        i = SkipWhile(i, end, [](float s) { return s > 0.0f; });
        i = SkipWhile(i, end, [](float s) { return s <= 0.0f; });
        const int crossing = i;
        // A lobe still positive at end is judged only by the samples before it.
        while (i != end && GetSample(i) > 0.0f) {
            const float sample = GetSample(i);
            const int distance = MeasureDistance(crossing, i);
            if (sample > best) {
                best = sample;
                result = crossing;
                bestDistance = distance;
            } else if (sample == best && distance < bestDistance) {
                result = crossing;
                bestDistance = distance;
            }
            i = IncrementIndex(i, 1);
        }
    }
    return result;
}

} // namespace ostra
