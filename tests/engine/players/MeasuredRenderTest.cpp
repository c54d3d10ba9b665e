// Measured renders of real songs: two committed project files rendered by
// the render probe from outside the program (the tempo track sets the
// length of a song, a sampler transposes its sample), the level of a
// Yamaha carrier whose level is automated, and an arpeggio's steps heard
// on the ticks they are due. OSTRA_REGENERATE_GOLDEN=1 rewrites the
// project files from the builders below.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/players/WavPlayer.h"
#include "generators/ym/YM2612FMGenerator.h"
#include "generators/ym/YMFMGeneratorParameters.h"
#include "model/instruments/Generator.h"
#include "model/instruments/GeneratorType.h"
#include "model/instruments/ISampleMapGenerator.h"
#include "model/instruments/Instrument.h"
#include "model/project/Project.h"
#include "model/project/ProjectFile.h"
#include "model/samples/PcmFloatSampleData.h"
#include "model/samples/Sample.h"
#include "model/samples/SampleMap.h"
#include "model/song/AutomationPattern.h"
#include "model/song/AutomationTrack.h"
#include "model/song/ChannelParameters.h"
#include "model/song/ChannelType.h"
#include "model/song/InstrumentChannel.h"
#include "model/song/MasterChannel.h"
#include "model/song/Note.h"
#include "model/song/PianoRollPattern.h"
#include "model/song/PianoRollTrack.h"
#include "model/song/Song.h"
#include "platform/media/WaveFile.h"
#include "support/GeneratorKindsEnvironment.h"
#include "tests/engine/RenderMeasures.h"
#include "tests/support/RenderProbeRun.h"

namespace ostra {
namespace {

// Songs reach the measurements on two paths: the probe tests run a separate program on a committed
// project file and load the WAV it writes, while the others build a OneChannelSong and render it
// in this process with WavPlayer. Both end as interleaved stereo at kMeasureRate, from which a
// time window of the left channel is measured. A change to WriteTempoSteps or WriteSamplePitch
// does not reach the probe tests until the project files are regenerated, which happens only when
// the environment variable is exactly "1".
bool Regenerating()
{
    const char* flag = std::getenv("OSTRA_REGENERATE_GOLDEN");
    return flag && std::string(flag) == "1";
}

// The path leads into the source tree, so regenerating overwrites the committed files themselves.
std::string Fixture(const std::string& name)
{
    return std::string(OSTRA_SOURCE_DIR) + "/tests/engine/fixtures/" + name;
}

// A project with one instrument channel and one pattern that spans the whole song, so a tick in
// the pattern is the same tick in the song. A 4/4 bar has 384 ticks, a quarter note 96, and at 120
// BPM a bar lasts 2 s.
struct OneChannelSong {
    explicit OneChannelSong(HashName kind, int32_t bars)
    {
        song.SetLengthInBars(bars);
        song.GetMasterChannel()->SetBpm(120.0f);
        generator = instrument->CreateGenerator(kind);
        pattern = track->CreatePianoRollPattern();
        track->CreatePatternInstance(pattern, 0, bars);
    }

    // `controller` is the object whose parameter moves and `owner` the channel that carries the
    // track; they differ when a generator's parameter is automated. The controller must be a
    // Generator or a Channel that has the parameter, because the description found here is
    // dereferenced without a further check.
    AutomationPattern& Lane(IParameterController& controller, Channel& owner, HashName parameter, int32_t bars)
    {
        const ParameterInfo* description = nullptr;
        if (auto* asGenerator = dynamic_cast<Generator*>(&controller))
            description = asGenerator->Parameters().Find(parameter);
        else if (auto* asChannel = dynamic_cast<Channel*>(&controller))
            description = asChannel->Parameters().Find(parameter);
        AutomationTrack* lane = owner.CreateAutomationTrack(controller, *description);
        AutomationPattern* lanePattern = lane->CreateAutomationPattern();
        lane->CreatePatternInstance(lanePattern, 0, bars);
        // Each vertex holds its value until the next one. With interpolation the tempo would slide
        // from 120 to 60 BPM and the song would not last 12 s.
        lane->SetInterpolate(false);
        return *lanePattern;
    }

    // The initialisers below run in the order of declaration and each uses the ones before it, so
    // the order must stay: project, song, instrument, channel, track. The generator and the
    // pattern wait for the constructor body.
    Project project{true};
    Song& song = *project.Songs()[0];
    Instrument* instrument = project.CreateInstrument("Voice");
    Generator* generator = nullptr;
    InstrumentChannel* channel =
        static_cast<InstrumentChannel*>(song.CreateChannel(ChannelType::Instrument, "Voice", instrument));
    PianoRollTrack* track = channel->Tracks()[0]->AsPianoRoll();
    PianoRollPattern* pattern = nullptr;
};

// 4 bars of 4/4 with a square voice: 120 BPM, then 60 BPM from bar index 2.
void WriteTempoSteps(const std::string& path)
{
    OneChannelSong built(GeneratorType::Square, 4);
    // A note fills half of its bar, which leaves a silent half that the test can measure.
    for (int32_t bar = 0; bar < 4; ++bar)
        built.pattern->CreateNote(69, bar * 384, 192);
    MasterChannel& master = *built.song.GetMasterChannel();
    AutomationPattern& tempo = built.Lane(master, master, MasterChannelParameters::Bpm, 4);
    tempo.AddVertex(0, 120.0f);
    tempo.AddVertex(2 * 384, 60.0f);
    ASSERT_TRUE(ProjectFile::Save(built.project, path));
}

// A PCM sampler with a second of a 1 kHz sine at root key 69, playing 81.
void WriteSamplePitch(const std::string& path)
{
    OneChannelSong built(GeneratorType::Pcm, 2);
    std::vector<float> sine(48000);
    for (size_t i = 0; i < sine.size(); ++i)
        sine[i] = 0.5f * float(std::sin(2.0 * M_PI * 1000.0 * double(i) / 48000.0));
    Sample* sample = built.project.CreateSample(
        "Sine", std::make_unique<PcmFloatSampleData>(true, 48000, std::move(sine), std::nullopt), "", "");
    sample->UpdateTargetData();
    // Root key 69, played over every key.
    dynamic_cast<ISampleMapGenerator*>(built.generator)->SampleMap()->MapSample(69, sample)->Move(69, 12, 119);
    // Key 81 is 12 semitones above the root, so the sample runs at twice its speed: 1 kHz is heard
    // as 2 kHz, and its one second is over after 0.5 s.
    built.pattern->CreateNote(81, 0, 192);
    ASSERT_TRUE(ProjectFile::Save(built.project, path));
}

std::vector<float> ProbeRender(const std::string& fixture)
{
    const std::string wav = ::testing::TempDir() + fixture + ".wav";
    // The checks here are EXPECTs because a fatal ASSERT needs a function that returns void; after
    // a failure the caller goes on with whatever was loaded.
    EXPECT_EQ(ostra::testing::RunRenderProbe(Fixture(fixture), wav), 0);
    int rate = 0;
    std::vector<float> left, right;
    EXPECT_TRUE(WaveFile::Load(wav, rate, left, right));
    EXPECT_EQ(rate, test::kMeasureRate);
    std::vector<float> stereo;
    // Interleaves the two channels as WavPlayer does; a file without a right channel gets its left
    // one twice.
    for (size_t i = 0; i < left.size(); ++i) {
        stereo.push_back(left[i]);
        stereo.push_back(i < right.size() ? right[i] : left[i]);
    }
    return stereo;
}

TEST(MeasuredRender, CommittedFixturesAreWrittenByTheirBuilders)
{
    // An ordinary run only checks that both files still load and does not compare them with their
    // builders.
    if (!Regenerating()) {
        std::string error;
        EXPECT_NE(ProjectFile::Load(Fixture("tempo-steps.osp"), error), nullptr) << error;
        EXPECT_NE(ProjectFile::Load(Fixture("sample-pitch.osp"), error), nullptr) << error;
        return;
    }
    WriteTempoSteps(Fixture("tempo-steps.osp"));
    WriteSamplePitch(Fixture("sample-pitch.osp"));
}

TEST(MeasuredRender, TheTempoTrackMakesFourBarsLastTwelveSeconds)
{
    const std::vector<float> stereo = ProbeRender("tempo-steps.osp");
    const double seconds = double(stereo.size() / 2) / test::kMeasureRate;
    // Two bars at 120 BPM take 4 s and two at 60 BPM take 8 s. The render may miss that by one
    // block of 32 frames.
    EXPECT_NEAR(seconds, 12.0, 32.0 / test::kMeasureRate);
    // The third note starts at 4 s, when the tempo has halved: bar 2.
    EXPECT_GT(test::Rms(test::LeftChannel(stereo, 4.1, 4.9)), 0.05);
    // The second note sounds from 2 s to 3 s, so this window lies after its release and before the
    // third note.
    EXPECT_LT(test::Peak(test::LeftChannel(stereo, 3.3, 3.95)), 1e-3f);
}

TEST(MeasuredRender, ASamplerPlaysItsSampleAnOctaveUpAtTwiceThePitch)
{
    const std::vector<float> stereo = ProbeRender("sample-pitch.osp");
    // The window ends at 0.45 s, before the doubled speed has used up the sample.
    EXPECT_NEAR(test::AutocorrelationPitch(test::LeftChannel(stereo, 0.05, 0.45)), 2000.0, 20.0);
}

TEST(MeasuredRender, TheProbeFailsForAFileThatIsNoProject)
{
    // Exactly 1 is expected, so a probe that ends with some other code does not pass as a clean
    // refusal.
    EXPECT_EQ(ostra::testing::RunRenderProbe(std::string(OSTRA_SOURCE_DIR) + "/CMakeLists.txt",
                                             ::testing::TempDir() + "none.wav"),
              1);
}

std::vector<float> RenderSong(Song& song)
{
    // The helpers that cut out a window take seconds but no rate, so the render has to use
    // kMeasureRate.
    WavPlayer player(test::kMeasureRate, 1);
    std::optional<std::vector<float>> samples = player.GetSongSamples(&song, 0, nullptr);
    return samples ? *samples : std::vector<float>{};
}

// A YM2612 voice whose only carrier is operator 4, with its level lane at
// the given value; the level of the held note.
double Ym2612Level(float level)
{
    OneChannelSong built(GeneratorType::YM2612FM, 2);
    auto* ym = static_cast<YM2612FMGenerator*>(built.generator);
    ym->SetAlgorithmIndex(0);
    // Operators are counted from 0, so 3 is operator 4. With sustain rate and sustain level at 0
    // the held note does not decay, and the window below measures a steady level.
    ym->SetOpSustainRate(3, 0);
    ym->SetOpSustainLevel(3, 0);
    built.pattern->CreateNote(69, 0, 384);
    AutomationPattern& lane = built.Lane(*built.generator, *built.channel, YMFMGeneratorParameters::Level[3], 2);
    lane.AddVertex(0, level);
    return test::Rms(test::LeftChannel(RenderSong(built.song), 0.5, 1.5));
}

TEST(MeasuredRender, AYm2612CarrierLevelLaneAtSixteenIsTwelveDecibelsDown)
{
    const double loud = Ym2612Level(0.0f);
    const double soft = Ym2612Level(16.0f);
    // Keeps two near-silent renders from passing on their ratio alone.
    ASSERT_GT(loud, 0.01);
    // One step of the chip's total level is 0.75 dB, so 16 steps are 12 dB, about a quarter of the
    // amplitude.
    EXPECT_NEAR(20.0 * std::log10(soft / loud), -12.0, 1.0);
}

TEST(MeasuredRender, AnArpeggioSoundsEachStepOnItsTick)
{
    OneChannelSong built(GeneratorType::Square, 2);
    built.channel->SetArpeggioUnits(0);
    built.channel->SetArpeggioFrequencyQuarterNotes(Rational(1, 4));
    built.channel->SetArpeggioSequence(0);
    // The three notes cover the same ticks, so it is the arpeggio that has to sound them one at a
    // time.
    for (int32_t value : {60, 64, 67})
        built.pattern->Notes()[size_t(built.pattern->CreateNote(value, 0, 384))]->SetArpeggio(true);
    const std::vector<float> stereo = RenderSong(built.song);
    // A step every 24 ticks, 0.125 s at 120 BPM: C, E, G, C, ...
    const double expected[] = {261.63, 329.63, 392.00};
    // Twelve steps take 1.5 s, within the 2 s the notes are held, and go through the chord four
    // times.
    for (int32_t step = 0; step < 12; ++step) {
        // The window leaves out the first 20 ms and last 20 ms of the step, where the neighbouring
        // pitches meet.
        const double from = step * 0.125 + 0.02;
        const double pitch = test::AutocorrelationPitch(test::LeftChannel(stereo, from, from + 0.085));
        // One percent is well below a semitone, which is about 6 percent, so a wrong key cannot
        // pass.
        EXPECT_NEAR(pitch, expected[step % 3], expected[step % 3] * 0.01) << "step " << step;
    }
}

} // namespace
} // namespace ostra
