#pragma once
// The run-time state of one track while a song plays: which pattern
// instance is current, where it started in song ticks, how long it lasts,
// and which non-empty instances come before and after it.
#include <cstdint>

#include "engine/states/AdvanceContext.h"

namespace ostra {

class ChannelState;
class PianoRollTrackState;
class SampleTrackState;
class Track;

class TrackState {
public:
    TrackState(ostra::ChannelState* channelState, ostra::Track* track);
    virtual ~TrackState() = default;
    TrackState(const TrackState&) = delete;
    TrackState& operator=(const TrackState&) = delete;

    virtual void ValidateIntegrity() {}
    // True when the track was edited since the last look.
    virtual bool CheckForUserModifications(const AdvanceContext& context);
    // Rebuilds the instance indexes at the context's bar: at the first
    // tick, after a seek or a loop jump, and after an edit of the track.
    virtual void RecoverCurrentAndNextPattern(const AdvanceContext& context);
    // True when the track entered a new pattern instance on this tick.
    virtual bool Advance(const AdvanceContext& context);

    ostra::Track* Track() const { return track; }
    ostra::ChannelState* ChannelState() const { return channelState; }
    virtual PianoRollTrackState* AsPianoRoll() { return nullptr; }
    virtual SampleTrackState* AsSample() { return nullptr; }
    int32_t PatternInstanceIndex() const { return patternInstanceIndex; }
    int32_t PatternInstanceTickStart() const { return patternInstanceTickStart; }
    int32_t PatternInstanceTickLen() const { return patternInstanceTickLen; }
    int32_t PrevPatternInstanceIndex() const { return prevPatternInstanceIndex; }
    int32_t NextPatternInstanceIndex() const { return nextPatternInstanceIndex; }
    int64_t Version() const { return version; }

protected:
    bool IsValidInstanceIndex(int32_t index) const;

    ostra::Track* track;
    ostra::ChannelState* channelState;
    int32_t patternInstanceIndex = -1;
    int32_t patternInstanceTickStart = 0;
    int32_t patternInstanceTickLen = 0;
    int32_t prevPatternInstanceIndex = -1;
    int32_t nextPatternInstanceIndex = -1;
    int64_t version;
};

} // namespace ostra
