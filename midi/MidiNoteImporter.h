#pragma once
// Turns the note events of a MIDI file into piano-roll notes: one
// instrument channel per (track, MIDI channel, bank, program), one-bar
// patterns for every bar that holds a note start, and extra piano-roll
// tracks where one key starts twice at one tick. The song's bars must
// already cover every note start.
#include <cstdint>
#include <deque>
#include <map>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "midi/MidiFileEvents.h"

namespace ostra {

class InstrumentChannel;
class Note;
class Pattern;
class PianoRollPattern;
class PianoRollTrack;
class Project;
class Song;

class MidiNoteImporter {
public:
    static constexpr int32_t DefaultDuration = 96;

    MidiNoteImporter(Project& project, Song& song) : project_(project), song_(song) {}

    void CreateNotes(const std::vector<MidiNoteEvent>& events);

private:
    // MIDI channel, track, bank, program.
    using ChannelKey = std::tuple<int32_t, int32_t, int32_t, int32_t>;
    // Track, MIDI channel, note.
    using KeyOfNote = std::tuple<int32_t, int32_t, int32_t>;

    struct PlayingNote {
        int64_t StackTick = 0;
        ostra::Note* Note = nullptr;
        const ostra::Pattern* Pattern = nullptr;
    };

    void NoteOn(const MidiNoteEvent& event);
    void NoteOff(const MidiNoteEvent& event);
    InstrumentChannel& ChannelFor(const MidiNoteEvent& event);
    PianoRollPattern& PatternFor(InstrumentChannel& channel, int32_t tick, int32_t value, int32_t bar);
    PianoRollPattern* PatternInTrack(PianoRollTrack& track, int32_t bar);
    void MergeSettledPatterns(PianoRollTrack& track);

    Project& project_;
    Song& song_;
    std::map<ChannelKey, InstrumentChannel*> channels_;
    // The notes still waiting for their note-off, oldest first.
    std::map<KeyOfNote, std::deque<PlayingNote>> playing_;
    // Patterns holding playing notes: their content is not final yet.
    std::unordered_map<const Pattern*, int32_t> playingCount_;
    // Tracks that stayed full after a merge.
    std::unordered_set<const PianoRollTrack*> fullTracks_;
};

} // namespace ostra
