/*
 * Computes one-period tables for operator waveforms, from sine formulas for the presets and from
 * packed vertex curves for custom ones. Preset tables are built on first use and shared from then
 * on, the step tables being derived from the value tables. A custom curve is read through a view
 * over the caller's floats, which must stay valid during the call, and is either sampled into the
 * caller's table or evaluated at a single phase.
 */
#include "generators/FmOperatorWaves.h"

#include <algorithm>

namespace oc {

namespace {

constexpr double kTwoPi = 6.283185307179586476925;

double PresetValue(int preset, double phase)
{
    const double s = std::sin(kTwoPi * phase);
    switch (preset) {
    case 1: return std::max(s, 0.0);                                   // positive half only
    case 2: return std::fabs(s);                                       // rectified
    case 3: return std::fmod(phase, 0.5) < 0.25 ? std::fabs(s) : 0.0;  // rising quarters
    // A whole sine period squeezed into the first half: phase 0.125 gives 1, 0.375 gives -1.
    case 4: return phase < 0.5 ? std::sin(2.0 * kTwoPi * phase) : 0.0;
    case 5: return phase < 0.5 ? std::fabs(std::sin(2.0 * kTwoPi * phase)) : 0.0;
    default: return s;
    }
}

std::array<OperatorWave, kOperatorWavePresets> BuildPresets()
{
    std::array<OperatorWave, kOperatorWavePresets> waves{};
    for (int p = 0; p < kOperatorWavePresets; ++p)
        for (int k = 0; k <= kOperatorWaveSize; ++k)
            waves[static_cast<size_t>(p)][static_cast<size_t>(k)] =
                static_cast<float>(PresetValue(p, static_cast<double>(k) / kOperatorWaveSize));
    return waves;
}

struct PackedCurve {
    const float* data = nullptr;
    int vertices = 0;
    bool smoothStep = false;

    explicit PackedCurve(const float* packed)
    {
        // Leaves the vertex count at 0, so Covers refuses every phase and the null data is never
        // read.
        if (packed == nullptr || !std::isfinite(packed[0]))
            return;
        const int n = static_cast<int>(std::lround(std::fabs(packed[0])));
        // At most (2048 - 1) / 4 = 511 vertices, so reads end within the largest packed curve.
        vertices = std::min(n, (kMaxCustomCurveFloats - 1) / 4);
        smoothStep = packed[0] < 0.0f;
        data = packed + 1;
    }
    float X(int i) const { return data[4 * i]; }
    float Y(int i) const { return data[4 * i + 1]; }
    float Exponent(int i) const { return data[4 * i + 2]; }
    float Width(int i) const { return data[4 * i + 3]; }

    // Reads vertex i + 1 too, so i must not exceed vertices - 2. With x 0.25, inverse width 4 and
    // phase 0.375, t is 0.5; exponent 2 bends it to 0.25, exponent -2 to 0.75, and 0 leaves it
    // alone.
    double SegmentValue(int i, double phase) const
    {
        double t = std::clamp((phase - X(i)) * std::fabs(Width(i)), 0.0, 1.0);
        if (Width(i) >= 0.0f) {
            if (smoothStep)
                t = t * t * (3.0 - 2.0 * t);
            const float e = Exponent(i);
            if (e > 0.0f)
                t = std::pow(static_cast<float>(t), e);
            else if (e < 0.0f)
                t = 1.0 - std::pow(static_cast<float>(1.0 - t), -e);
        }
        const double v = Y(i) + t * (static_cast<double>(Y(i + 1)) - Y(i));
        // NaN or infinite vertex data ends here as silence instead of reaching the table.
        return std::isfinite(v) ? v : 0.0;
    }
    bool Covers(double phase) const
    {
        return vertices >= 2 && phase >= X(0) && phase <= X(vertices - 1);
    }
};

} // namespace

const OperatorWave& PresetOperatorWave(int preset)
{
    static const std::array<OperatorWave, kOperatorWavePresets> presets = BuildPresets();
    return presets[static_cast<size_t>(std::clamp(preset, 0, kOperatorWavePresets - 1))];
}

// The first call builds all presets and later ones only index them; out-of-range numbers take the
// nearest preset.
const OperatorWaveSteps& PresetOperatorSteps(int preset)
{
    static const std::array<OperatorWaveSteps, kOperatorWavePresets> steps = [] {
        std::array<OperatorWaveSteps, kOperatorWavePresets> all{};
        for (int p = 0; p < kOperatorWavePresets; ++p)
            StepsOf(PresetOperatorWave(p), all[static_cast<size_t>(p)]);
        return all;
    }();
    return steps[static_cast<size_t>(std::clamp(preset, 0, kOperatorWavePresets - 1))];
}

void StepsOf(const OperatorWave& wave, OperatorWaveSteps& steps)
{
    constexpr float kUnit = 1.0f / (1u << kOperatorWaveFractionBits);
    // The wave's extra entry makes k + 1 valid at the last step.
    for (size_t k = 0; k < steps.size(); ++k)
        steps[k] = {wave[k], (wave[k + 1] - wave[k]) * kUnit};
}

float EvaluatePackedCurve(const float* packed, double phase)
{
    const PackedCurve curve(packed);
    if (!curve.Covers(phase))
        return 0.0f;
    int i = 0;
    // A phase exactly on a vertex stays in the earlier segment. With x at 0, 0.5, 0.5 and 1,
    // phases just above 0.5 skip the zero-width segment, giving a clean jump.
    while (i < curve.vertices - 2 && phase > curve.X(i + 1))
        ++i;
    return static_cast<float>(curve.SegmentValue(i, phase));
}

void DecodeCustomCurve(const float* packed, OperatorWave& out)
{
    // Curves arrive with every new note, on the audio thread: evaluate every
    // fourth entry and fill in between, which keeps decoding well under a
    // tenth of a frame while edges stay sharper than a sample at any pitch.
    constexpr int kStride = 4;
    const PackedCurve curve(packed);
    // Kept across the loop: phases only rise, so the vertices are walked once per table.
    int i = 0;
    // The stride must divide the table size, or the end entry at phase 1 would never be written.
    for (int k = 0; k <= kOperatorWaveSize; k += kStride) {
        const double phase = static_cast<double>(k) / kOperatorWaveSize;
        float value = 0.0f;
        if (curve.Covers(phase)) {
            while (i < curve.vertices - 2 && phase > curve.X(i + 1))
                ++i;
            value = static_cast<float>(curve.SegmentValue(i, phase));
        }
        out[static_cast<size_t>(k)] = value;
    }
    // Runs after the first pass because each gap needs the evaluated entry at its far end; between
    // 0 and 1 it writes 0.25, 0.5 and 0.75.
    for (int k = 0; k < kOperatorWaveSize; k += kStride) {
        const float a = out[static_cast<size_t>(k)], b = out[static_cast<size_t>(k + kStride)];
        for (int j = 1; j < kStride; ++j)
            out[static_cast<size_t>(k + j)] = a + (b - a) * (static_cast<float>(j) / kStride);
    }
}

} // namespace oc
