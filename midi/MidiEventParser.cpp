/*
 * Turns the bytes of a MIDI file into lists of text, time signature, tempo and note events.
 * ReadHeaderChunk has to succeed first, as it supplies the track count and tick ratio that
 * ReadAllTracks works with. Each track is then read as pairs of a delta time and an event, with
 * deltas summed into absolute file ticks, and the lists are sorted and converted to song ticks
 * once at the end. Malformed data travels up as false through Fail, while running out of bytes
 * leaves as an exception from the reader.
 */
#include "midi/MidiEventParser.h"

#include <algorithm>
#include <cmath>

#include "platform/log/Log.h"

namespace ostra {

namespace {

constexpr uint8_t kMetaEventByte = 0xFF;
constexpr int32_t kSongTicksPerQuarterNote = 96;
// Denominators are stored as powers of two, so code 7 means 128.
constexpr int32_t kMaxTimeSignatureCode = 7;

template <typename Event>
void StableSortByTick(std::vector<Event>& events)
{
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) { return a.Tick < b.Tick; });
}

} // namespace

// Returns false every time, so a caller can report and give up in one return statement.
bool MidiEventParser::Fail(const std::string& message)
{
    Log::LogMessage(LogSeverity::Error, message);
    error_ = message;
    return false;
}

int64_t MidiEventParser::ConvertTick(int64_t tick) const
{
    return int64_t(std::round(double(tick) * tickRatio_));
}

bool MidiEventParser::ReadHeaderChunk()
{
    // The length is tested first so that a file under four bytes is reported as not being MIDI
    // instead of throwing. This path leaves error_ empty, which is how the caller tells it from an
    // unusable division.
    if (reader_.Remaining() < 4 || reader_.ReadAscii(4) != "MThd")
        return false;
    reader_.ReadUInt32(); // taken to be 6
    reader_.ReadUInt16(); // the format: tracks are read alike in all three
    numTracks_ = reader_.ReadUInt16();
    const uint16_t division = reader_.ReadUInt16();
    // Time-code divisions (bit 15) count frames, not beats; 0 counts nothing.
    if (division == 0 || (division & 0x8000) != 0)
        return Fail("Unsupported time division " + std::to_string(division) + ". Aborting.");
    // A division of 480 gives 0.2, so file tick 240 becomes song tick 48.
    tickRatio_ = double(kSongTicksPerQuarterNote) / division;
    return true;
}

// Stops at the declared track count or at the end of the bytes, whichever comes first: a file with
// fewer tracks than it declares is accepted, and data after the last declared track is not looked
// at. Unknown chunks are skipped without counting as tracks.
bool MidiEventParser::ReadAllTracks()
{
    uint32_t track = 0;
    while (!reader_.AtEnd() && track < numTracks_) {
        const std::string id = reader_.ReadAscii(4);
        const uint32_t length = reader_.ReadUInt32();
        if (id == "MTrk") {
            if (!ReadTrackChunk(int32_t(track), length))
                return false;
            ++track;
        } else {
            Log::LogMessage(LogSeverity::Warning,
                            "Skipping unknown chunk type " + id + " or length " + std::to_string(length));
            reader_.Skip(length);
        }
    }
    SortAndConvertTicks();
    return true;
}

// Must run once, after the last track. Every track starts again at tick 0, so the lists are only
// ordered within each track until now, and sorting breaks the indices held in tempoIndexByTick_. A
// second run would scale the ticks twice.
void MidiEventParser::SortAndConvertTicks()
{
    StableSortByTick(events_.TextEvents);
    StableSortByTick(events_.TimeSignatureEvents);
    StableSortByTick(events_.TempoEvents);
    StableSortByTick(events_.NoteEvents);
    for (auto& event : events_.TextEvents)
        event.Tick = ConvertTick(event.Tick);
    for (auto& event : events_.TimeSignatureEvents)
        event.Tick = ConvertTick(event.Tick);
    for (auto& event : events_.TempoEvents)
        event.Tick = ConvertTick(event.Tick);
    for (auto& event : events_.NoteEvents)
        event.Tick = ConvertTick(event.Tick);
    events_.MaxEventTick = ConvertTick(events_.MaxEventTick);
    // The -1 that marks a file without note-ons must not be scaled: at a ratio of 0.2 it would
    // round to 0 and look like a note at the start.
    if (events_.MaxNoteOnTick >= 0)
        events_.MaxNoteOnTick = ConvertTick(events_.MaxNoteOnTick);
}

bool MidiEventParser::ReadDelta(int64_t& tick)
{
    // Taken before the read, so the message points at the start of the quantity.
    const size_t start = reader_.Position();
    const auto delta = reader_.ReadVarLen();
    if (!delta)
        return Fail("Variable-length quantity longer than 4 bytes at offset " + std::to_string(start) +
                    ". Aborting.");
    tick += *delta;
    return true;
}

// Programs, running status and the tick count all start afresh for each track. The chunk length
// ends the loop; an end-of-track event is checked like other meta events but does not stop it.
bool MidiEventParser::ReadTrackChunk(int32_t track, uint32_t length)
{
    std::fill(std::begin(banks_), std::end(banks_), 0);
    std::fill(std::begin(programs_), std::end(programs_), 0);
    int32_t runningStatus = 0;
    int64_t tick = 0;
    // Summed in 64 bits so that a huge length cannot wrap round to a small end position.
    const uint64_t end = uint64_t(reader_.Position()) + length;
    while (reader_.Position() < end) {
        if (!ReadDelta(tick))
            return false;
        // Tested before the channel messages, because ReadMidiMessage would store 0xFF as the
        // running status and then reject it.
        if (reader_.PeekByte() == kMetaEventByte) {
            reader_.ReadByte();
            if (!ReadMetaEvent(track, tick))
                return false;
        } else if (!ReadMidiMessage(track, tick, runningStatus)) {
            return false;
        }
    }
    return true;
}

// Called with the 0xFF already consumed. Text and sequencer-specific events carry a
// variable-length size and may be of any length it can express; the remaining types go through the
// table of fixed lengths.
bool MidiEventParser::ReadMetaEvent(int32_t track, int64_t tick)
{
    const int32_t type = reader_.ReadByte();
    if (type >= 1 && type <= 15) {
        const auto length = reader_.ReadVarLen();
        if (!length)
            return Fail("Variable-length quantity longer than 4 bytes in text event. Aborting.");
        events_.TextEvents.push_back({track, tick, type, reader_.ReadAscii(*length)});
        return true;
    }
    if (type == 0x7F) {
        const auto length = reader_.ReadVarLen();
        if (!length)
            return Fail("Variable-length quantity longer than 4 bytes in sequencer-specific event. Aborting.");
        reader_.Skip(*length);
        return true;
    }
    return ReadFixedLengthMeta(type, tick);
}

bool MidiEventParser::ReadFixedLengthMeta(int32_t type, int64_t tick)
{
    struct Rule {
        int32_t type;
        int32_t length;
        int32_t otherLength; // a second accepted length, -1 without one
        const char* error;
    };
    // The types accepted with a fixed size; a type missing here fails the parse. An otherLength of
    // -1 can never match, since the length read from the file is a single byte from 0 to 255.
    static constexpr Rule rules[] = {
        {0x00, 0, 2, "Unexpected value in sequence number meta event. Aborting."},
        {0x20, 1, -1, "Unexpected value in channel prefix event. Aborting."},
        {0x21, 1, -1, "Unexpected value in MIDI port event. Aborting."},
        {0x2F, 0, -1, "Unexpected value in track end event. Aborting."},
        {0x51, 3, -1, "Unexpected value in tempo change event. Aborting."},
        {0x54, 5, -1, "Unexpected value in SMPTE offset event. Aborting."},
        {0x58, 4, -1, "Unexpected value in time signature event. Aborting."},
        {0x59, 2, -1, "Unexpected value in key signature event. Aborting."},
    };
    const auto rule = std::find_if(std::begin(rules), std::end(rules), [type](const Rule& r) { return r.type == type; });
    if (rule == std::end(rules))
        return Fail("Unknown meta event " + std::to_string(type) + ". Aborting.");
    // Checked before the payload is touched: ReadTempo consumes exactly three bytes and
    // ReadTimeSignature exactly four, so a different length would leave the reader out of step
    // with the next event.
    const int32_t length = reader_.ReadByte();
    if (length != rule->length && length != rule->otherLength)
        return Fail(rule->error);
    bool valid = true;
    if (type == 0x51)
        valid = ReadTempo(tick);
    else if (type == 0x58)
        valid = ReadTimeSignature(tick);
    else
        reader_.Skip(uint32_t(length));
    return valid || Fail(rule->error);
}

bool MidiEventParser::ReadTempo(int64_t tick)
{
    const int32_t tempo = reader_.ReadInt24();
    // A tempo of 0 would give an infinite BPM.
    if (tempo <= 0)
        return false;
    // The list's current size is the index the new tempo will get. The map spans all tracks, so
    // when two tracks set a tempo at the same file tick, the one read later wins and keeps the
    // earlier one's place in the list.
    const auto [found, added] = tempoIndexByTick_.try_emplace(tick, events_.TempoEvents.size());
    if (added)
        events_.TempoEvents.push_back({tick, tempo});
    else
        events_.TempoEvents[found->second].Tempo = tempo;
    return true;
}

// For 6/8 the bytes are 6 and 3, and 1 << 3 gives 8. The mask keeps the code within 0 to 31, and
// the check below limits it to 7, so the shifted value is at most 128 and fits the uint8_t.
bool MidiEventParser::ReadTimeSignature(int64_t tick)
{
    const uint8_t numerator = reader_.ReadByte();
    const int32_t code = reader_.ReadByte() & 31;
    reader_.Skip(2); // clocks per click, 32nd notes per quarter
    // A zero numerator makes bars without ticks; denominators past 128 make
    // bars shorter than a tick.
    if (numerator == 0 || code > kMaxTimeSignatureCode)
        return false;
    events_.TimeSignatureEvents.push_back({tick, TimeSignature(numerator, uint8_t(1 << code))});
    return true;
}

bool MidiEventParser::ReadMidiMessage(int32_t track, int64_t tick, int32_t& runningStatus)
{
    // A byte with its top bit set is a new status and is consumed. Otherwise it is the first data
    // byte of a message that repeats the last status, so it stays unread: 90 3C 64 followed, after
    // a delta, by 40 64 is two note-ons. Data before a track's first status finds 0 here and fails
    // below.
    if ((reader_.PeekByte() & 0x80) != 0)
        runningStatus = reader_.ReadByte();
    const int32_t status = runningStatus;
    const int32_t channel = status & 0x0F;
    if (status >= 0x80 && status <= 0x9F) {
        AddNoteEvent(status, track, tick);
    } else if ((status >= 0xA0 && status <= 0xBF) || (status >= 0xE0 && status <= 0xEF)) {
        // Two data bytes follow these messages and one follows channel pressure below; skipping
        // the right number keeps the reader at the next delta.
        reader_.Skip(2);
    } else if (status >= 0xC0 && status <= 0xCF) {
        ReadProgramChange(channel, tick);
    } else if (status >= 0xD0 && status <= 0xDF) {
        reader_.Skip(1);
    } else if (status == 0xF0) {
        SkipSystemExclusive();
    } else {
        return Fail("Unknown status " + std::to_string(status) + ". Aborting.");
    }
    return true;
}

// Stamps the note with the program its channel has at this moment, so later program changes do not
// affect it. A note-on with velocity 0 counts as a note-off.
void MidiEventParser::AddNoteEvent(int32_t status, int32_t track, int64_t tick)
{
    const int32_t channel = status & 0x0F;
    const int32_t note = reader_.ReadByte();
    const int32_t velocity = reader_.ReadByte();
    const bool on = (status & 0xF0) == 0x90 && velocity > 0;
    events_.NoteEvents.push_back(
        {programs_[channel], banks_[channel], tick, track, channel, note, velocity, on});
    events_.MaxEventTick = std::max(events_.MaxEventTick, tick);
    if (on)
        events_.MaxNoteOnTick = std::max(events_.MaxNoteOnTick, tick);
}

void MidiEventParser::ReadProgramChange(int32_t channel, int64_t tick)
{
    // Consumed even when it is out of range; the channel then keeps its previous program.
    const int32_t program = reader_.ReadByte();
    if (program < 128) {
        programs_[channel] = program;
        return;
    }
    Log::LogMessage(LogSeverity::Warning, "Out-of-range program change (" + std::to_string(program) +
                                              ") on channel " + std::to_string(channel) + " at time " +
                                              std::to_string(tick) + ". Ignoring.");
}

// Ends at the 0xF7 terminator, or through the reader's exception when the file has none.
void MidiEventParser::SkipSystemExclusive()
{
    while (reader_.ReadByte() != 0xF7) {
    }
}

} // namespace ostra
