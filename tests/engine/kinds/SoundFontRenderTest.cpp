// Sound-font notes rendered offline from the built-in bank and measured:
// pitch, the level of velocities, and the cut of an open hi-hat by a
// closed one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/players/WavPlayer.h"
#include "generators/soundfont/SoundFontGenerator.h"
#include "model/instruments/GeneratorParameters.h"
#include "model/instruments/GeneratorType.h"
#include "model/instruments/Instrument.h"
#include "model/song/ChannelType.h"
#include "model/song/InstrumentChannel.h"
#include "model/song/MasterChannel.h"
#include "model/song/Note.h"
#include "model/song/PianoRollPattern.h"
#include "model/song/PianoRollTrack.h"
#include "model/project/Project.h"
#include "model/song/Song.h"
#include "soundfont/SoundFontModulatorSource.h"
#include "support/GeneratorKindsEnvironment.h"

namespace ostra {
namespace {

// Renders short songs through WavPlayer and measures the resulting samples. FontSong sets up a
// project with one sound-font instrument and one pattern; AddNote places notes by seconds and
// Render returns interleaved stereo. Mono cuts a time window out of that, and Rms and Fundamental
// turn the window into a level or a pitch. A test adds its notes before rendering, and where it
// compares renders it builds a new FontSong for each one.
constexpr int32_t kRate = 48000;
// At 120 BPM: 192 ticks a second.
constexpr double kTicksPerSecond = 192.0;

struct FontSong {
    Project project{true};
    // The members from here to channel are initialised in order and use earlier ones, so their
    // order must stay.
    Song& song = *project.Songs()[0];
    Instrument* instrument = project.CreateInstrument("Font");
    SoundFontGenerator* generator =
        static_cast<SoundFontGenerator*>(instrument->CreateGenerator(GeneratorType::SoundFont));
    InstrumentChannel* channel =
        static_cast<InstrumentChannel*>(song.CreateChannel(ChannelType::Instrument, "Font", instrument));
    PianoRollPattern* pattern = nullptr;

    explicit FontSong(const std::string& preset)
    {
        generator->SetPresetName(preset);
        // An unknown name would fall back to the bank's first preset, so this makes sure the notes
        // play the one asked for.
        EXPECT_EQ(generator->PresetName(), preset);
        song.GetMasterChannel()->SetBpm(120.0f);
        song.SetLengthInBars(2);
        PianoRollTrack* track = channel->Tracks()[0]->AsPianoRoll();
        pattern = track->CreatePianoRollPattern();
        track->CreatePatternInstance(pattern, 0, 2);
    }
    // Times are turned into ticks and cut to whole ones: 0.5 s is 96 ticks and 1.5 s is 288.
    void AddNote(int32_t key, double startSeconds, double seconds, float velocity = 1.0f)
    {
        const int32_t index = pattern->CreateNote(key, int32_t(startSeconds * kTicksPerSecond),
                                                  int32_t(seconds * kTicksPerSecond));
        pattern->Notes()[size_t(index)]->SetParameterValue(GeneratorParameters::PerNoteVelocity,
                                                            ParameterValue(velocity));
    }
    std::vector<float> Render(int32_t seconds = 2)
    {
        WavPlayer player(kRate, 1);
        auto samples = player.GetSongSamples(&song, seconds, nullptr);
        EXPECT_TRUE(samples.has_value());
        return samples ? *samples : std::vector<float>{};
    }
};

// Frame i sits at 2 * i and 2 * i + 1. At 48000 Hz, 0.3 to 0.8 s covers frames 14400 to 38399; a
// window past the end is cut short.
std::vector<float> Mono(const std::vector<float>& stereo, double from, double to)
{
    std::vector<float> mono;
    for (size_t i = size_t(from * kRate); i < size_t(to * kRate) && 2 * i + 1 < stereo.size(); ++i)
        mono.push_back(0.5f * (stereo[2 * i] + stereo[2 * i + 1]));
    return mono;
}

// An empty window counts as silence, which also avoids dividing by zero.
double Rms(const std::vector<float>& signal)
{
    double sum = 0.0;
    for (float s : signal)
        sum += double(s) * s;
    return signal.empty() ? 0.0 : std::sqrt(sum / double(signal.size()));
}

// The strongest normalised autocorrelation between 60 Hz and 2 kHz, refined
// by a parabola through its neighbours.
double Fundamental(const std::vector<float>& signal)
{
    // A lag is a period in frames: 48000 / 2000 = 24 up to 48000 / 60 = 800.
    const int minLag = kRate / 2000, maxLag = kRate / 60;
    const int n = int(signal.size()) - maxLag;
    std::vector<double> r(size_t(maxLag + 2), 0.0);
    for (int lag = minLag - 1; lag <= maxLag + 1; ++lag) {
        double sum = 0.0, e0 = 0.0, e1 = 0.0;
        for (int i = 0; i < n; ++i) {
            sum += double(signal[size_t(i)]) * signal[size_t(i + lag)];
            e0 += double(signal[size_t(i)]) * signal[size_t(i)];
            e1 += double(signal[size_t(i + lag)]) * signal[size_t(i + lag)];
        }
        // Dividing by the energies of both windows keeps loudness out of the result; the tiny term
        // prevents 0 / 0 on silence.
        r[size_t(std::min(lag, maxLag + 1))] = sum / std::sqrt(e0 * e1 + 1e-30);
    }
    // The first peak close to the best one, so that an octave below never wins.
    const double best = *std::max_element(r.begin() + minLag, r.begin() + maxLag);
    int lag = minLag;
    // For 440 Hz the period is about 109.1 frames, and twice that correlates about as well;
    // searching upwards meets the shorter one first.
    for (int l = minLag; l < maxLag; ++l)
        if (r[size_t(l)] >= 0.9 * best && r[size_t(l)] >= r[size_t(l - 1)] && r[size_t(l)] >= r[size_t(l + 1)]) {
            lag = l;
            break;
        }
    const double a = r[size_t(lag - 1)], b = r[size_t(lag)], c = r[size_t(lag + 1)];
    // With a = 0.8, b = 1.0 and c = 0.9 the top lies at 0.5 * -0.1 / -0.3, about 0.17 frames
    // towards the larger neighbour.
    const double shift = 0.5 * (a - c) / (a - 2 * b + c);
    return kRate / (lag + shift);
}

TEST(SoundFontRenderTest, SquareLeadPlaysA4At440Hz)
{
    FontSong font("Square Lead");
    font.AddNote(69, 0.0, 1.0);
    const auto samples = font.Render();
    // Keeps clear of the attack and of the note's end at 1 s.
    const auto held = Mono(samples, 0.3, 0.8);
    EXPECT_GT(Rms(held), 0.01);
    EXPECT_NEAR(Fundamental(held), 440.0, 4.4);
    // The comparison goes by magnitude, so the element found may be negative; hence the outer abs.
    const float loudest = std::abs(*std::max_element(samples.begin(), samples.end(),
                                                     [](float a, float b) { return std::abs(a) < std::abs(b); }));
    EXPECT_LT(loudest, 1.0f);
    // The release has ended long before the render does.
    EXPECT_LT(Rms(Mono(samples, 1.8, 2.0)), 1e-4);
}

TEST(SoundFontRenderTest, VelocityLowersTheLevelAsTheDefaultModulatorSays)
{
    const auto levelAt = [](float velocity) {
        FontSong font("Square Lead");
        font.AddNote(69, 0.0, 1.0, velocity);
        return Rms(Mono(font.Render(), 0.3, 0.8));
    };
    const double loud = levelAt(1.0f);
    const double soft = levelAt(64.0f / 127.0f);
    // 960 centibels · concave(127 - 64) · 127/128, in decibels.
    const double expectedDb = -0.1 * 960.0 * SoundFontModulatorSource::Concave(63.0f) * 127.0 / 128.0;
    // The quotient cancels whatever gain both renders share, leaving the effect of the velocity.
    EXPECT_NEAR(20.0 * std::log10(soft / loud), expectedDb, 0.5);
}

TEST(SoundFontRenderTest, ClosedHiHatCutsTheOpenOne)
{
    constexpr double cut = 0.5;
    const auto render = [](bool open, bool closed) {
        FontSong font("Standard 1");
        if (open)
            font.AddNote(46, 0.0, 1.5);
        if (closed)
            font.AddNote(42, cut, 0.5);
        return font.Render();
    };
    const auto openOnly = render(true, false);
    const auto both = render(true, true);
    const auto closedOnly = render(false, true);
    // The open hi-hat still rings when the closed one strikes.
    const double ringing = Rms(Mono(openOnly, cut + 0.02, cut + 0.1));
    // Without an audible open hi-hat here there would be nothing to cut, and the limit below would
    // mean nothing.
    ASSERT_GT(ringing, 1e-3);
    // 10 ms later (plus one model update) only the closed one is left.
    std::vector<float> rest = Mono(both, cut + 0.012, cut + 0.1);
    const std::vector<float> alone = Mono(closedOnly, cut + 0.012, cut + 0.1);
    // Both renders strike the closed hi-hat at the same tick, so subtracting one leaves what
    // remains of the open one.
    for (size_t i = 0; i < rest.size(); ++i)
        rest[i] -= alone[i];
    EXPECT_LT(Rms(rest), 0.01 * ringing);
    // Before the cut both play the open hi-hat alike.
    EXPECT_NEAR(Rms(Mono(both, 0.1, cut)), Rms(Mono(openOnly, 0.1, cut)), 1e-6);
}

} // namespace
} // namespace ostra
