/*
 * Follows which pattern instance of a track is playing, as previous, current and next indices
 * where -1 stands for none. Advance moves them along at bar changes, while
 * RecoverCurrentAndNextPattern works them out afresh from the bar on the first tick, past a loop
 * point and after an edit.
 */
#include "engine/states/TrackState.h"

#include "engine/states/ChannelState.h"
#include "model/song/PatternSearchMode.h"
#include "model/song/Track.h"

namespace ostra {

TrackState::TrackState(ostra::ChannelState* owner, ostra::Track* model)
    : track(model), channelState(owner), version(model->PlayerVersion())
{
}

bool TrackState::IsValidInstanceIndex(int32_t index) const
{
    return index >= 0 && index < int32_t(track->PatternInstances().size());
}

bool TrackState::CheckForUserModifications(const AdvanceContext& context)
{
    if (track->PlayerVersion() == version)
        return false;
    version = track->PlayerVersion();
    // The indices are recovered before the channel is notified, so whatever the notification
    // reaches sees the new position.
    RecoverCurrentAndNextPattern(context);
    channelState->NotifyTrackVersionChanged(this);
    return true;
}

void TrackState::RecoverCurrentAndNextPattern(const AdvanceContext& context)
{
    prevPatternInstanceIndex = nextPatternInstanceIndex = -1;
    // The search may return a later instance, so the result counts as current only if it contains
    // the bar and is not empty. Otherwise it is just where the search for the next one begins.
    const int32_t index = track->FindPatternInstanceIndexAtBar(context.Bar, PatternSearchMode::NextIfNotFound);
    patternInstanceIndex = index;
    if (index < 0) {
        patternInstanceTickStart = patternInstanceTickLen = 0;
        // Nothing lies at or after this bar, so the last non-empty instance is the previous one.
        prevPatternInstanceIndex =
            track->FindPrevNonEmptyPatternInstanceIndex(int32_t(track->PatternInstances().size()) - 1);
        return;
    }
    const PatternInstance& instance = track->PatternInstances()[size_t(index)];
    prevPatternInstanceIndex = track->FindPrevNonEmptyPatternInstanceIndex(index - 1);
    if (instance.ContainsBar(context.Bar) && !track->IsPatternInstanceEmpty(index)) {
        nextPatternInstanceIndex = track->FindNextNonEmptyPatternInstanceIndex(index + 1);
        patternInstanceTickStart = track->GetPatternInstanceStartTick(index);
        patternInstanceTickLen = track->GetPatternInstanceLengthInTick(index);
        return;
    }
    nextPatternInstanceIndex = track->FindNextNonEmptyPatternInstanceIndex(index);
    patternInstanceIndex = -1;
}

// True only when a bar change makes an instance current, not when recovery finds one already under
// way.
bool TrackState::Advance(const AdvanceContext& context)
{
    if (context.FirstTick || context.PastLoopPoint)
        RecoverCurrentAndNextPattern(context);
    const auto& instances = track->PatternInstances();
    if (patternInstanceIndex == -1 && nextPatternInstanceIndex >= int32_t(instances.size()))
        return false;
    if (!context.BarChanged)
        return false;
    // The end is handled before the start so that adjoining instances change over in one call: if
    // one ends at bar 8 and the next begins there, the first becomes previous and the second
    // current.
    if (IsValidInstanceIndex(patternInstanceIndex) &&
        instances[size_t(patternInstanceIndex)].BarPlusLen() == context.Bar) {
        prevPatternInstanceIndex = patternInstanceIndex;
        patternInstanceIndex = -1;
    }
    if (IsValidInstanceIndex(nextPatternInstanceIndex) &&
        instances[size_t(nextPatternInstanceIndex)].Bar == context.Bar) {
        patternInstanceIndex = nextPatternInstanceIndex;
        // The instance begins with the bar that has just changed, so the current song tick is its
        // start.
        patternInstanceTickStart = context.SongTick;
        patternInstanceTickLen = track->GetPatternInstanceLengthInTick(patternInstanceIndex);
        nextPatternInstanceIndex = track->FindNextNonEmptyPatternInstanceIndex(patternInstanceIndex + 1);
        return true;
    }
    return false;
}

} // namespace ostra
