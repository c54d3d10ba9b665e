// Every generator kind the kind table offers, as a new instrument, plays
// A4 for one second through the offline render: its pitch (the chip kinds
// at what their period registers can give), its level, a clean stop once
// its release is over and silence after it. A short summary per kind is
// compared with the committed one, rewritten only with
// OSTRA_REGENERATE_GOLDEN=1.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/players/WavPlayer.h"
#include "model/instruments/Generator.h"
#include "model/instruments/GeneratorType.h"
#include "model/instruments/ISampleMapGenerator.h"
#include "model/instruments/Instrument.h"
#include "model/project/Project.h"
#include "model/samples/PcmFloatSampleData.h"
#include "model/samples/Sample.h"
#include "model/samples/SampleFormat.h"
#include "model/samples/SampleMap.h"
#include "model/song/ChannelType.h"
#include "model/song/InstrumentChannel.h"
#include "model/song/MasterChannel.h"
#include "model/song/PianoRollPattern.h"
#include "model/song/PianoRollTrack.h"
#include "model/song/Song.h"
#include "support/GeneratorKindsEnvironment.h"
#include "tests/engine/RenderMeasures.h"

namespace ostra {
namespace {

// Renders each kind in a project of its own, reduces the samples to a KindSummary and checks that
// twice: against fixed limits, and against the line stored for the kind in the golden file.
// RenderA4 feeds Measure, Line writes the summary as text, and ReadGolden and Field take such text
// apart again, so the format has to change in all of them together. The fixed limits also apply
// when the golden file is being rewritten.
constexpr double kNoteSeconds = 1.0;

// Pitch is in Hz, levelDb is the peak of the held note in dBFS, and releaseEnd counts seconds from
// the start of the render. The last two fields are checked against limits only and do not reach
// the golden line.
struct KindSummary {
    double pitch = 0.0;
    double levelDb = -1000.0;
    double releaseEnd = 0.0;
    float stepAfterRelease = 0.0f;
    float tailPeak = 0.0f;
};

// The first sample map entry a sample kind needs to make a sound: a second
// of a 1 kHz sine at root key 69, converted to the map's format.
void MapSine(Project& project, Generator& generator)
{
    // Kinds that do not use a sample map leave here unchanged, so the caller need not tell them
    // apart.
    auto* owner = dynamic_cast<ISampleMapGenerator*>(&generator);
    if (!owner || !owner->SampleMap())
        return;
    std::vector<float> left(48000);
    for (size_t i = 0; i < left.size(); ++i)
        left[i] = 0.5f * float(std::sin(2.0 * M_PI * 1000.0 * double(i) / 48000.0));
    Sample* sample = project.CreateSample(
        "Sine", std::make_unique<PcmFloatSampleData>(true, 48000, std::move(left), std::nullopt), "", "");
    SampleMap& map = *owner->SampleMap();
    // Takes the first format in the order of the table that the map accepts; if none fits, the
    // sample keeps the target format it had.
    for (HashName format : SampleFormat::Names)
        if (map.SupportsSampleFormat(format)) {
            sample->SetTargetFormat(format);
            break;
        }
    // Has to follow the choice of format, as the converted data depends on it.
    sample->UpdateTargetData();
    map.MapSample(69, sample);
}

// Three bars at 120 BPM last 6 seconds and the note of 192 ticks lasts 1, which leaves 5 seconds
// for the release and the silent tail. A failed render gives an empty vector, which the size check
// in the test catches.
std::vector<float> RenderA4(HashName kind)
{
    Project project(true);
    Song& song = *project.Songs()[0];
    song.SetLengthInBars(3);
    song.GetMasterChannel()->SetBpm(120.0f);
    Instrument* instrument = project.CreateInstrument("Kind");
    Generator* generator = instrument->CreateGenerator(kind);
    MapSine(project, *generator);
    auto* channel = static_cast<InstrumentChannel*>(song.CreateChannel(ChannelType::Instrument, "Kind", instrument));
    PianoRollTrack* track = channel->Tracks()[0]->AsPianoRoll();
    PianoRollPattern* pattern = track->CreatePianoRollPattern();
    track->CreatePatternInstance(pattern, 0, 3);
    pattern->CreateNote(69, 0, 192);
    WavPlayer player(test::kMeasureRate, 1);
    std::optional<std::vector<float>> samples = player.GetSongSamples(&song, 0, nullptr);
    return samples ? *samples : std::vector<float>{};
}

// The AC loudness of each 10 ms window.
std::vector<double> WindowRms(const std::vector<float>& left, size_t window)
{
    std::vector<double> levels;
    // A remainder shorter than a window at the end is dropped.
    for (size_t start = 0; start + window <= left.size(); start += window) {
        // Subtracting the mean makes a constant offset count as silence: a window filled with 0.25
        // gives a level of 0.
        double mean = 0.0;
        for (size_t i = start; i < start + window; ++i)
            mean += left[i];
        mean /= double(window);
        double sum = 0.0;
        for (size_t i = start; i < start + window; ++i)
            sum += (left[i] - mean) * (left[i] - mean);
        levels.push_back(std::sqrt(sum / double(window)));
    }
    return levels;
}

KindSummary Measure(const std::vector<float>& stereo)
{
    KindSummary summary;
    // Keeps clear of the attack and of the note's end at 1 second.
    const std::vector<float> held = test::LeftChannel(stereo, 0.1, 0.9);
    summary.pitch = test::AutocorrelationPitch(held);
    summary.levelDb = test::Dbfs(test::Peak(held));
    const double heldRms = test::Rms(held);
    const std::vector<float> all = test::LeftChannel(stereo, 0.0, double(stereo.size() / 2) / test::kMeasureRate);
    const size_t window = 480;
    const std::vector<double> levels = WindowRms(all, window);
    // Counts windows: the note ends at window 100 when 480 samples are 10 ms.
    size_t end = size_t(kNoteSeconds * test::kMeasureRate / double(window));
    // Looks at every window to the end instead of stopping at the first quiet one, so a dip in the
    // release does not end it early. If window 104 is the last above 1 percent of the held RMS,
    // end becomes 105 and the release ends at 1.05 seconds.
    for (size_t w = end; w < levels.size(); ++w)
        if (levels[w] > 0.01 * heldRms)
            end = w + 1;
    summary.releaseEnd = double(end * window) / test::kMeasureRate;
    // Skips one more window after the release; the clamp keeps the range valid when the sound
    // lasts to the end of the render.
    const size_t from = std::min(all.size(), (end + 1) * window);
    summary.stepAfterRelease = test::LargestStep(std::vector<float>(all.begin() + std::ptrdiff_t(from), all.end()));
    summary.tailPeak = test::Peak(test::LeftChannel(stereo, double(all.size()) / test::kMeasureRate - 0.5, 1e9));
    return summary;
}

// What the pitch of A4 is for each kind: 0 for the kinds without one (the
// noise channels). The sample kinds play a 1 kHz sine recorded at their
// root key; the YM2612's default patch sounds its carriers at twice and
// four times the note.
double ExpectedPitch(HashName kind)
{
    if (kind == GeneratorType::NesNoise || kind == GeneratorType::GameBoyNoise)
        return 0.0;
    // The note is the root key 69, so the sine plays at its recorded speed.
    if (kind == GeneratorType::Pcm || kind == GeneratorType::NesPcm || kind == GeneratorType::NesDpcm ||
        kind == GeneratorType::YM2610Sample)
        return 1000.0;
    // Carriers at 880 and 1760 Hz together repeat 880 times a second.
    if (kind == GeneratorType::YM2612FM)
        return 880.0;
    return 440.0;
}

// The kinds' names, in the order of the kind table.
constexpr const char* kKindNames[GeneratorType::Count] = {
    "Saw",         "Square",       "Triangle",    "Sine",        "FM2Op",    "FM3Op",         "FM4Op",
    "WaveTable",   "Pcm",          "Expression",  "SoundFont",   "YM2413FM", "YM2612FM",      "YM3812FM",
    "YMF262FM",    "YM2149",       "YM2610Sample", "NesSquare",  "NesTriangle", "NesNoise",   "NesDpcm",
    "NesPcm",      "NesFds",       "NesVrc6Square", "NesVrc6Saw", "NesVrc7", "NesSunsoft5B", "NesNamco163",
    "GameBoySquare", "GameBoyNoise", "GameBoyWave",
};

// The name comes first and must contain no space, because ReadGolden uses the text up to the first
// space as the key.
std::string Line(const std::string& name, const KindSummary& s)
{
    char text[160];
    std::snprintf(text, sizeof text, "%s pitch=%.1f level=%.1f release=%.2f", name.c_str(), s.pitch, s.levelDb,
                  s.releaseEnd);
    return text;
}

// A file that cannot be opened gives an empty map, so each kind then reports its missing line.
std::map<std::string, std::string> ReadGolden(const std::string& path)
{
    std::map<std::string, std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        lines[line.substr(0, line.find(' '))] = line;
    return lines;
}

double Field(const std::string& line, const std::string& name)
{
    const size_t at = line.find(name + "=");
    return at == std::string::npos ? 0.0 : std::atof(line.c_str() + at + name.size() + 1);
}

TEST(FeatureMatrix, EveryKindPlaysA4InTuneLoudAndStopsCleanly)
{
    std::ostringstream summary;
    const std::string path = std::string(OSTRA_SOURCE_DIR) + "/tests/engine/golden/FeatureMatrix.txt";
    const char* regenerateFlag = std::getenv("OSTRA_REGENERATE_GOLDEN");
    const bool regenerate = regenerateFlag && std::string(regenerateFlag) == "1";
    const std::map<std::string, std::string> golden = ReadGolden(path);
    for (int32_t i = 0; i < GeneratorType::Count; ++i) {
        const HashName kind = GeneratorType::Names[i];
        const std::string name = kKindNames[i];
        // The names and the kind table are parallel arrays; this stops the test if their order
        // drifts apart.
        ASSERT_EQ(HashName(name.c_str()), kind);
        if (!GeneratorType::Types[i].create)
            continue;
        SCOPED_TRACE(name);
        const std::vector<float> samples = RenderA4(kind);
        // Asks for more than 2 seconds of interleaved stereo, so that the held part and some tail
        // exist before Measure slices them.
        ASSERT_GT(samples.size(), size_t(2 * test::kMeasureRate * 2));
        const KindSummary s = Measure(samples);
        summary << Line(name, s) << "\n";
        if (const double pitch = ExpectedPitch(kind); pitch > 0.0) {
            // One percent is 4.4 Hz at A4, about 17 cents.
            EXPECT_NEAR(s.pitch, pitch, pitch * 0.01);
        }
        EXPECT_GE(s.levelDb, -40.0);
        EXPECT_LE(s.stepAfterRelease, 0.01f);
        EXPECT_LE(s.tailPeak, 1e-4f);
        const auto expected = golden.find(name);
        if (regenerate)
            continue;
        // The continue keeps the end iterator from being dereferenced below.
        if (expected == golden.end()) {
            ADD_FAILURE() << "no golden line for " << name;
            continue;
        }
        // The stored values are rounded to one decimal, which alone can cost 0.05 of the
        // tolerance. Kinds without an expected pitch are compared here too.
        EXPECT_NEAR(s.pitch, Field(expected->second, "pitch"), 0.15);
        EXPECT_NEAR(s.levelDb, Field(expected->second, "level"), 0.15);
    }
    // A failed ASSERT in the loop returns before this point, so the old file then stays as it was.
    if (regenerate) {
        std::ofstream(path, std::ios::binary) << summary.str();
        GTEST_SKIP() << "rewrote " << path;
    }
    std::printf("%s", summary.str().c_str());
}

} // namespace
} // namespace ostra
