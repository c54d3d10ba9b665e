#pragma once
// Sound sources and effects whose every sample is known, installed behind an
// audio system's interface through its test seam, and a small harness that
// drives the C interface and collects what it renders.
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "ostracore.h"
#include "system/EffectUnit.h"
#include "system/GeneratorUnit.h"
#include "system/Ids.h"
#include "system/MixStage.h"
#include "system/RenderBlock.h"
#include "system/TestSeams.h"

namespace oc::test {

inline constexpr uint32_t TYPE_TEST_CONSTANT = Fnv1("TYPE_TEST_CONSTANT");
inline constexpr uint32_t TYPE_TEST_SINE = Fnv1("TYPE_TEST_SINE");
inline constexpr uint32_t TYPE_TEST_NOTE_LEVEL = Fnv1("TYPE_TEST_NOTE_LEVEL");
inline constexpr uint32_t TYPE_TEST_ONE_SHOT = Fnv1("TYPE_TEST_ONE_SHOT");
inline constexpr uint32_t TYPE_TEST_COOLING = Fnv1("TYPE_TEST_COOLING");
inline constexpr uint32_t TYPE_TEST_IMPULSE = Fnv1("TYPE_TEST_IMPULSE");
inline constexpr uint32_t TYPE_TEST_GAIN = Fnv1("TYPE_TEST_GAIN");
inline constexpr uint32_t TYPE_TEST_OFFSET = Fnv1("TYPE_TEST_OFFSET");
// The level of a constant source, and the amount of the offset effect.
inline constexpr uint32_t PARAM_TEST_LEVEL = Fnv1("PARAM_TEST_LEVEL");

// Writes one value per frame with the generator's gain and pan applied.
class KnownGenerator : public GeneratorUnit {
public:
    using GeneratorUnit::GeneratorUnit;
    void Render(float* stereo, int frames) override
    {
        for (int i = 0; i < frames; ++i) {
            const float v = Next() * gain_;
            stereo[2 * i] = v * BalanceLeft(pan_);
            stereo[2 * i + 1] = v * BalanceRight(pan_);
        }
    }

protected:
    virtual float Next() = 0;
};

class ConstantGenerator final : public KnownGenerator {
public:
    using KnownGenerator::KnownGenerator;
    bool SetFloat(uint32_t id, float value) override
    {
        if (id == PARAM_TEST_LEVEL) {
            level_ = value;
            return true;
        }
        return GeneratorUnit::SetFloat(id, value);
    }

private:
    float Next() override { return level_; }
    float level_ = 1.0f;
};

// Phase restarts at trigger; frequency changes keep the phase running.
class SineGenerator final : public KnownGenerator {
public:
    using KnownGenerator::KnownGenerator;
    void Trigger() override { phase_ = 0.0; }

private:
    float Next() override
    {
        const float v = static_cast<float>(std::sin(2.0 * std::numbers::pi * phase_));
        phase_ += frequency_ / sampleRate_;
        phase_ -= std::floor(phase_);
        return v;
    }
    double phase_ = 0.0;
};

// Silence but for one frame of each block of kBlockFrames, given by
// PARAM_TEST_LEVEL, which holds the generator's gain (on the sides its pan
// lets through).
class ImpulseGenerator final : public KnownGenerator {
public:
    using KnownGenerator::KnownGenerator;
    bool SetFloat(uint32_t id, float value) override
    {
        if (id == PARAM_TEST_LEVEL) {
            frame_ = static_cast<int>(value);
            return true;
        }
        return GeneratorUnit::SetFloat(id, value);
    }

private:
    float Next() override { return position_++ % kBlockFrames == frame_ ? 1.0f : 0.0f; }
    int frame_ = 0;
    int position_ = 0;
};

// Takes the MIDI note at trigger, as a chip latches its period at key-on:
// outputs note / 128 from then on.
class NoteLevelGenerator final : public KnownGenerator {
public:
    using KnownGenerator::KnownGenerator;
    void Trigger() override { playing_ = static_cast<float>(midiNote_) / 128.0f; }

private:
    float Next() override { return playing_; }
    float playing_ = 0.0f;
};

// A one-shot of 100 samples of 1.0, done at its end; counts its releases.
class OneShotGenerator final : public KnownGenerator {
public:
    using KnownGenerator::KnownGenerator;
    void Trigger() override { position_ = 0; }
    void Release() override { ++releases_; }
    bool IsDone() const override { return position_ >= kLength; }
    bool Get(uint32_t id, float& out) const override
    {
        if (id == id::PARAM_PCM_SAMPLE_POS) {
            out = static_cast<float>(position_);
            return true;
        }
        if (id == PARAM_TEST_LEVEL) {
            out = static_cast<float>(releases_);
            return true;
        }
        return false;
    }
    static constexpr int kLength = 100;

private:
    float Next() override { return position_ < kLength ? (++position_, 1.0f) : 0.0f; }
    int position_ = kLength;
    int releases_ = 0;
};

// Plays a constant 0.5; after the voice goes inactive its cooldown halves
// the level every sample until it is inaudible.
class CoolingGenerator final : public KnownGenerator {
public:
    using KnownGenerator::KnownGenerator;
    bool RenderCooldown(float* stereo, int frames) override
    {
        if (tail_ < 1e-5f)
            return false;
        for (int i = 0; i < frames; ++i) {
            tail_ *= 0.5f;
            stereo[2 * i] = stereo[2 * i + 1] = tail_ < 1e-5f ? 0.0f : tail_;
        }
        return true;
    }

private:
    float Next() override { return tail_ = 0.5f; }
    float tail_ = 0.0f;
};

class GainEffect final : public EffectUnit {
public:
    using EffectUnit::EffectUnit;
    bool SetParameter(uint32_t id, float value) override
    {
        if (id != id::PARAM_VOL_VOLUME)
            return false;
        gain_ = value;
        return true;
    }
    void Process(float* stereo, int frames) override
    {
        for (int i = 0; i < 2 * frames; ++i)
            stereo[i] *= gain_;
    }

private:
    float gain_ = 1.0f;
};

class OffsetEffect final : public EffectUnit {
public:
    using EffectUnit::EffectUnit;
    bool SetParameter(uint32_t id, float value) override
    {
        if (id != PARAM_TEST_LEVEL)
            return false;
        offset_ = value;
        return true;
    }
    void Process(float* stereo, int frames) override
    {
        for (int i = 0; i < 2 * frames; ++i)
            stereo[i] += offset_;
    }

private:
    float offset_ = 1.0f;
};

// Puts the known sources and effects behind `system`'s interface; other
// types still make the library's own kinds.
inline void InstallKnownSignals(OcAudioSystem* system)
{
    testing::SetFactoryOverrides(
        system,
        [](uint32_t type, float rate) -> std::unique_ptr<GeneratorUnit> {
            if (type == TYPE_TEST_CONSTANT)
                return std::make_unique<ConstantGenerator>(rate);
            if (type == TYPE_TEST_SINE)
                return std::make_unique<SineGenerator>(rate);
            if (type == TYPE_TEST_NOTE_LEVEL)
                return std::make_unique<NoteLevelGenerator>(rate);
            if (type == TYPE_TEST_ONE_SHOT)
                return std::make_unique<OneShotGenerator>(rate);
            if (type == TYPE_TEST_COOLING)
                return std::make_unique<CoolingGenerator>(rate);
            if (type == TYPE_TEST_IMPULSE)
                return std::make_unique<ImpulseGenerator>(rate);
            return nullptr;
        },
        [](uint32_t type, float rate) -> std::unique_ptr<EffectUnit> {
            if (type == TYPE_TEST_GAIN)
                return std::make_unique<GainEffect>(rate);
            if (type == TYPE_TEST_OFFSET)
                return std::make_unique<OffsetEffect>(rate);
            return nullptr;
        });
}

// One audio system driven frame by frame, with the known sources and
// effects installed (or, with `knownSignals` false, the library's own only).
class Harness {
public:
    static constexpr int kFrames = 32;
    static constexpr int kRate = 48000;

    explicit Harness(int rate = kRate, bool knownSignals = true) : system_(ocCreateAudioSystem(rate))
    {
        if (knownSignals)
            InstallKnownSignals(system_);
    }
    ~Harness() { ocDeleteAudioSystem(system_); }
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    OcAudioSystem* System() const { return system_; }
    OcEffectChain* Master() const { return ocGetMasterEffectChain(system_); }

    // A voice with one generator, active and triggered, on a new synth.
    struct Note {
        OcSynth* synth;
        int32_t voice;
        OcGenerator* generator;
    };
    Note StartNote(uint32_t type, OcEffectChain* output = nullptr)
    {
        OcSynth* synth = ocCreateSynth(system_, output);
        const int32_t voice = ocAllocSynthVoice(synth);
        OcGenerator* g = ocCreateGenerator(synth, voice, type);
        ocSetSynthVoiceActive(synth, voice, 1);
        ocSetSynthVoiceKillVolume(synth, voice, 1.0f);
        ocSetSynthVoiceParameter(synth, voice, id::PARAM_VOICE_TRIGGER, 0.0f);
        return {synth, voice, g};
    }

    // Renders one frame; the interleaved samples are appended to `samples`.
    bool RenderFrame()
    {
        float block[2 * kFrames];
        const bool clipped = ocRenderAudioSystem(system_, block) != 0;
        samples.insert(samples.end(), block, block + 2 * kFrames);
        return clipped;
    }
    void Render(int frames)
    {
        for (int i = 0; i < frames; ++i)
            RenderFrame();
    }
    // Frames rendered from `fromFrame` on, as left or right samples.
    std::vector<float> Channel(int channel, size_t fromFrame = 0) const
    {
        std::vector<float> out;
        for (size_t i = 2 * fromFrame * kFrames + channel; i < samples.size(); i += 2)
            out.push_back(samples[i]);
        return out;
    }

    std::vector<float> samples;

private:
    OcAudioSystem* system_;
};

inline double Rms(const std::vector<float>& x)
{
    double sum = 0.0;
    for (float v : x)
        sum += static_cast<double>(v) * v;
    return x.empty() ? 0.0 : std::sqrt(sum / x.size());
}

inline float MaxAbs(const std::vector<float>& x)
{
    float m = 0.0f;
    for (float v : x)
        m = std::max(m, std::fabs(v));
    return m;
}

} // namespace oc::test

#include <gtest/gtest.h>

namespace oc::test {

// Tests of the known sources and effects (each Harness installs them on its
// own system).
class KnownSignalsTest : public ::testing::Test {};

} // namespace oc::test
