/*
 * Implements a track of notes: it numbers its name by position, creates and accepts piano-roll
 * patterns, and can strip per-note values the channel no longer lists. Its caches form a chain in
 * which each instance copies from the one before, so they are brought up to date in ascending
 * order.
 */
#include "model/PianoRollTrack.h"

#include <algorithm>
#include <set>

#include "model/InstrumentChannel.h"
#include "model/PianoRollCumulativeCache.h"
#include "model/PianoRollPattern.h"
#include "model/TrackPatternFactory.h"
#include "model/TrackType.h"

namespace ostra {

const LocalizedTexts PianoRollTrack::Texts{"PianoRollTrack", {{"TrackNameLabel", &TrackNameLabel}}};

HashName PianoRollTrack::TypeName() const
{
    return TrackType::PianoRoll;
}

std::string PianoRollTrack::LocalizedName() const
{
    // The index counts from 0 and the label from 1, so the track at index 0 shows 1.
    return TrackNameLabel.Format(IndexInChannel() + 1);
}

bool PianoRollTrack::IsPatternCompatible(const Pattern& pattern) const
{
    // Compares the exact type, so even a class derived from PianoRollPattern is refused.
    return typeid(pattern) == typeid(PianoRollPattern);
}

bool PianoRollTrack::IsPatternInstanceEmpty(int32_t index) const
{
    const PatternInstance& instance = PatternInstances().at(size_t(index));
    // The cast is unchecked and relies on the track holding only patterns that IsPatternCompatible
    // accepts.
    const auto* pattern = static_cast<const PianoRollPattern*>(instance.Pattern);
    if (!pattern || pattern->Notes().empty())
        return true;
    // Testing the first note alone relies on the notes being sorted by tick. For a length of 960,
    // a first note at 960 means empty and one at 959 does not.
    return pattern->Notes().front()->Tick() >= GetPatternInstanceLengthInTick(index);
}

Pattern* PianoRollTrack::CreatePattern()
{
    return CreatePianoRollPattern();
}

PianoRollPattern* PianoRollTrack::CreatePianoRollPattern()
{
    return AddNewPattern<PianoRollPattern>();
}

std::unique_ptr<CumulativeCache> PianoRollTrack::CreateCumulativeCache() const
{
    return std::make_unique<PianoRollCumulativeCache>();
}

void PianoRollTrack::UpdateCumulativeCache(int32_t index)
{
    auto& instances = PatternInstances();
    const int32_t last = std::min(index, int32_t(instances.size()) - 1);
    // Instance 0 has no predecessor, so copying starts at 1 at the earliest. With eight instances,
    // 2 as the highest valid index and 5 requested, entries 3, 4 and 5 are copied, each from its
    // updated neighbour.
    for (int32_t i = std::max(MaxValidCachePatternIndex() + 1, 1); i <= last; ++i)
        instances[size_t(i)].Cache->CopyFrom(*instances[size_t(i - 1)].Cache);
    SetMaxValidCachePatternIndex(index);
}

CumulativeCache* PianoRollTrack::ValidateCumulativeCacheEntry(int32_t index)
{
    return PatternInstances().at(size_t(index)).Cache.get();
}

void PianoRollTrack::RemoveUnusedPerNoteParameters()
{
    // Stays empty when the channel is not an instrument channel, and then no parameter counts as
    // used.
    std::set<int32_t> used;
    if (const auto* channel = dynamic_cast<const InstrumentChannel*>(GetChannel()))
        for (const ControllerParamId& pair : channel->PerNoteParameters())
            used.insert(pair.ParamId);
    for (const auto& pattern : Patterns())
        if (auto* notes = pattern->AsPianoRoll())
            for (const auto& note : notes->Notes())
                note->ClearUnusedValues(used);
}

} // namespace ostra
