/*
 * Exports one song by building the whole MIDI file in memory and sending it to the stream in one
 * write. Save clones the project, reduces the clone to the wanted song and then writes the header,
 * the bar track, the BPM track and the note tracks. Each track is bracketed by BeginTrackChunk and
 * EndTrackChunk, and each event in between needs a WriteDeltaTo call right before it, which
 * measures from the tick held in chunkTick_. The buffer only grows, so one writer serves one Save.
 */
#include "midi/MidiFileWriter.h"

#include <algorithm>
#include <ios>
#include <memory>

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

namespace ostra {

namespace {

constexpr uint8_t kTrackNameEvent = 3;

// One end of a note, at an absolute song tick.
struct ExportNoteEvent {
    int32_t Tick = 0;
    bool On = false;
    int32_t Note = 0;
    // Among events of one tick: note-offs, then note-ons, then the offs of
    // notes without length, which must follow their own on.
    int32_t Rank = 0;
};

// Splits each note into an on and an off event and sorts them for writing. With one note over
// ticks 0 to 48 and the next of the same pitch from 48 to 96, the off at 48 has rank 0 and
// precedes the on with rank 1; the other way round it would silence the new note. A note of length
// 0 at 48 gets rank 2 for its off, so that it is not left sounding.
std::vector<ExportNoteEvent> CollectNoteEvents(const Song& song, PianoRollTrack& track)
{
    std::vector<ExportNoteEvent> events;
    for (NoteIterator it = track.GetNoteIterator(0, song.LengthInTicks(), NoteIteratorFlags::None); !it.Done();
         it.Next()) {
        const Note& note = *it.Note();
        const int32_t start = song.GetBarStartInTicks(it.Bar()) + note.Tick();
        const int32_t end = start + note.Duration();
        events.push_back({start, true, note.Value(), 1});
        events.push_back({end, false, note.Value(), end == start ? 2 : 0});
    }
    std::stable_sort(events.begin(), events.end(), [](const ExportNoteEvent& a, const ExportNoteEvent& b) {
        return a.Tick != b.Tick ? a.Tick < b.Tick : a.Rank < b.Rank;
    });
    return events;
}

// Falls back to a default-constructed mapping when the channel has no instrument or the instrument
// is not in the list.
MidiInstrumentMapping FindMapping(const InstrumentChannel& channel, const std::vector<MidiInstrumentMapping>& mappings)
{
    const Instrument* instrument = channel.GetInstrument();
    if (instrument) {
        const auto found = std::find_if(mappings.begin(), mappings.end(), [instrument](const auto& mapping) {
            return mapping.InstrumentId == instrument->Id();
        });
        if (found != mappings.end())
            return *found;
    }
    return {};
}

} // namespace

bool MidiFileWriter::Save(Project& project, std::ostream& stream, int32_t songId,
                          const std::vector<MidiInstrumentMapping>& mappings)
{
    // Checked before the clone, so a wrong id costs no copying and writes nothing.
    if (!project.FindSong(songId))
        return false;
    const std::unique_ptr<Project> copy = project.DeepClone();
    const std::vector<int32_t> keep{songId};
    copy->DeleteAllSongsBut(&keep);
    // Points into the local copy, so song_ is only usable until this call returns.
    song_ = copy->FindSong(songId);

    // Gathered up front because the header, written first, has to state the number of tracks.
    std::vector<std::pair<const InstrumentChannel*, PianoRollTrack*>> noteTracks;
    for (const auto& channel : song_->Channels())
        if (const InstrumentChannel* instrumentChannel = channel->AsInstrument())
            for (const auto& track : channel->Tracks())
                if (PianoRollTrack* pianoRoll = track->AsPianoRoll())
                    noteTracks.emplace_back(instrumentChannel, pianoRoll);

    // The 2 stands for the bar track and the BPM track, which are written even when there are no
    // note tracks.
    WriteHeaderChunk(2 + int32_t(noteTracks.size()));
    WriteBarTrack();
    WriteBpmTrack();
    for (const auto& [channel, track] : noteTracks)
        WriteChannelTrack(*channel, *track, mappings);

    // A stream set to throw on errors ends here; one that only sets its state flags is caught by
    // the good() check below. The flush makes buffered output fail before that check instead of
    // after it.
    try {
        stream.write(reinterpret_cast<const char*>(bytes_.Bytes().data()), std::streamsize(bytes_.Size()));
        stream.flush();
    } catch (const std::ios_base::failure&) {
        return false;
    }
    return stream.good();
}

void MidiFileWriter::WriteHeaderChunk(int32_t trackCount)
{
    bytes_.WriteAscii("MThd");
    // The header's size after this field: three 16-bit values.
    bytes_.WriteInt32(6);
    bytes_.WriteInt16(1);
    bytes_.WriteInt16(trackCount);
    bytes_.WriteInt16(Division);
}

// Writes a zero length as a placeholder and returns its offset, which has to be passed to
// EndTrackChunk. The tick count restarts because deltas are relative within their own track.
size_t MidiFileWriter::BeginTrackChunk()
{
    bytes_.WriteAscii("MTrk");
    const size_t lengthOffset = bytes_.Size();
    bytes_.WriteInt32(0);
    chunkTick_ = 0;
    return lengthOffset;
}

void MidiFileWriter::EndTrackChunk(size_t lengthOffset, int32_t lastTick)
{
    WriteDeltaTo(lastTick);
    bytes_.WriteTrackEndEvent();
    // The length excludes the chunk id and the length field itself. In the first track the field
    // sits at offset 18, so a buffer of 50 bytes gives 50 - 18 - 4 = 28.
    bytes_.SetInt32(int32_t(bytes_.Size() - lengthOffset - 4), lengthOffset);
}

void MidiFileWriter::WriteDeltaTo(int32_t tick)
{
    // Events come sorted; a delta never runs backwards.
    const int32_t delta = std::max(tick - chunkTick_, 0);
    bytes_.WriteVarLen(uint32_t(delta));
    // Advances by the delta instead of being set to `tick`, so it stays at the tick really
    // written: from 96 a call with 144 writes 48, while a call with 90 writes 0 and leaves it at
    // 96.
    chunkTick_ += delta;
}

// Writes the song's own signature at tick 0 and after that only the changes. With 4/4 as the
// default and bar 2 alone in 3/4, events follow at tick 768 and, for the return to 4/4, at 1056.
void MidiFileWriter::WriteBarTrack()
{
    const size_t chunk = BeginTrackChunk();
    WriteDeltaTo(0);
    bytes_.WriteTextEvent(kTrackNameEvent, "Bar Track");
    TimeSignature current = song_->TimeSignature();
    WriteDeltaTo(0);
    bytes_.WriteTimeSignatureEvent(current.Upper(), current.Lower());
    WriteDeltaTo(0);
    bytes_.WriteTempoEvent(song_->GetMasterChannel()->Bpm());
    for (int32_t bar = 0; bar < song_->LengthInBars(); ++bar) {
        const TimeSignature signature = song_->GetTimeSignatureForBar(bar);
        if (!(signature == current)) {
            WriteDeltaTo(song_->GetBarStartInTicks(bar));
            bytes_.WriteTimeSignatureEvent(signature.Upper(), signature.Lower());
            current = signature;
        }
    }
    EndTrackChunk(chunk, song_->LengthInTicks());
}

// Starts with the master channel's fixed tempo, so the track has one even without automation. Each
// automation vertex then becomes a single tempo event; nothing is written between vertices.
void MidiFileWriter::WriteBpmTrack()
{
    const size_t chunk = BeginTrackChunk();
    WriteDeltaTo(0);
    bytes_.WriteTextEvent(kTrackNameEvent, "BPM Track");
    const MasterChannel* master = song_->GetMasterChannel();
    WriteDeltaTo(0);
    bytes_.WriteTempoEvent(master->Bpm());
    if (const AutomationTrack* tempoTrack = master->BpmTrack()) {
        for (const PatternInstance& instance : tempoTrack->PatternInstances()) {
            const auto* pattern = instance.Pattern ? instance.Pattern->AsAutomation() : nullptr;
            // Instances that start past the end of the song are left out.
            if (!pattern || instance.Bar >= song_->LengthInBars())
                continue;
            const int32_t start = song_->GetBarStartInTicks(instance.Bar);
            const int32_t length = song_->GetBarRangeLengthInTicks(instance.Bar, instance.Len);
            for (const AutomationVertex& vertex : pattern->Vertices()) {
                // Cuts the pattern at the length of its instance. Stopping here instead of
                // skipping relies on the vertices being in tick order.
                if (vertex.Tick >= length)
                    break;
                WriteDeltaTo(start + vertex.Tick);
                bytes_.WriteTempoEvent(vertex.Value);
            }
        }
    }
    EndTrackChunk(chunk, song_->LengthInTicks());
}

void MidiFileWriter::WriteChannelTrack(const InstrumentChannel& channel, PianoRollTrack& track,
                                       const std::vector<MidiInstrumentMapping>& mappings)
{
    const size_t chunk = BeginTrackChunk();
    WriteDeltaTo(0);
    bytes_.WriteTextEvent(kTrackNameEvent, channel.Name());
    const MidiInstrumentMapping mapping = FindMapping(channel, mappings);
    // Kept to four bits because it is OR-ed into the status byte of each note below, where a
    // larger value would alter the message type.
    const int32_t midiChannel = mapping.MidiChannel & 0x0F;
    WriteDeltaTo(0);
    // Bank select comes before the program change because a receiver applies the bank when the
    // program change arrives.
    bytes_.WriteControllerChangeEvent(midiChannel, 0, 0);
    WriteDeltaTo(0);
    bytes_.WriteProgramChangeEvent(midiChannel, mapping.MidiInstrument);

    const std::vector<ExportNoteEvent> events = CollectNoteEvents(*song_, track);
    for (const ExportNoteEvent& event : events) {
        WriteDeltaTo(event.Tick);
        // Each note event carries its full status byte; running status is not used.
        bytes_.WriteByte(uint8_t((event.On ? 0x90 : 0x80) | midiChannel));
        bytes_.WriteByte(uint8_t(event.Note));
        bytes_.WriteByte(127);
    }
    // A note may end after the song does; the track lasts until it has.
    const int32_t lastTick = events.empty() ? 0 : events.back().Tick;
    EndTrackChunk(chunk, std::max(song_->LengthInTicks(), lastTick));
}

} // namespace ostra
