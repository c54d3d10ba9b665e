/*
 * Checks that songs survive the way out to MIDI and back. The first test builds a project in
 * memory, saves it with MidiFileWriter, loads the bytes with MidiFileReader and compares the
 * SongJson form of the result. The second runs the probe program as a separate process, so it also
 * covers exit codes and printed text, and has a Python script read the exported file independently
 * of the project's own reader.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "midi/MidiFileReader.h"
#include "midi/MidiFileWriter.h"
#include "model/instruments/Instrument.h"
#include "model/project/Project.h"
#include "model/song/AutomationPattern.h"
#include "model/song/AutomationTrack.h"
#include "model/song/ChannelParameters.h"
#include "model/song/ChannelType.h"
#include "model/song/InstrumentChannel.h"
#include "model/song/MasterChannel.h"
#include "model/song/PianoRollPattern.h"
#include "model/song/PianoRollTrack.h"
#include "model/song/Song.h"
#include "support/GeneratorKindsEnvironment.h"
#include "tests/midi/JsonMatch.h"
#include "tests/midi/MidiTestSupport.h"
#include "tests/midi/SongJson.h"

namespace ostra::testing {
namespace {

// Error output is merged into the returned text, so anything a library prints there also breaks a
// JSON parse or an exact comparison. status is -1 when the command could not be started or did not
// exit normally.
std::string Probe(const std::string& arguments, int& status)
{
    return RunCommand(std::string(OSTRA_MIDI_PROBE) + " " + arguments + " 2>&1", status);
}

TEST(MidiRoundTrip, ExportThenImportKeepsNotesBarsAndTempo)
{
    Project project(true);
    Song& song = *project.Songs()[0];
    // A quarter note is 96 ticks, so the 4/4 bars last 384 and the 3/4 bar 288. The bars start at
    // 0, 384, 672 and 1056.
    song.SetLengthInBars(4);
    song.SetBarCustomTimeSignature(1, TimeSignature(3, 4));
    MasterChannel& master = *song.GetMasterChannel();
    master.SetBpm(90.0f);
    AutomationTrack& tempo =
        *master.CreateAutomationTrack(master, *master.Parameters().Find(MasterChannelParameters::Bpm));
    AutomationPattern& tempoPattern = *tempo.CreateAutomationPattern();
    // Ticks count from the start of the pattern. Placed at bar 2, which starts at 672, the
    // vertices land on 672 and 768.
    tempoPattern.AddVertex(0, 90.0f);
    tempoPattern.AddVertex(96, 150.0f);
    tempo.CreatePatternInstance(&tempoPattern, 2, 1);
    Instrument* instrument = project.CreateInstrument("Any");
    auto& channel = *song.CreateChannel(ChannelType::Instrument, "Melody", instrument)->AsInstrument();
    PianoRollTrack& track = *channel.Tracks()[0]->AsPianoRoll();
    const std::vector<std::array<int32_t, 4>> notes{// bar, value, tick, duration
                                                    {0, 60, 0, 96},
                                                    {0, 67, 288, 192},
                                                    {1, 62, 96, 96},
                                                    {3, 48, 0, 384}};
    for (const auto& [bar, value, tick, duration] : notes) {
        // Notes in the same bar share a pattern: the second note of bar 0 finds the instance made
        // for the first and is added to its pattern.
        PatternInstance* instance = track.FindPatternInstanceAtBar(bar);
        PianoRollPattern* pattern = instance ? instance->Pattern->AsPianoRoll() : track.CreatePianoRollPattern();
        if (!instance)
            track.CreatePatternInstance(pattern, bar, 1);
        pattern->CreateNote(value, tick, duration);
    }

    std::ostringstream out;
    ASSERT_TRUE(MidiFileWriter().Save(project, out, song.Id(), {{instrument->Id(), 0, 0}}));
    const std::string bytes = out.str();
    std::string error;
    const auto imported = MidiFileReader().Load(std::vector<uint8_t>(bytes.begin(), bytes.end()), error);
    ASSERT_NE(imported, nullptr) << error;

    // Velocity 127 is written for every note.
    const Json expected = Json::parse(R"({
        "bars": 4, "signature": "4/4", "barSignatures": ["4/4", "3/4", "4/4", "4/4"],
        "tempoVertices": [[0, 90], [672, 90], [768, 150]],
        "channels": [{"instrument": "Test Piano", "tracks": [{"notes":
            [[0, 96, 60, 127], [288, 192, 67, 127], [480, 96, 62, 127], [1056, 384, 48, 127]]}]}]})");
    const Json actual = SongJson(*imported, *imported->Songs()[0]);
    std::string where;
    EXPECT_TRUE(JsonMatches(actual, expected, where)) << "at " << where << "\n" << actual.dump();
}

TEST(MidiProbeTool, ImportsRoundTripsListsDevicesAndReportsFailures)
{
    int status = 0;
    const Json drums = Json::parse(Probe("import " + Quoted(Fixture("drums.mid")), status));
    EXPECT_EQ(status, 0);
    // The real built-in bank's drum kit.
    EXPECT_EQ(drums["channels"][0]["instrument"], "Standard 1");
    EXPECT_EQ(drums["channels"][0]["tracks"][0]["notes"], Json::parse("[[0,48,36,100],[48,48,38,100]]"));

    const TemporaryFolder folder;
    const auto exported = folder.Path() / "again.mid";
    Probe("roundtrip " + Quoted(Fixture("tempo_map.mid")) + " " + Quoted(exported), status);
    ASSERT_EQ(status, 0);
    const std::string readBack = RunPython("read_midi.py", Quoted(exported), status);
    ASSERT_EQ(status, 0) << readBack;
    const Json file = Json::parse(readBack);
    // MIDI stores tempo as microseconds per quarter note: 500000 is 120 BPM and 428571 is about
    // 140. Two tempos at tick 0 are expected, so their order matters.
    EXPECT_EQ(file["tracks"][1]["tempos"], Json::parse("[[0,428571],[0,500000],[384,428571]]"));
    EXPECT_EQ(file["tracks"][2]["notes"], Json::parse("[[0,96,60,0],[1152,1248,62,0]]"));

    const Json devices = Json::parse(Probe("devices", status));
    EXPECT_EQ(status, 0);
    // The number of devices depends on the machine, so only the shape is checked.
    EXPECT_TRUE(devices.is_array());

    const std::string failure = Probe("import " + Quoted(Fixture("smpte.mid")), status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(failure, "Unsupported time division 59176. Aborting.\n");
}

} // namespace
} // namespace ostra::testing
