/*
 * Flattens one song of a project into a single JSON object. SongJson gathers the song-wide values
 * and walks the channels, leaving tempo and notes to two helpers that turn positions within a
 * bar's pattern into song ticks by adding the bar's start. The ordered JSON type keeps keys in the
 * order they are written here, so dumps of two songs line up.
 */
#pragma once
// An imported song as JSON, the form in which the MIDI tests and the probe
// tool compare songs: bars and their signatures, the tempo and its
// vertices (song ticks), and per instrument channel its instrument and the
// notes of each piano-roll track as [song tick, duration, value, velocity].
#include <cmath>

#include <nlohmann/json.hpp>

#include "model/instruments/GeneratorParameters.h"
#include "model/instruments/Instrument.h"
#include "model/project/Project.h"
#include "model/song/AutomationPattern.h"
#include "model/song/AutomationTrack.h"
#include "model/song/InstrumentChannel.h"
#include "model/song/MasterChannel.h"
#include "model/song/Note.h"
#include "model/song/NoteIterator.h"
#include "model/song/PianoRollTrack.h"
#include "model/song/Song.h"

namespace ostra::testing {

using Json = nlohmann::ordered_json;

// Without a tempo track the result is an empty array, not null.
inline Json TempoVerticesJson(const Song& song)
{
    Json vertices = Json::array();
    const AutomationTrack* track = song.GetMasterChannel()->BpmTrack();
    if (!track)
        return vertices;
    // A pattern placed several times contributes its vertices once per instance, each shifted to
    // its own bar: tick 96 at a bar starting at 672 gives 768.
    for (const auto& instance : track->PatternInstances()) {
        const int32_t start = song.GetBarStartInTicks(instance.Bar);
        for (const auto& vertex : instance.Pattern->AsAutomation()->Vertices())
            vertices.push_back({start + vertex.Tick, vertex.Value});
    }
    return vertices;
}

inline Json TrackNotesJson(const Song& song, PianoRollTrack& track)
{
    Json notes = Json::array();
    for (auto it = track.GetNoteIterator(0, song.LengthInTicks(), NoteIteratorFlags::None); !it.Done(); it.Next()) {
        const Note& note = *it.Note();
        const float velocity = note.GetParameterValue(GeneratorParameters::PerNoteVelocity, nullptr);
        // Velocity is scaled from a fraction to 0 to 127 and rounded, because truncation could
        // turn a stored 100/127 into 99.
        notes.push_back({song.GetBarStartInTicks(it.Bar()) + note.Tick(), note.Duration(), note.Value(),
                         int(std::lround(velocity * 127.0f))});
    }
    return notes;
}

inline Json SongJson(const Project& project, const Song& song)
{
    Json signatures = Json::array();
    for (int32_t bar = 0; bar < song.LengthInBars(); ++bar)
        signatures.push_back(song.GetTimeSignatureForBar(bar).ToString());
    Json channels = Json::array();
    // Other channel kinds are skipped, so an index into channels counts instrument channels only
    // and can differ from the index in the song.
    for (const auto& channel : song.Channels()) {
        const InstrumentChannel* instrumentChannel = channel->AsInstrument();
        if (!instrumentChannel)
            continue;
        Json tracks = Json::array();
        for (const auto& track : channel->Tracks())
            if (PianoRollTrack* pianoRoll = track->AsPianoRoll())
                tracks.push_back({{"patterns", pianoRoll->Patterns().size()}, {"notes", TrackNotesJson(song, *pianoRoll)}});
        // A channel may have no instrument; its name is then written as an empty string.
        const Instrument* instrument = instrumentChannel->GetInstrument();
        channels.push_back({{"name", channel->Name()},
                            {"instrument", instrument ? instrument->Name() : ""},
                            {"tracks", tracks}});
    }
    return {{"name", project.Name()},
            {"bars", song.LengthInBars()},
            {"signature", song.TimeSignature().ToString()},
            {"barSignatures", signatures},
            {"bpm", song.GetMasterChannel()->Bpm()},
            {"tempoVertices", TempoVerticesJson(song)},
            {"instruments", project.Instruments().size()},
            {"channels", channels}};
}

} // namespace ostra::testing
