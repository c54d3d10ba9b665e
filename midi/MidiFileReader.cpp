/*
 * Loads a MIDI file in two stages: MidiEventParser collects the events, then BuildProject turns
 * them into a project by setting up bars, tempo and notes in that order. A failure at either stage
 * yields no project and a text in `error`, and exceptions derived from std::exception are turned
 * into the same result. The stream overload only gathers the bytes and hands them to the span
 * overload.
 */
#include "midi/MidiFileReader.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "midi/MidiEventParser.h"
#include "midi/MidiNoteImporter.h"
#include "midi/MidiSongBars.h"
#include "midi/MidiSongTempo.h"
#include "model/project/Project.h"
#include "model/song/Channel.h"
#include "model/song/Song.h"
#include "platform/log/Log.h"

namespace ostra {

const LocalizedTexts MidiFileReader::Texts{"MidiFileReader",
                                           {{"NotAMidiFileError", &NotAMidiFileError},
                                            {"TimeSignatureChangeInsideBarError", &TimeSignatureChangeInsideBarError},
                                            {"NoNotesError", &NoNotesError},
                                            {"ReadError", &ReadError}}};

namespace {

// The song must cover every note start, so a note-on that sits on a bar
// boundary at the very end still gets its bar.
int64_t SongEndTick(const MidiFileEvents& events)
{
    // With the last note-on at tick 384 and nothing later this gives 385, which reaches into the
    // bar starting at 384. Without note-ons the second term is 0.
    return std::max(events.MaxEventTick, events.MaxNoteOnTick + 1);
}

// Uses the earliest plain text event, as the list is already sorted by tick. Track names are type
// 3 and do not count; without a match the name stays as it was.
void NameProjectAfterFirstText(Project& project, const MidiFileEvents& events)
{
    const auto text = std::find_if(events.TextEvents.begin(), events.TextEvents.end(),
                                   [](const MidiTextEvent& event) { return event.Type == 1; });
    if (text != events.TextEvents.end())
        project.SetName(text->Text);
}

std::string BarsError(MidiSongBarsResult result)
{
    switch (result) {
    case MidiSongBarsResult::SignatureChangeInsideBar:
        return MidiFileReader::TimeSignatureChangeInsideBarError.Value();
    case MidiSongBarsResult::NoBars:
        return MidiFileReader::NoNotesError.Value();
    case MidiSongBarsResult::TooLong:
        return MidiSongBars::TooLongMessage();
    case MidiSongBarsResult::Ok:
        break;
    }
    return {};
}

std::unique_ptr<Project> BuildProject(MidiFileEvents& events, std::string& error)
{
    auto project = std::make_unique<Project>();
    // Declared after the project, so on an early return it is released before the project is
    // destroyed.
    ScopedPlayerWriteLock lock = project->GetScopedPlayerWriteLock();
    Song& song = *project->CreateSong();
    NameProjectAfterFirstText(*project, events);

    const MidiSongBarsResult bars = MidiSongBars::Setup(song, events.TimeSignatureEvents, SongEndTick(events));
    if (bars != MidiSongBarsResult::Ok) {
        error = BarsError(bars);
        return nullptr;
    }
    MidiSongTempo::Setup(song, events.TempoEvents, events.MaxEventTick);
    MidiNoteImporter(*project, song).CreateNotes(events.NoteEvents);
    // Done after all notes are in, since patterns can only be compared once they are complete.
    for (const auto& channel : song.Channels())
        for (const auto& track : channel->Tracks())
            track->MergeIdenticalPatterns();
    return project;
}

} // namespace

std::unique_ptr<Project> MidiFileReader::Load(std::istream& stream, std::string& error)
{
    // Stream buffer iterators deliver raw characters, so bytes that happen to equal white space
    // are kept.
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
    if (stream.bad()) {
        error = ReadError.Value();
        return nullptr;
    }
    return Load(bytes, error);
}

std::unique_ptr<Project> MidiFileReader::Load(std::span<const uint8_t> bytes, std::string& error)
{
    error.clear();
    try {
        MidiEventParser parser(bytes);
        if (!parser.ReadHeaderChunk()) {
            // An empty parser error means the header chunk was absent, which the parser does not
            // log.
            error = parser.Error().empty() ? NotAMidiFileError.Value() : parser.Error();
            return nullptr;
        }
        if (!parser.ReadAllTracks()) {
            error = parser.Error();
            return nullptr;
        }
        // The parser owns the events and so has to outlive this call.
        return BuildProject(parser.Events(), error);
    } catch (const std::exception& e) {
        // Reading past the end of a truncated file is the expected case.
        Log::LogMessage(LogSeverity::Error, e.what());
        error = e.what();
        return nullptr;
    }
}

} // namespace ostra
