/*
 * Builds small projects, exports them with MidiFileWriter and checks the result either byte by
 * byte or through a Python script that parses the file independently of this program's reader.
 * ExportSong holds the project and its first song; a test adds channels and notes, then calls Save
 * for raw bytes or ReadBack for parsed JSON. Ticks are 96 to the quarter note, so a 4/4 bar lasts
 * 384.
 */
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <streambuf>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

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
#include "tests/midi/MidiTestSupport.h"

namespace ostra::testing {
namespace {

using Json = nlohmann::ordered_json;

// A song of the project under construction, 4/4 at 120 BPM.
class ExportSong {
public:
    explicit ExportSong(int32_t bars)
    {
        song.SetLengthInBars(bars);
    }

    InstrumentChannel& AddChannel(const std::string& name, const std::string& instrumentName = {})
    {
        // Without an instrument there is no id that a mapping could refer to.
        Instrument* instrument = instrumentName.empty() ? nullptr : project.CreateInstrument(instrumentName);
        return *song.CreateChannel(ChannelType::Instrument, name, instrument)->AsInstrument();
    }

    // One pattern per call, placed at `bar` for one bar.
    void AddNotes(PianoRollTrack& track, int32_t bar, const std::vector<std::array<int32_t, 3>>& notes)
    {
        // The triples are value, tick and duration, with ticks counted from the start of the
        // pattern, not of the song.
        PianoRollPattern& pattern = *track.CreatePianoRollPattern();
        for (const auto& [value, tick, duration] : notes)
            pattern.CreateNote(value, tick, duration);
        track.CreatePatternInstance(&pattern, bar, 1);
    }

    PianoRollTrack& FirstTrack(InstrumentChannel& channel) { return *channel.Tracks()[0]->AsPianoRoll(); }

    std::vector<uint8_t> Save(const std::vector<MidiInstrumentMapping>& mappings = {})
    {
        std::ostringstream out;
        EXPECT_TRUE(MidiFileWriter().Save(project, out, song.Id(), mappings));
        const std::string bytes = out.str();
        return {bytes.begin(), bytes.end()};
    }

    // The script takes a path, so the bytes go through a file on disk; if it fails, its output
    // becomes the test message.
    Json ReadBack(const std::vector<MidiInstrumentMapping>& mappings = {})
    {
        const TemporaryFolder folder;
        const auto path = folder.Path() / "export.mid";
        WriteFile(path, Save(mappings));
        int status = 0;
        const std::string output = RunPython("read_midi.py", Quoted(path), status);
        EXPECT_EQ(status, 0) << output;
        return Json::parse(output);
    }

    // Must stay above song, which is bound to this project's first song; members are initialised
    // in order of declaration.
    Project project{true};
    Song& song = *project.Songs()[0];
};

// Text in quotes is copied as it stands and other tokens are read as pairs of hex digits. White
// space ends a token, so a space inside a name has to be written as 20.
std::vector<uint8_t> Bytes(std::initializer_list<std::string> parts)
{
    std::vector<uint8_t> bytes;
    for (const std::string& part : parts) {
        std::istringstream hex(part);
        std::string token;
        while (hex >> token) {
            if (token.front() == '"')
                bytes.insert(bytes.end(), token.begin() + 1, token.end() - 1);
            else
                for (size_t i = 0; i < token.size(); i += 2)
                    bytes.push_back(uint8_t(std::stoi(token.substr(i, 2), nullptr, 16)));
        }
    }
    return bytes;
}

TEST(MidiExport, ATwoBarSongGivesExactlyItsThreeChunks)
{
    ExportSong s(2);
    InstrumentChannel& lead = s.AddChannel("Lead", "Lead Instrument");
    s.AddNotes(s.FirstTrack(lead), 0, {{60, 0, 96}});
    // In the Lead track the delta 60 ends the note after 96 ticks, and 85 20 is 5 * 128 + 32 = 672
    // more, so the track ends at 768, the end of the second bar. The other two tracks get there
    // with the single delta 86 00.
    const std::vector<uint8_t> expected = Bytes({
        "4D546864 00000006 0001 0003 0060",
        "4D54726B 00000021 00 FF 03 09 \"Bar\" 20 \"Track\" 00 FF 58 04 04 02 18 08 00 FF 51 03 07 A1 20 86 00 FF 2F 00",
        "4D54726B 00000019 00 FF 03 09 \"BPM\" 20 \"Track\" 00 FF 51 03 07 A1 20 86 00 FF 2F 00",
        "4D54726B 0000001C 00 FF 03 04 \"Lead\" 00 B0 00 00 00 C0 50 00 90 3C 7F 60 80 3C 7F 85 20 FF 2F 00",
    });
    EXPECT_EQ(s.Save({{lead.GetInstrument()->Id(), 0, 80}}), expected);
}

TEST(MidiExport, AnIndependentReaderFindsNamesTemposSignaturesAndNotes)
{
    ExportSong s(5);
    // The five bars start at ticks 0, 384, 672, 960 and 1344, as a 3/4 bar has 288. Bar 2 repeats
    // the signature of bar 1 and so gives no event.
    s.song.SetBarCustomTimeSignature(1, TimeSignature(3, 4));
    s.song.SetBarCustomTimeSignature(2, TimeSignature(3, 4));
    MasterChannel& master = *s.song.GetMasterChannel();
    master.SetBpm(150.0f);
    AutomationTrack& tempo =
        *master.CreateAutomationTrack(master, *master.Parameters().Find(MasterChannelParameters::Bpm));
    AutomationPattern& tempoPattern = *tempo.CreateAutomationPattern();
    tempoPattern.AddVertex(0, 100.0f);
    // Counted from the pattern's start at bar 1, so it is written at 384 + 384 = 768, as 60000000
    // / 125 = 480000 microseconds per quarter note.
    tempoPattern.AddVertex(384, 125.0f);
    tempoPattern.AddVertex(2000, 90.0f); // past the end of its instance: not written
    tempo.CreatePatternInstance(&tempoPattern, 1, 2);

    InstrumentChannel& piano = s.AddChannel("Piano \xC3\xA9", "Piano");
    s.AddNotes(s.FirstTrack(piano), 0, {{60, 0, 96}, {64, 96, 96}});
    PianoRollTrack& second = *piano.CreatePianoRollTrack();
    s.AddNotes(second, 3, {{48, 0, 384}});
    InstrumentChannel& unmapped = s.AddChannel("Bare");
    // Starts in the last bar and ends after the song.
    s.AddNotes(s.FirstTrack(unmapped), 4, {{72, 288, 192}});
    s.project.CreateSong("Other song");

    // Both tracks of the piano channel must carry MIDI channel 3 and program 24 from this mapping.
    const Json file = s.ReadBack({{piano.GetInstrument()->Id(), 3, 24}});
    EXPECT_EQ(file["type"], 1);
    EXPECT_EQ(file["ticks_per_beat"], 96);
    const Json& tracks = file["tracks"];
    ASSERT_EQ(tracks.size(), 5u);
    const int songEnd = 384 + 288 + 288 + 384 + 384;
    EXPECT_EQ(tracks[0]["name"], "Bar Track");
    EXPECT_EQ(tracks[0]["signatures"], Json::parse("[[0,4,4],[384,3,4],[960,4,4]]"));
    EXPECT_EQ(tracks[0]["tempos"], Json::parse("[[0,400000]]"));
    EXPECT_EQ(tracks[0]["end"], songEnd);
    EXPECT_EQ(tracks[1]["name"], "BPM Track");
    EXPECT_EQ(tracks[1]["tempos"], Json::parse("[[0,400000],[384,600000],[768,480000]]"));
    EXPECT_EQ(tracks[2]["name"], "Piano ?");
    EXPECT_EQ(tracks[2]["programs"], Json::parse("[[0,3,24]]"));
    EXPECT_EQ(tracks[2]["notes"], Json::parse("[[0,96,60,3],[96,192,64,3]]"));
    EXPECT_EQ(tracks[3]["name"], "Piano ?");
    EXPECT_EQ(tracks[3]["programs"], Json::parse("[[0,3,24]]"));
    EXPECT_EQ(tracks[3]["notes"], Json::parse("[[960,1344,48,3]]"));
    EXPECT_EQ(tracks[4]["name"], "Bare");
    EXPECT_EQ(tracks[4]["programs"], Json::parse("[[0,0,0]]"));
    EXPECT_EQ(tracks[4]["notes"], Json::parse("[[1632,1824,72,0]]"));
    // The note ends 96 ticks after songEnd, which is 1728, and the track's end moves with it.
    EXPECT_EQ(tracks[4]["end"], 1824);
    EXPECT_EQ(s.project.Songs().size(), 2u);
}

TEST(MidiExport, AtOneTickNoteOffsComeFirstButANoteWithoutLengthStartsBeforeItEnds)
{
    ExportSong s(1);
    InstrumentChannel& channel = s.AddChannel("Keys", "Keys");
    // At tick 96 the first 60 must end before the second begins, or its note-off would cut the new
    // note. 62 has no length, so its note-off has to follow its own note-on.
    s.AddNotes(s.FirstTrack(channel), 0, {{60, 0, 96}, {60, 96, 96}, {62, 96, 0}, {64, 0, 96}});
    const Json file = s.ReadBack();
    EXPECT_EQ(file["tracks"][2]["events"],
              Json::parse(R"([[0,"on",60],[0,"on",64],[96,"off",60],[96,"off",64],[96,"on",60],[96,"on",62],)"
                          R"([96,"off",62],[192,"off",60]])"));
}

// Takes no byte.
class FullBuffer : public std::streambuf {
protected:
    int_type overflow(int_type) override { return traits_type::eof(); }
};

TEST(MidiExport, AFailingStreamOrAMissingSongIsReportedAsFailure)
{
    ExportSong s(1);
    for (const bool throws : {false, true}) {
        FullBuffer full;
        std::ostream out(&full);
        // The refused write now throws instead of just setting a flag; Save must return false
        // either way.
        if (throws)
            out.exceptions(std::ios::badbit);
        EXPECT_FALSE(MidiFileWriter().Save(s.project, out, s.song.Id(), {})) << throws;
    }
    std::ostringstream fine;
    EXPECT_FALSE(MidiFileWriter().Save(s.project, fine, s.song.Id() + 1000, {}));
    // An unknown song id has to fail before a byte is written.
    EXPECT_TRUE(fine.str().empty());
}

} // namespace
} // namespace ostra::testing
