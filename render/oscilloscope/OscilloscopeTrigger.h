#pragma once
// Finds where a trace starts in a ring (or array) of mono samples, so that a
// periodic wave is drawn at the same phase every time.
#include <cstdint>
#include <span>

namespace ostra {

class OscilloscopeTrigger {
public:
    OscilloscopeTrigger(std::span<const float> wav, bool circular) : wav(wav), circular(circular) {}
    virtual ~OscilloscopeTrigger() = default;

    // An index in [start, start + count), or -1 when there is none.
    virtual int Detect(int start, int count) const = 0;

    int IncrementIndex(int i, int step) const;
    int MeasureDistance(int from, int to) const;
    float GetSample(int i) const;

protected:
    // Moves i forward while the sample satisfies the predicate, stopping at end.
    template <typename Predicate>
    int SkipWhile(int i, int end, Predicate predicate) const
    {
        while (i != end && predicate(GetSample(i)))
            i = IncrementIndex(i, 1);
        return i;
    }

    std::span<const float> wav;
    bool circular;
};

// The first rising zero crossing.
class RisingEdgeTrigger : public OscilloscopeTrigger {
public:
    using OscilloscopeTrigger::OscilloscopeTrigger;
    int Detect(int start, int count) const override;
};

// The rising crossing whose positive lobe reaches the highest sample; among
// equal peaks, the one reached soonest after its crossing.
class PeakSpeedTrigger : public OscilloscopeTrigger {
public:
    using OscilloscopeTrigger::OscilloscopeTrigger;
    int Detect(int start, int count) const override;
};

} // namespace ostra
