// Every band-limited oscillator and tonal chip voice, at a middle, a high and
// the highest note, puts nothing but harmonics of its tone into the band
// below 20 kHz: no alias and no spur of the step drawing comes within 70 dB
// of the strongest harmonic. A few chips make non-harmonic tones themselves,
// as the hardware does, and are held to what they make.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "ChipHarness.h"
#include "Spectrum.h"

namespace oc::test {
namespace {

std::vector<int16_t> SineWave(int size, int maxValue)
{
    std::vector<int16_t> w(static_cast<size_t>(size));
    for (int i = 0; i < size; ++i)
        w[static_cast<size_t>(i)] =
            static_cast<int16_t>(std::lround((std::sin(2.0 * M_PI * i / size) + 1.0) * 0.5 * maxValue));
    return w;
}

const std::vector<int16_t> kWave16 = SineWave(16, 15);
const std::vector<int16_t> kWave32 = SineWave(32, 15);
const std::vector<int16_t> kWave64 = SineWave(64, 63);
const std::vector<int16_t> kWave8Bit = SineWave(32, 255);

// attack 31 and sustain rate 0 for the OPN, 15 and 1 for the OPL family.
void FmOperator(ChipHarness& h, int op, int level, int attack)
{
    h.Set(id::PARAM_YMFM_OP_INDEX, static_cast<float>(op))
        .Set(id::PARAM_YMFM_OP_ATTACK_RATE, static_cast<float>(attack))
        .Set(id::PARAM_YMFM_OP_DECAY_RATE, 0)
        .Set(id::PARAM_YMFM_OP_SUSTAIN_RATE, attack == 31 ? 0 : 1)
        .Set(id::PARAM_YMFM_OP_RELEASE_RATE, 15)
        .Set(id::PARAM_YMFM_OP_SUSTAIN_LEVEL, 0)
        .Set(id::PARAM_YMFM_OP_LEVEL, static_cast<float>(level))
        .Set(id::PARAM_YMFM_OP_FREQ_RATIO, 1);
}

// Strongest non-harmonic component allowed, relative to the strongest harmonic.
constexpr double kSpurLimit = -70.0;
// The chip reads its wave memory only when its turn among the channels comes
// round (every 15 clocks for one channel), so the wave's steps land on that
// coarse grid.
constexpr double kN163Limit = -28.0;
// The wave position moves on the chip clock and the 6-bit wave through the
// master volume steps; at its top register (the highest notes clamp there)
// that leaves spurs near -60 dB.
constexpr double kFdsLimit = -58.0;
// FM chips compute each sample at their own rate from log-sine and
// exponent tables of limited resolution, with a 9-bit (OPN) or
// floating-point (OPL) DAC: their distortion products fold at the chip's own
// rate, around -60 dB for a full-level sine.
constexpr double kFmChipLimit = -57.0;

struct SpurCase {
    std::string name;
    uint32_t type;
    std::function<void(ChipHarness&)> setUp;
    double limit = kSpurLimit;
};

void PrintTo(const SpurCase& c, std::ostream* os)
{
    *os << c.name;
}

std::vector<SpurCase> SpurCases()
{
    auto none = [](ChipHarness&) {};
    auto noBassCut = [](ChipHarness& h) { h.Set(id::PARAM_BLIP_HIGHPASS, 0.0f); };
    return {
        {"Square", id::TYPE_SQUARE, [=](ChipHarness& h) { noBassCut(h); h.Set(id::PARAM_SQ_DUTY, 0.25f); }},
        {"Saw", id::TYPE_SAW, noBassCut},
        {"Triangle", id::TYPE_TRIANGLE, noBassCut},
        {"WaveTable", id::TYPE_WAVETABLE,
         [](ChipHarness& h) {
             h.Set(id::PARAM_WT_VALUE_MIN, 0).Set(id::PARAM_WT_VALUE_MAX, 255).Set(id::PARAM_WT_SIZE, 32);
             h.SetPointer(id::PARAM_WT_DATA, kWave8Bit.data());
         }},
        {"NesSquare", id::TYPE_NES_SQUARE, [](ChipHarness& h) { h.Set(id::PARAM_NES_SQUARE_DUTY, 1); }},
        {"NesTriangle", id::TYPE_NES_TRIANGLE, none},
        {"Mmc5Square", id::TYPE_NES_MMC5_SQUARE, none},
        {"Vrc6Square", id::TYPE_NES_VRC6_SQUARE, [](ChipHarness& h) { h.Set(id::PARAM_NES_VRC6_SQUARE_DUTY, 5); }},
        {"Vrc6Saw", id::TYPE_NES_VRC6_SAW, none},
        {"N163", id::TYPE_NES_N163,
         [](ChipHarness& h) {
             h.Set(id::PARAM_NES_N163_WAVE_SIZE, 16).SetPointer(id::PARAM_NES_N163_WAVE_DATA, kWave16.data());
         },
         kN163Limit},
        {"Fds", id::TYPE_NES_FDS,
         [](ChipHarness& h) {
             h.SetPointer(id::PARAM_NES_FDS_WAVE_DATA, kWave64.data()).Set(id::PARAM_NES_FDS_LOW_PASS_FREQ, 20000);
         },
         kFdsLimit},
        {"Sunsoft5B", id::TYPE_NES_S5B, none},
        {"Ym2149", id::TYPE_YM2149, none},
        {"GbSquare", id::TYPE_GB_SQUARE, [](ChipHarness& h) { h.Set(id::PARAM_GB_SQUARE_DUTY, 1); }},
        {"GbWave", id::TYPE_GB_WAVE, [](ChipHarness& h) { h.SetPointer(id::PARAM_GB_WAVE_DATA, kWave32.data()); }},
        {"Ym2612", id::TYPE_YMFM_YM2612,
         [](ChipHarness& h) {
             h.Set(id::PARAM_YMFM_ALGORITHM, 7).Set(id::PARAM_YMFM_FEEDBACK, 0);
             FmOperator(h, 0, 0, 31);
             for (int op = 1; op < 4; ++op)
                 FmOperator(h, op, 127, 31);
         },
         kFmChipLimit},
        {"Ym3812", id::TYPE_YMFM_YM3812,
         [](ChipHarness& h) {
             h.Set(id::PARAM_YMFM_ALGORITHM, 1).Set(id::PARAM_YMFM_FEEDBACK, 0);
             FmOperator(h, 0, 63, 15);
             FmOperator(h, 1, 0, 15);
         },
         kFmChipLimit},
        {"Ymf262", id::TYPE_YMFM_YMF262,
         [](ChipHarness& h) {
             h.Set(id::PARAM_YMFM_ALGORITHM, 3).Set(id::PARAM_YMFM_FEEDBACK, 0);
             FmOperator(h, 0, 0, 15);
             for (int op = 1; op < 4; ++op)
                 FmOperator(h, op, 63, 15);
         },
         kFmChipLimit},
        {"Ym2413", id::TYPE_YMFM_YM2413,
         [](ChipHarness& h) {
             h.Set(id::PARAM_YMFM_FEEDBACK, 0);
             FmOperator(h, 0, 63, 15);
             FmOperator(h, 1, 0, 15);
         },
         kFmChipLimit},
        {"Vrc7", id::TYPE_NES_VRC7,
         [](ChipHarness& h) {
             FmOperator(h, 0, 63, 15);
             FmOperator(h, 1, 0, 15);
         },
         kFmChipLimit},
    };
}

double NoteFrequency(double note)
{
    return 440.0 * std::exp2((note - 69.0) / 12.0);
}

class WholeBandSpur : public ::testing::TestWithParam<SpurCase> {};

TEST_P(WholeBandSpur, NothingButHarmonicsAboveTheLimit)
{
    const SpurCase& c = GetParam();
    for (double note : {60.0, 96.0, 108.0}) {
        ChipHarness h(c.type);
        h.Set(id::PARAM_GEN_FREQUENCY, static_cast<float>(NoteFrequency(note))).Set(id::PARAM_GEN_GAIN, 1.0f);
        c.setUp(h);
        h.Trigger();
        // Half a second to settle (attack, bass cut), then the FFT's 65,536 samples.
        const auto out = h.Render(24000 + 65536);
        const std::vector<float> tail(out.begin() + 24000, out.end());
        const SpurReading r = StrongestSpur(tail, kRate);
        EXPECT_LT(r.spurDecibels, c.limit) << c.name << " at note " << note << " (" << r.fundamental
                                         << " Hz): strongest other component at " << r.spurFrequency << " Hz, "
                                         << r.spurDecibels << " dB";
        RecordProperty(c.name + "_note" + std::to_string(static_cast<int>(note)) + "_dB",
                       std::to_string(r.spurDecibels));
    }
}

INSTANTIATE_TEST_SUITE_P(Voices, WholeBandSpur, ::testing::ValuesIn(SpurCases()),
                         [](const auto& info) { return info.param.name; });

} // namespace
} // namespace oc::test
