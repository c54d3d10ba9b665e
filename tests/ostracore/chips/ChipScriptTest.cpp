// Every chip and sound-font type as a whole: each renders a short fixed
// script; the output must be finite, repeat bit for bit, survive re-sent
// parameters unchanged, and match its committed golden summary. After a
// deliberate change of a voice's sound, run with OSTRA_PRINT_GOLDEN=1 to
// print the new summaries and copy them into the table.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "ChipHarness.h"

namespace oc::test {
namespace {

// Plays one fixed script on every sounding chip type and judges the result as a whole. Data
// supplies deterministic samples, Scripts pairs each type with its settings and golden sums, and
// Play turns one entry into a vector holding the left channel followed by the right. The tests
// then compare two runs, compare a run with one where values are sent twice, or reduce the vector
// to two sums. Changing the generated data, the settings or the steps in Play therefore changes
// the golden values too. The last tests send extreme values and check which types the factory
// knows.
struct Sample {
    std::vector<uint8_t> bytes;
    std::vector<float> floats;
    std::vector<int16_t> wave;
    Sample()
    {
        // The fixed seed and the wrapping 32-bit arithmetic give the same bytes on every run,
        // which the golden values depend on.
        uint32_t x = 1;
        // 4000 bytes cover the longest sample size the scripts announce for byte data.
        bytes.resize(4000);
        for (auto& b : bytes) {
            x = x * 1664525u + 1013904223u;
            b = static_cast<uint8_t>(x >> 25); // 0..127
        }
        floats.resize(8000);
        for (size_t i = 0; i < floats.size(); ++i)
            floats[i] = static_cast<float>(0.6 * std::sin(0.05 * i) + 0.2 * std::sin(0.31 * i));
        // Seven and 16 share no factor, so every 16 entries visit each level from 0 to 15 once: 0,
        // 7, 14, 5, 12 and so on. The 64 entries are enough for the FDS; other chips use the first
        // part.
        wave.resize(64);
        for (int i = 0; i < 64; ++i)
            wave[i] = static_cast<int16_t>((i * 7) % 16);
    }
};

const Sample& Data()
{
    // Built on the first call and kept until the program ends, so the references that the script
    // lambdas capture stay valid after Scripts returns.
    static const Sample s;
    return s;
}

struct Script {
    std::string name;
    uint32_t type;
    std::function<void(ChipHarness&)> fixed; // the kind's own values, sent after creation
    // Golden summary of the left channel: sum of squares and sum of |x|.
    double energy, magnitude;
};

void PrintTo(const Script& c, std::ostream* os)
{
    *os << c.name;
}

// Fills a whole FM patch with a different value per operator, so that mixed-up operators change
// the sound. With four operators the ratios are 1, 2, 3, 4 and the levels 24, 24, 24, 0; the last
// is the loudest, since level is attenuation. The opn flag picks envelope rates for the chips with
// the wider rate range, 28 instead of 13 for attack.
void Fm(ChipHarness& h, int ops, int algorithm, bool opn)
{
    h.Set(id::PARAM_YMFM_ALGORITHM, algorithm).Set(id::PARAM_YMFM_FEEDBACK, 4).Set(id::PARAM_YMFM_LFO, 2);
    h.Set(id::PARAM_YMFM_AMS, 1).Set(id::PARAM_YMFM_PMS, 1).Set(id::PARAM_YMFM_PAN, 0);
    for (int op = 0; op < ops; ++op) {
        // The index comes first in the chain, because the operator values after it go to the
        // operator it selects. After the loop the last operator stays selected.
        h.Set(id::PARAM_YMFM_OP_INDEX, op)
            .Set(id::PARAM_YMFM_OP_ATTACK_RATE, opn ? 28 : 13)
            .Set(id::PARAM_YMFM_OP_DECAY_RATE, 6)
            .Set(id::PARAM_YMFM_OP_SUSTAIN_RATE, opn ? 2 : 1)
            .Set(id::PARAM_YMFM_OP_SUSTAIN_LEVEL, 4)
            .Set(id::PARAM_YMFM_OP_RELEASE_RATE, 8)
            .Set(id::PARAM_YMFM_OP_LEVEL, op == ops - 1 ? 0 : 24)
            .Set(id::PARAM_YMFM_OP_FREQ_RATIO, op + 1)
            .Set(id::PARAM_YMFM_OP_DETUNE, op)
            .Set(id::PARAM_YMFM_OP_KEY_SCALE_RATE, 1)
            .Set(id::PARAM_YMFM_OP_KEY_SCALE_LEVEL, 1)
            .Set(id::PARAM_YMFM_OP_WAVEFORM, op)
            .Set(id::PARAM_YMFM_OP_AM, op % 2)
            .Set(id::PARAM_YMFM_OP_PM, 1);
    }
}

std::vector<Script> Scripts()
{
    auto none = [](ChipHarness&) {};
    const Sample& d = Data();
    // The two numbers closing each entry are the sums that Summary returns for Play. Vrc7 and
    // Ym2413 get the same patch and have equal sums, so a change that moves only one of them has
    // separated two voices that now sound alike.
    return {
        {"NesSquare", id::TYPE_NES_SQUARE, [](ChipHarness& h) { h.Set(id::PARAM_NES_SQUARE_DUTY, 1); }, 838.814325, 5176.119751},
        {"NesTriangle", id::TYPE_NES_TRIANGLE, none, 907.335473, 5521.862829},
        {"NesNoise", id::TYPE_NES_NOISE, [](ChipHarness& h) { h.Set(id::PARAM_NES_NOISE_MODE, 1); }, 107.682635, 1519.017461},
        {"NesDpcm", id::TYPE_NES_DPCM,
         [&d](ChipHarness& h) {
             // With the loop on, the 400 bytes repeat, so the voice still sounds when the slide
             // and the key-off arrive.
             h.Set(id::PARAM_NES_DPCM_SAMPLE_SIZE, 400).Set(id::PARAM_NES_DPCM_FREQ, 12).Set(id::PARAM_NES_DPCM_LOOP, 1);
             h.SetPointer(id::PARAM_NES_DPCM_SAMPLE_DATA, d.bytes.data());
         },
         328.966618, 2040.625906},
        {"NesPcm", id::TYPE_NES_PCM,
         [&d](ChipHarness& h) {
             h.Set(id::PARAM_NES_PCM_SAMPLE_SIZE, 4000).Set(id::PARAM_NES_PCM_SAMPLE_RATE, 11025);
             // The root equals the script's first note, so the sample starts at its own rate and
             // the slide then speeds it up by about 1.18.
             h.Set(id::PARAM_NES_PCM_ROOT_FREQUENCY, 261.63f).SetPointer(id::PARAM_NES_PCM_SAMPLE_DATA, d.bytes.data());
         },
         6531.293895, 12834.243943},
        {"Mmc5Square", id::TYPE_NES_MMC5_SQUARE, none, 1129.784287, 6924.982987},
        {"Mmc5Pcm", id::TYPE_NES_MMC5_PCM, none, 0.000000, 0.000000},
        {"Vrc6Square", id::TYPE_NES_VRC6_SQUARE, [](ChipHarness& h) { h.Set(id::PARAM_NES_VRC6_SQUARE_DUTY, 5); }, 1209.762271, 6938.033678},
        {"Vrc6Saw", id::TYPE_NES_VRC6_SAW, none, 2479.248160, 9009.178139},
        {"Vrc7", id::TYPE_NES_VRC7, [](ChipHarness& h) { Fm(h, 2, 0, false); }, 26.803660, 599.348173},
        {"N163", id::TYPE_NES_N163,
         [&d](ChipHarness& h) {
             h.Set(id::PARAM_NES_N163_NUM_CHANNELS, 3).Set(id::PARAM_NES_N163_WAVE_SIZE, 32);
             h.SetPointer(id::PARAM_NES_N163_WAVE_DATA, d.wave.data());
         },
         759.707686, 4890.687111},
        {"Fds", id::TYPE_NES_FDS,
         [&d](ChipHarness& h) {
             static const uint8_t mod[32] = {1, 2, 3, 0, 7, 6, 5, 0, 1, 2, 3, 0, 7, 6, 5, 0,
                                             4, 1, 1, 1, 7, 7, 7, 0, 1, 2, 3, 0, 7, 6, 5, 0};
             // This vector is gone when the lambda returns, so the voice has to copy the wave
             // during the call. The factor 4 stretches levels 0..15 to 0..60, inside the chip's
             // 6-bit range.
             std::vector<int16_t> wave(64);
             for (int i = 0; i < 64; ++i)
                 wave[i] = static_cast<int16_t>(d.wave[i] * 4);
             h.SetPointer(id::PARAM_NES_FDS_WAVE_DATA, wave.data()).SetPointer(id::PARAM_NES_FDS_MOD_DATA, mod);
             h.Set(id::PARAM_NES_FDS_MOD_DEPTH, 30).Set(id::PARAM_NES_FDS_AUTO_MOD_RATIO, 2);
         },
         298.526863, 2798.579861},
        {"Sunsoft5B", id::TYPE_NES_S5B, [](ChipHarness& h) { h.Set(id::PARAM_YM2149_MIXER, 3).Set(id::PARAM_YM2149_NOISE_FREQUENCY, 9); }, 1354.223987, 5282.941696},
        {"Ym2149", id::TYPE_YM2149,
         [](ChipHarness& h) {
             // The envelope follows the note two octaves down, at about 65.4 Hz for 261.63 Hz, so
             // the slide moves it as well.
             h.Set(id::PARAM_YM2149_ENV_SHAPE, 7).Set(id::PARAM_YM2149_ENV_AUTO_FREQUENCY, 1);
             h.Set(id::PARAM_YM2149_ENV_AUTO_FREQUENCY_OCTAVE, -2);
         },
         1243.619471, 4978.493154},
        {"GbSquare", id::TYPE_GB_SQUARE, [](ChipHarness& h) { h.Set(id::PARAM_GB_SQUARE_DUTY, 0).Set(id::PARAM_GB_PAN, -1); }, 854.210493, 2854.216887},
        {"GbNoise", id::TYPE_GB_NOISE, [](ChipHarness& h) { h.Set(id::PARAM_GB_NOISE_WIDTH, 1).Set(id::PARAM_GB_NOISE_OCTAVE, 1); }, 4763.372928, 13260.745595},
        {"GbWave", id::TYPE_GB_WAVE, [&d](ChipHarness& h) { h.SetPointer(id::PARAM_GB_WAVE_DATA, d.wave.data()); }, 2004.079218, 7617.323873},
        {"Ym2612", id::TYPE_YMFM_YM2612,
         [](ChipHarness& h) {
             Fm(h, 4, 4, true);
             // Fm leaves operator 3 selected, so operator 1 is selected again before it alone gets
             // the SSG envelope.
             h.Set(id::PARAM_YMFM_OP_INDEX, 1).Set(id::PARAM_YMFM_OP_SSG_ENVELOPE, 3);
         },
         8251.468836, 14287.486519},
        {"Ym2413", id::TYPE_YMFM_YM2413, [](ChipHarness& h) { Fm(h, 2, 0, false); }, 26.803660, 599.348173},
        {"Ym3812", id::TYPE_YMFM_YM3812, [](ChipHarness& h) { Fm(h, 2, 0, false); }, 20.748216, 579.421548},
        {"Ymf262", id::TYPE_YMFM_YMF262, [](ChipHarness& h) { Fm(h, 4, 2, false); }, 20.365991, 563.000130},
        {"Ym2610AdpcmA", id::TYPE_YM2610_SAMPLE,
         [&d](ChipHarness& h) {
             h.Set(id::PARAM_YM2610_SAMPLE_FORMAT, 0).Set(id::PARAM_YM2610_SAMPLE_SIZE, 2000);
             h.SetPointer(id::PARAM_YM2610_SAMPLE_DATA, d.bytes.data());
         },
         4011.330855, 7663.174595},
        {"Ym2610AdpcmB", id::TYPE_YM2610_SAMPLE,
         [&d](ChipHarness& h) {
             h.Set(id::PARAM_YM2610_SAMPLE_FORMAT, 1).Set(id::PARAM_YM2610_SAMPLE_SIZE, 4000);
             // This format gets a rate and a root pitch: 261.63 Hz against a root of 440 Hz plays
             // at about 0.59 of 16000 Hz.
             h.Set(id::PARAM_YM2610_SAMPLE_RATE, 16000).Set(id::PARAM_YM2610_ROOT_FREQUENCY, 440);
             h.Set(id::PARAM_YM2610_PAN, 1).SetPointer(id::PARAM_YM2610_SAMPLE_DATA, d.bytes.data());
         },
         2760.268144, 6242.967006},
        {"SoundFont", id::TYPE_SOUNDFONT,
         [&d](ChipHarness& h) {
             // The voice index works like the FM operator index and has to lead each round. The
             // two subvoices differ in loop end, 3000 and 3500, in pan side and in pitch. Loop
             // mode 1 repeats without end, while mode 3 leaves the loop at key-off and plays on to
             // the sample's end, so the release exercises both.
             for (int v = 0; v < 2; ++v) {
                 h.Set(id::PARAM_SF2_VOICE_INDEX, v)
                     .Set(id::PARAM_SF2_SAMPLE_RATE, 32000)
                     .Set(id::PARAM_SF2_SAMPLE_START, 0)
                     .Set(id::PARAM_SF2_SAMPLE_END, 8000)
                     .Set(id::PARAM_SF2_SAMPLE_LOOP_START, 2000)
                     .Set(id::PARAM_SF2_SAMPLE_LOOP_END, 3000 + 500 * v)
                     .Set(id::PARAM_SF2_SAMPLE_LOOP_MODE, v ? 3 : 1)
                     .Set(id::PARAM_SF2_PAN, v ? 0.7f : -0.7f)
                     .Set(id::PARAM_SF2_FILTER_INVQ_LINEAR, 0.5f)
                     .Set(id::PARAM_SF2_GAIN, 0.7f)
                     .Set(id::PARAM_SF2_DELTA_PITCH, -400.0f + 300.0f * v)
                     .Set(id::PARAM_SF2_FILTER_CUTOFF, 3000.0f)
                     .SetPointer(id::PARAM_SF2_SAMPLE_DATA, d.floats.data());
             }
             h.Set(id::PARAM_SF2_NUM_SUBVOICES, 2);
         },
         3775.416862, 10794.300502},
    };
}

// The fixed call script: creation values, trigger, a note with a slide and
// a gain change, key-off, the release.
std::vector<float> Play(const Script& s, bool resendMidNote = false)
{
    ChipHarness h(s.type);
    h.Set(id::PARAM_GEN_FREQUENCY, 261.63f).Set(id::PARAM_GEN_GAIN, 0.9f).Set(id::PARAM_GEN_PAN, 0.25f);
    // The script's own values follow the trigger, but nothing is rendered between them, so the
    // first block has them all.
    h.Trigger();
    s.fixed(h);
    std::vector<float> out = h.Render(4800);
    if (resendMidNote) {
        // Values re-sent unchanged, as after an edit of the instrument.
        s.fixed(h);
        // These have to equal the values set at the start of Play; otherwise the re-sent run would
        // differ for a reason that has nothing to do with re-sending.
        h.Set(id::PARAM_GEN_FREQUENCY, 261.63f).Set(id::PARAM_GEN_GAIN, 0.9f).Set(id::PARAM_GEN_PAN, 0.25f);
    }
    auto more = h.Render(4800);
    out.insert(out.end(), more.begin(), more.end());
    for (int step = 0; step < 30; ++step) {
        // Each step is 1/120 octave, or 10 cents. The 29 steps after the first reach about 309 Hz
        // while the gain falls from 0.9 to 0.61.
        h.Set(id::PARAM_GEN_FREQUENCY, static_cast<float>(261.63 * std::exp2(step / 120.0)));
        h.Set(id::PARAM_GEN_GAIN, 0.9f - 0.01f * step);
        more = h.Render(kBlock * 4);
        out.insert(out.end(), more.begin(), more.end());
    }
    h.Release();
    more = h.Render(9600);
    out.insert(out.end(), more.begin(), more.end());
    // Appending the right channel lets one vector comparison or one summary cover panning too.
    const auto& right = h.RightChannel();
    out.insert(out.end(), right.begin(), right.end());
    return out;
}

// Sum of squares and of magnitudes, both channels.
std::pair<double, double> Summary(const std::vector<float>& x)
{
    // Doubles keep small samples from being lost in a large running sum. Squares weigh loud
    // passages more and magnitudes quiet ones; neither sum notices a flipped sign or a changed
    // order.
    double energy = 0.0, magnitude = 0.0;
    for (float v : x) {
        energy += static_cast<double>(v) * v;
        magnitude += std::fabs(v);
    }
    return {energy, magnitude};
}

class ChipScript : public ::testing::TestWithParam<Script> {};

TEST_P(ChipScript, RendersFiniteRepeatableOutput)
{
    const Script& s = GetParam();
    auto first = Play(s), second = Play(s);
    EXPECT_TRUE(AllFinite(first)) << s.name;
    // Each run has its own harness, so a difference points to state outside the voice or to
    // uninitialised data. A NaN would fail here too, since it never equals itself.
    EXPECT_EQ(first, second) << s.name << ": two runs of one script differ";
}

TEST_P(ChipScript, ResendingUnchangedValuesMidNoteChangesNothing)
{
    const Script& s = GetParam();
    // Sample and wave pointers are among the values sent again. Without a new trigger they must
    // not restart the position or the envelope.
    EXPECT_EQ(Play(s), Play(s, true)) << s.name;
}

TEST_P(ChipScript, MatchesGoldenSummary)
{
    const Script& s = GetParam();
    auto [energy, magnitude] = Summary(Play(s));
    // Setting the variable to anything, even an empty string, prints the line and returns before
    // the checks, so such a run passes whatever the sums are.
    if (std::getenv("OSTRA_PRINT_GOLDEN")) {
        std::printf("GOLDEN %s %.6f %.6f\n", s.name.c_str(), energy, magnitude);
        return;
    }
    // This entry has a golden energy of 0 and would fail the check below that a voice sounds at
    // all.
    if (s.name == "Mmc5Pcm") {
        EXPECT_EQ(energy, 0.0); // no data sent, nothing plays
        return;
    }
    EXPECT_GT(energy, 0.0) << s.name;
    // The margin is relative, about 0.084 for NesSquare's 838.81, with a tiny fixed part added.
    EXPECT_NEAR(energy, s.energy, 1e-4 * s.energy + 1e-6) << s.name;
    EXPECT_NEAR(magnitude, s.magnitude, 1e-4 * s.magnitude + 1e-6) << s.name;
}

// Loaded files and envelopes can send anything: the voices keep to their
// register ranges and never produce a non-finite sample.
TEST_P(ChipScript, OutOfRangeValuesStayFinite)
{
    const Script& s = GetParam();
    const float extremes[] = {0.0f, -5.0f, 1e9f, std::nanf(""), INFINITY, 7902.13f, 16.35f};
    for (float v : extremes) {
        ChipHarness h(s.type);
        // Valid data goes in first, so the extreme values meet a voice that has something to play.
        s.fixed(h);
        // One value goes to every listed parameter, whichever chip owns it. The operator index
        // precedes the operator ratio, so the ratio is also sent while an out-of-range operator is
        // selected.
        for (uint32_t pid : {id::PARAM_GEN_FREQUENCY, id::PARAM_GEN_GAIN, id::PARAM_GEN_PAN, id::PARAM_YMFM_OP_INDEX,
                             id::PARAM_YMFM_FEEDBACK, id::PARAM_YMFM_OP_FREQ_RATIO, id::PARAM_NES_SQUARE_DUTY,
                             id::PARAM_NES_N163_NUM_CHANNELS, id::PARAM_NES_FDS_MOD_SPEED, id::PARAM_YM2149_ENV_SHAPE,
                             id::PARAM_SF2_DELTA_PITCH, id::PARAM_SF2_FILTER_CUTOFF, id::PARAM_SF2_FILTER_INVQ_LINEAR})
            h.Set(pid, v);
        h.Trigger();
        auto out = h.Render(2400);
        EXPECT_TRUE(AllFinite(out)) << s.name << " with " << v;
        EXPECT_TRUE(AllFinite(h.RightChannel())) << s.name << " with " << v;
    }
}

INSTANTIATE_TEST_SUITE_P(Chips, ChipScript, ::testing::ValuesIn(Scripts()),
                         [](const auto& info) { return info.param.name; });

TEST(ChipFactory, EveryChipTypeHasAVoiceAndTheReferenceTypeIsSilent)
{
    // This list is separate from Scripts, so a new type has to be entered in both to be created
    // here and played there.
    const uint32_t types[] = {id::TYPE_SOUNDFONT, id::TYPE_YMFM_YM2413, id::TYPE_YMFM_YM2612, id::TYPE_YMFM_YM3812,
                              id::TYPE_YMFM_YMF262, id::TYPE_YM2149, id::TYPE_YM2610_SAMPLE, id::TYPE_NES_SQUARE,
                              id::TYPE_NES_TRIANGLE, id::TYPE_NES_NOISE, id::TYPE_NES_DPCM, id::TYPE_NES_PCM,
                              id::TYPE_NES_MMC5_SQUARE, id::TYPE_NES_MMC5_PCM, id::TYPE_NES_FDS,
                              id::TYPE_NES_VRC6_SQUARE, id::TYPE_NES_VRC6_SAW, id::TYPE_NES_VRC7, id::TYPE_NES_S5B,
                              id::TYPE_NES_N163, id::TYPE_GB_SQUARE, id::TYPE_GB_NOISE, id::TYPE_GB_WAVE};
    for (uint32_t t : types)
        EXPECT_NE(CreateChipGenerator(t, kRate), nullptr) << t;
    // A type that is no chip voice yields null, so a caller has to test the result.
    EXPECT_EQ(CreateChipGenerator(id::TYPE_SAW, kRate), nullptr);
    // The reference type can be created and triggered like the others, but its output is exactly
    // zero.
    ChipHarness ref(id::TYPE_SOUNDFONT_REF);
    ref.Set(id::PARAM_SF2_REF_SAMPLE_RATE, 44100.0f).Trigger();
    EXPECT_EQ(Rms(ref.Render(960)), 0.0);
}

} // namespace
} // namespace oc::test
