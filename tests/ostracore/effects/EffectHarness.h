/*
 * Builds interleaved stereo test signals, runs them through an effect created at 48 kHz and
 * reduces stretches of the result to levels. The generators return plain sample vectors, Process
 * sends one through the unit and hands back the processed copy, and Rms gives one side's level for
 * comparing the two. A unit keeps its state from one Process call to the next, so a test that
 * needs a fresh start makes a new effect.
 */
#pragma once
// Drives an effect the way a chain does (32-frame blocks) and measures it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "system/EffectUnit.h"

namespace oc::test {

constexpr float kRate = 48000.0f;
constexpr int kBlock = 32;
constexpr double kPi = 3.14159265358979323846;

struct Setting {
    uint32_t id;
    float value;
};

inline std::unique_ptr<EffectUnit> MakeEffect(uint32_t type, const std::vector<Setting>& settings = {})
{
    auto effect = CreateEffectUnit(type, kRate);
    // An unknown type gives null, which is passed on for the factory test to check.
    if (effect)
        for (const auto& s : settings)
            effect->SetParameter(s.id, s.value);
    return effect;
}

// Interleaved stereo.
using Stereo = std::vector<float>;

inline Stereo Process(EffectUnit& effect, Stereo signal)
{
    for (size_t start = 0; start < signal.size(); start += 2 * kBlock) {
        // The last block may be short: 100 frames go out as 32, 32, 32 and 4.
        int frames = static_cast<int>(std::min<size_t>(kBlock, (signal.size() - start) / 2));
        effect.Process(signal.data() + start, frames);
    }
    return signal;
}

inline Stereo Sine(double hz, int frames, float left = 1.0f, float right = 1.0f)
{
    Stereo s(2 * static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        float v = static_cast<float>(std::sin(2.0 * kPi * hz * i / kRate));
        s[2 * i] = left * v;
        s[2 * i + 1] = right * v;
    }
    return s;
}

inline Stereo Constant(int frames, float left, float right)
{
    Stereo s(2 * static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        s[2 * i] = left;
        s[2 * i + 1] = right;
    }
    return s;
}

// Deterministic full-scale white noise, different on both sides.
inline Stereo Noise(int frames, uint32_t seed = 12345)
{
    Stereo s(2 * static_cast<size_t>(frames));
    for (auto& v : s) {
        seed = seed * 1664525u + 1013904223u;
        // The top 24 bits fit a float exactly and map 0 to 2^24 - 1 onto -1 up to just below 1.
        v = static_cast<float>(seed >> 8) / 8388608.0f - 1.0f;
    }
    return s;
}

inline Stereo Impulse(int frames, float left, float right)
{
    Stereo s(2 * static_cast<size_t>(frames), 0.0f);
    s[0] = left;
    s[1] = right;
    return s;
}

// RMS of one side (0 left, 1 right) over frames [from, to).
inline double Rms(const Stereo& s, int side, int from, int to)
{
    if (to > static_cast<int>(s.size() / 2)) {
        ADD_FAILURE() << "RMS window ends after the signal";
        return 0.0;
    }
    double sum = 0.0;
    for (int i = from; i < to; ++i)
        sum += static_cast<double>(s[2 * i + side]) * s[2 * i + side];
    // An empty window gives 0 instead of dividing by zero.
    return std::sqrt(sum / std::max(1, to - from));
}

inline int Frames(const Stereo& s)
{
    return static_cast<int>(s.size() / 2);
}

} // namespace oc::test
