/*
 * Imports MIDI files and checks the project, the returned error and the log. The table-driven test
 * runs the fixtures from Cases, turns a loaded song into JSON with SongJson and compares it
 * through JsonMatches, so an expected text may leave out keys but must list arrays in full. The
 * other tests look at what that comparison leaves open: the sound font preset behind an
 * instrument, the tempo automation, and how notes are spread over patterns and tracks. The log is
 * shared between imports, so the table test clears it before a case.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "generators/soundfont/SoundFontGenerator.h"
#include "midi/MidiFileReader.h"
#include "model/instruments/Instrument.h"
#include "model/project/Project.h"
#include "model/song/AutomationTrack.h"
#include "model/song/MasterChannel.h"
#include "model/song/Song.h"
#include "platform/log/Log.h"
#include "soundfont/SoundFontManager.h"
#include "support/GeneratorKindsEnvironment.h"
#include "tests/midi/JsonMatch.h"
#include "tests/midi/MidiTestSupport.h"
#include "tests/midi/SongJson.h"

namespace ostra::testing {
namespace {

// The test bank embedded as the built-in one has "Test Piano" (bank 0,
// program 0), "Test Square Lead" (0, 80) and "Standard 1" (128, 0).
struct ImportCase {
    std::string file;
    // Success: what the song must hold.
    std::string expected;
    // Failure: the text, and whether it is the logged error.
    std::string error;
    // False where the error goes back to the caller without an entry in the log.
    bool errorLogged = false;
    // Compared for successes and failures alike; empty means that the import must not leave a
    // warning.
    std::string warning;
};

// The expected text must not be empty, since that is how the test tells a success from a failure.
ImportCase Imports(std::string file, std::string expected, std::string warning = {})
{
    return {std::move(file), std::move(expected), {}, false, std::move(warning)};
}

// Leaves expected empty, which sends the case down the failure path; logged says whether the same
// text must also be the last error in the log.
ImportCase Fails(std::string file, std::string error, bool logged, std::string warning = {})
{
    return {std::move(file), {}, std::move(error), logged, std::move(warning)};
}

// Notes are listed as tick, duration, value and velocity, at 96 ticks to the quarter note. The bar
// count follows the end of the last note: in durations.mid it ends at 7000 + 1 = 7001, and 7001 /
// 384 is a little over 18, so the song has 19 bars. In csvmidi_case.mid a 6/8 bar has 288 ticks,
// so a note from 288 to 432 needs a second bar. The time division 59176 is 0xE728, whose set top
// bit marks SMPTE timing instead of ticks per quarter note.
std::vector<ImportCase> Cases()
{
    // Shared by two cases. The channel's name is the instrument's name with a number added, so in
    // shared_program.mid a second channel on the same instrument is called Test Piano 2, while the
    // two channels still count as one instrument.
    const std::string piano = R"("name":"Test Piano 1","instrument":"Test Piano")";
    return {
        Imports("type0_plain.mid", R"({"bars":1,"signature":"4/4","bpm":120,"tempoVertices":[],"channels":[{)" + piano +
             R"(,"tracks":[{"patterns":1,"notes":[[0,96,60,100],[96,96,64,100]]}]}]})"),
        Imports("tempo_map.mid", R"({"bars":4,"bpm":140,"tempoVertices":[[0,120],[384,140]],"channels":[{"tracks":[{"notes":[[0,96,60,100],[1152,96,62,100]]}]}]})"),
        Imports("division480.mid", R"({"bars":1,"channels":[{"tracks":[{"notes":[[48,96,60,100]]}]}]})"),
        Imports("division192.mid", R"({"bars":1,"channels":[{"tracks":[{"notes":[[1,96,60,100]]}]}]})"),
        Imports("signatures.mid", R"({"bars":5,"signature":"4/4","barSignatures":["4/4","3/4","3/4","4/4","4/4"],)"
         R"("channels":[{"tracks":[{"notes":[[0,96,60,100],[1344,96,60,100]]}]}]})"),
        Fails("signature_inside_bar.mid", MidiFileReader::TimeSignatureChangeInsideBarError.Value(), false),
        Imports("drums.mid", R"({"instruments":1,"channels":[{"name":"Standard 1 1","instrument":"Standard 1","tracks":[{"notes":[[0,48,36,100],[48,48,38,100]]}]}]})"),
        Imports("same_tick_duplicates.mid", R"({"channels":[{"tracks":[{"notes":[[0,96,60,90]]},{"notes":[[0,192,60,80]]}]}]})"),
        Imports("unmatched.mid", R"({"bars":1,"channels":[{"tracks":[{"notes":[[0,96,60,100],[0,96,62,100]]}]}]})"),
        Imports("out_of_range.mid", R"({"bars":1,"channels":[{"tracks":[{"notes":[[192,96,60,100]]}]}]})"),
        Imports("durations.mid", R"({"bars":19,"channels":[{"tracks":[{"notes":[[0,6144,60,100],[7000,1,62,100]]}]}]})"),
        Imports("shared_program.mid", R"({"instruments":2,"channels":[{)" + piano + R"(,"tracks":[{"notes":[[0,96,60,100]]}]},)"
         R"({"name":"Test Piano 2","instrument":"Test Piano","tracks":[{"notes":[[0,96,67,100]]}]},)"
         R"({"name":"Bank0-Prg81 1","instrument":"Bank0-Prg81","tracks":[{"notes":[[0,96,72,100]]}]}]})"),
        Imports("latin1_title.mid", R"({"name":"Caf? ok"})"),
        Imports("last_note_on_boundary.mid", R"({"bars":2,"channels":[{"tracks":[{"notes":[[0,384,60,100],[384,96,64,100]]}]}]})"),
        Imports("running_status_meta.mid", R"({"name":"hi","channels":[{"tracks":[{"notes":[[0,96,60,100],[0,96,64,100]]}]}]})"),
        Imports("csvmidi_case.mid", R"({"bars":2,"signature":"6/8","bpm":100,"tempoVertices":[],)"
         R"("channels":[{"name":"Bank0-Prg81 1","instrument":"Bank0-Prg81","tracks":[{"notes":[[0,144,69,90],[288,144,72,100]]}]}]})"),
        Imports("unknown_chunk.mid", R"({"bars":1})", "Skipping unknown chunk type XTRA or length 2"),
        Imports("bad_program.mid", R"({"bars":1})",
         "Out-of-range program change (144) on channel 0 at time 0. Ignoring."),
        Fails("not_midi.mid", MidiFileReader::NotAMidiFileError.Value(), false),
        Fails("bad_tempo_length.mid", "Unexpected value in tempo change event. Aborting.", true),
        Fails("zero_tempo.mid", "Unexpected value in tempo change event. Aborting.", true),
        Fails("unknown_meta.mid", "Unknown meta event 96. Aborting.", true),
        Fails("unknown_status.mid", "Unknown status 0. Aborting.", true),
        Fails("zero_numerator.mid", "Unexpected value in time signature event. Aborting.", true),
        Fails("denominator_code_8.mid", "Unexpected value in time signature event. Aborting.", true),
        Fails("long_varlen.mid", "Variable-length quantity longer than 4 bytes at offset 22. Aborting.", true),
        Fails("zero_division.mid", "Unsupported time division 0. Aborting.", true),
        Fails("smpte.mid", "Unsupported time division 59176. Aborting.", true),
        Fails("truncated.mid", "Unexpected end of MIDI file at offset 28.", true),
        Fails("unknown_chunk_negative.mid", "Unexpected end of MIDI file at offset 22.", true, "Skipping unknown chunk type XTRA or length 4294967288"),
        Fails("past_song_limit.mid", "The MIDI file lasts longer than 2048 bars. Aborting.", true),
    };
}

TEST(MidiImport, EachFixtureGivesItsSongOrItsError)
{
    for (const ImportCase& c : Cases()) {
        SCOPED_TRACE(c.file);
        // Without this, a message from the previous fixture would still be the last one and be
        // taken for this one's.
        Log::ClearLastMessages();
        const Imported imported = ImportFile(Fixture(c.file));
        // Stands before the branch because a failing import can warn first, as
        // unknown_chunk_negative.mid does.
        EXPECT_EQ(Log::GetLastMessage(LogSeverity::Warning), c.warning);
        if (c.expected.empty()) {
            EXPECT_EQ(imported.project, nullptr);
            EXPECT_EQ(imported.error, c.error);
            // An error that is not logged must leave the log empty, not just differ from it.
            EXPECT_EQ(Log::GetLastMessage(LogSeverity::Error), c.errorLogged ? c.error : "");
            continue;
        }
        // Fatal, as the lines below use the project; a failure here also ends the loop, so later
        // fixtures are not tried.
        ASSERT_NE(imported.project, nullptr) << imported.error;
        EXPECT_EQ(imported.error, "");
        EXPECT_EQ(Log::GetLastMessage(LogSeverity::Error), "");
        ASSERT_EQ(imported.project->Songs().size(), 1u);
        const Json song = SongJson(*imported.project, *imported.project->Songs()[0]);
        std::string where;
        // On a mismatch where holds the path to the first difference, such as
        // .channels[0].tracks[1], put together from the inside out as the comparison returns.
        EXPECT_TRUE(JsonMatches(song, Json::parse(c.expected), where)) << "at " << where << "\n" << song.dump();
    }
}

TEST(MidiImport, InstrumentsPlayTheirPresetOfTheBuiltInBankOrItsFirstOne)
{
    // The third file asks for a program that the test bank lacks. Its instrument is named after
    // the bank and program numbers, but it plays the bank's first preset, Test Piano, so that it
    // still has a sound.
    const struct {
        const char* file;
        const char* instrument;
        const char* preset;
    } cases[] = {
        {"type0_plain.mid", "Test Piano", "Test Piano"},
        {"drums.mid", "Standard 1", "Standard 1"},
        {"csvmidi_case.mid", "Bank0-Prg81", "Test Piano"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const Imported imported = ImportFile(Fixture(c.file));
        ASSERT_NE(imported.project, nullptr) << imported.error;
        const Instrument* instrument = imported.project->FindInstrument(c.instrument);
        ASSERT_NE(instrument, nullptr);
        ASSERT_EQ(instrument->Generators().size(), 1u);
        const auto* generator = dynamic_cast<const SoundFontGenerator*>(instrument->Generators()[0].get());
        ASSERT_NE(generator, nullptr);
        EXPECT_EQ(generator->SoundFontUri(), SoundFontManager::BuiltInSoundUri);
        EXPECT_EQ(generator->SoundFontFilename(), SoundFontManager::BuiltInSoundFontFilename);
        EXPECT_EQ(generator->PresetName(), c.preset);
        // The name alone could be set without a match in the bank, so the preset itself must have
        // been found too.
        EXPECT_NE(generator->Preset(), nullptr);
    }
}

TEST(MidiImport, ChangingTempoGivesASteppedBpmAutomationOnTheMasterChannel)
{
    const Imported imported = ImportFile(Fixture("tempo_map.mid"));
    ASSERT_NE(imported.project, nullptr) << imported.error;
    const MasterChannel& master = *imported.project->Songs()[0]->GetMasterChannel();
    const AutomationTrack* tempo = master.BpmTrack();
    ASSERT_NE(tempo, nullptr);
    // Tempo changes in a MIDI file are jumps, so the value has to hold at 120 until tick 384 and
    // then become 140, with no slide between them.
    EXPECT_FALSE(tempo->Interpolate());
    ASSERT_EQ(tempo->PatternInstances().size(), 1u);
    EXPECT_EQ(tempo->PatternInstances()[0].Bar, 0);
    // The last change is at tick 384, the start of bar 1, so the pattern covers bars 0 and 1
    // although the song has four.
    EXPECT_EQ(tempo->PatternInstances()[0].Len, 2);
    // The channel's own value is the last tempo of the file, not the first.
    EXPECT_NEAR(master.Bpm(), 140.0f, 1e-3f);
}

// The fixture has one note in each of 1100 bars. A track takes 1024 patterns, so the remaining 76
// must go to a second track of the same channel without loss or change of order.
TEST(MidiImport, AFullTrackPassesItsNotesToTheNextPianoRollTrack)
{
    const Imported imported = ImportFile(Fixture("many_patterns.mid"));
    ASSERT_NE(imported.project, nullptr) << imported.error;
    const Json song = SongJson(*imported.project, *imported.project->Songs()[0]);
    ASSERT_EQ(song["channels"].size(), 1u);
    const Json& tracks = song["channels"][0]["tracks"];
    ASSERT_EQ(tracks.size(), 2u);
    EXPECT_EQ(tracks[0]["patterns"], 1024);
    EXPECT_EQ(tracks[1]["patterns"], 1100 - 1024);
    std::vector<Json> notes;
    for (const Json& track : tracks)
        for (const Json& note : track["notes"])
            notes.push_back(note);
    ASSERT_EQ(notes.size(), 1100u);
    // Value and offset together differ for every bar, so that no two bars can share a pattern: bar
    // 107 has value 119 at offset 0, bar 108 has value 12 at offset 1. Shared patterns would keep
    // the track from filling up.
    for (int bar = 0; bar < 1100; ++bar)
        EXPECT_EQ(notes[size_t(bar)], Json({bar * 384 + bar / 108, 96, 12 + bar % 108, 100})) << "bar " << bar;
}

// Here the bars repeat, so merging equal ones must keep 1100 bars in a single track, where the
// previous test needed two.
TEST(MidiImport, AFullTrackMergesItsSettledBarsToMakeRoom)
{
    const Imported imported = ImportFile(Fixture("merge_while_held.mid"));
    ASSERT_NE(imported.project, nullptr) << imported.error;
    const Json song = SongJson(*imported.project, *imported.project->Songs()[0]);
    const Json& tracks = song["channels"][0]["tracks"];
    ASSERT_EQ(tracks.size(), 1u);
    EXPECT_EQ(tracks[0]["patterns"], 3);
    const Json& notes = tracks[0]["notes"];
    ASSERT_EQ(notes.size(), 1100u);
    for (int bar = 0; bar < 1100; ++bar) {
        const int value = bar <= 1020 ? 60 : 64;
        // Bar 1020 starts a note of 3840 ticks, ten bars, that ends where bar 1030 begins. The
        // track therefore passes 1024 bars while the note is still held and its length unknown,
        // and merging must not cut it short or lose it.
        const int duration = bar == 1020 ? 3840 : 96;
        EXPECT_EQ(notes[size_t(bar)], Json({bar * 384, duration, value, 100})) << "bar " << bar;
    }
}

// The delta 0x82 0x20 is 2 * 128 + 32 = 288. Added to the first note's 96 ticks it puts the second
// note at 384, the start of bar 1, so both bars hold the same note at the same offset.
TEST(MidiImport, IdenticalBarsShareOnePattern)
{
    // Two bars holding the same one note.
    const std::vector<uint8_t> file = {
        'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 1, 0, 96,            //
        'M', 'T', 'r', 'k', 0, 0, 0, 21,                              //
        0x00, 0x90, 60, 100, 0x60, 0x80, 60, 0,                       // bar 0
        0x82, 0x20, 0x90, 60, 100, 0x60, 0x80, 60, 0,                 // bar 1
        0x00, 0xFF, 0x2F, 0x00,                                       //
    };
    std::string error;
    const auto project = MidiFileReader().Load(file, error);
    ASSERT_NE(project, nullptr) << error;
    const Json song = SongJson(*project, *project->Songs()[0]);
    EXPECT_EQ(song["bars"], 2);
    // Counts patterns, not their placements; the notes below show that the one pattern is played
    // in both bars.
    EXPECT_EQ(song["channels"][0]["tracks"][0]["patterns"], 1);
    EXPECT_EQ(song["channels"][0]["tracks"][0]["notes"], Json::parse("[[0,96,60,100],[384,96,60,100]]"));
}

} // namespace
} // namespace ostra::testing
