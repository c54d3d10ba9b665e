#include "midi/MidiNoteImporter.h"

#include <algorithm>
#include <map>

#include "midi/MidiImportInstruments.h"
#include "model/instruments/GeneratorParameters.h"
#include "model/instruments/Instrument.h"
#include "model/project/Project.h"
#include "model/song/ChannelType.h"
#include "model/song/InstrumentChannel.h"
#include "model/song/Note.h"
#include "model/song/PatternNoteIndex.h"
#include "model/song/PianoRollPattern.h"
#include "model/song/PianoRollTrack.h"
#include "model/song/Song.h"

namespace ostra {

void MidiNoteImporter::CreateNotes(const std::vector<MidiNoteEvent>& events)
{
    for (const MidiNoteEvent& event : events) {
        if (!Note::IsValidNoteValue(event.Note))
            continue;
        if (event.On)
            NoteOn(event);
        else
            NoteOff(event);
    }
}

void MidiNoteImporter::NoteOff(const MidiNoteEvent& event)
{
    const auto found = playing_.find({event.Track, event.Channel, event.Note});
    if (found == playing_.end())
        return;
    const PlayingNote playing = found->second.front();
    found->second.pop_front();
    if (found->second.empty())
        playing_.erase(found);
    if (--playingCount_[playing.Pattern] == 0)
        playingCount_.erase(playing.Pattern);
    playing.Note->SetDuration(int32_t(std::clamp<int64_t>(event.Tick - playing.StackTick, 1, Note::MaxDuration)));
}

void MidiNoteImporter::NoteOn(const MidiNoteEvent& event)
{
    InstrumentChannel& channel = ChannelFor(event);
    const auto tick = int32_t(event.Tick);
    const int32_t bar = song_.GetBarAtTick(tick);
    PianoRollPattern& pattern = PatternFor(channel, tick, event.Note, bar);
    const int32_t index = pattern.CreateNote(event.Note, tick - song_.GetBarStartInTicks(bar), DefaultDuration);
    Note* note = pattern.Notes()[size_t(index)].get();
    note->SetParameterValue(GeneratorParameters::PerNoteVelocity, ParameterValue(float(event.Velocity) / 127.0f));
    playing_[{event.Track, event.Channel, event.Note}].push_back({event.Tick, note, &pattern});
    ++playingCount_[&pattern];
}

InstrumentChannel& MidiNoteImporter::ChannelFor(const MidiNoteEvent& event)
{
    InstrumentChannel*& channel = channels_[{event.Channel, event.Track, event.Bank, event.Program}];
    if (!channel) {
        Instrument* instrument = MidiImportInstruments::FindOrCreate(project_, event.Channel, event.Bank, event.Program);
        const std::string name = song_.GenerateUniqueChannelName(instrument->Name());
        channel = song_.CreateChannel(ChannelType::Instrument, name, instrument)->AsInstrument();
    }
    return *channel;
}

// The first piano-roll track without a note of this value at this tick that
// can still take a pattern at the bar; a new track when none can.
PianoRollPattern& MidiNoteImporter::PatternFor(InstrumentChannel& channel, int32_t tick, int32_t value, int32_t bar)
{
    for (const auto& track : channel.Tracks()) {
        PianoRollTrack* pianoRoll = track->AsPianoRoll();
        PatternNoteIndex index;
        if (!pianoRoll || pianoRoll->FindNoteAt(tick, value, index))
            continue;
        if (PianoRollPattern* pattern = PatternInTrack(*pianoRoll, bar))
            return *pattern;
    }
    return *PatternInTrack(*channel.CreatePianoRollTrack(), bar);
}

PianoRollPattern* MidiNoteImporter::PatternInTrack(PianoRollTrack& track, int32_t bar)
{
    if (PatternInstance* instance = track.FindPatternInstanceAtBar(bar))
        return instance->Pattern->AsPianoRoll();
    if (fullTracks_.contains(&track))
        return nullptr;
    PianoRollPattern* pattern = track.CreatePianoRollPattern();
    if (!pattern) {
        MergeSettledPatterns(track);
        pattern = track.CreatePianoRollPattern();
    }
    // A track that merging could not free stays full for this import: later
    // notes go straight to the next track instead of hashing it again.
    if (!pattern)
        fullTracks_.insert(&track);
    if (pattern)
        track.CreatePatternInstance(pattern, bar, 1);
    return pattern;
}

// Frees pattern slots of a full track by letting instances with identical
// content share one pattern. Patterns that hold notes still waiting for
// their note-off take no part: their content will change, and the notes
// must stay where the note-off finds them.
void MidiNoteImporter::MergeSettledPatterns(PianoRollTrack& track)
{
    std::map<int32_t, Pattern*> firstByHash;
    for (const auto& pattern : track.Patterns())
        if (!playingCount_.contains(pattern.get()))
            firstByHash.emplace(pattern->GetComparisonHash(false, ProjectBufferFlags::SkipPatternNameIndices),
                                pattern.get());
    for (PatternInstance& instance : track.PatternInstances()) {
        if (!instance.Pattern || playingCount_.contains(instance.Pattern))
            continue;
        instance.Pattern =
            firstByHash.at(instance.Pattern->GetComparisonHash(false, ProjectBufferFlags::SkipPatternNameIndices));
    }
    track.InvalidateCumulativeCache();
    track.DeleteUnusedPatterns();
}

} // namespace ostra
