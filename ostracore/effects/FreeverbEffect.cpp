// The classic Schroeder-Moorer reverberator: eight damped feedback combs in
// parallel, then four allpasses in series, per side; the right side's delays
// are slightly longer for a decorrelated stereo image. Delay tunings were
// chosen for 44.1 kHz and are scaled to the running rate.
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "dsp/FeedbackSafety.h"
#include "dsp/LinearRamp.h"
#include "effects/EffectKinds.h"
#include "effects/EffectParameterValue.h"
#include "system/Ids.h"

namespace oc {

namespace {

constexpr int kCombTunings[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
constexpr int kAllpassTunings[] = {556, 441, 341, 225};
constexpr int kStereoSpread = 23;
constexpr float kTuningRate = 44100.0f;
constexpr float kInputGain = 0.015f;
// The wet output is scaled up so that the default mix of one third gives the
// reverb its customary level against the dry signal.
constexpr float kWetScale = 3.0f;
constexpr float kRoomScale = 0.28f, kRoomOffset = 0.7f;
constexpr float kDampScale = 0.4f;
constexpr float kAllpassFeedback = 0.5f;

int Scaled(int tuning, float sampleRate)
{
    return std::max(1, static_cast<int>(std::lround(tuning * sampleRate / kTuningRate)));
}

// All delays of one kind share a write position and a power-of-two buffer
// size, each reading back at its own length. That lets the sixteen combs
// update their filter states side by side, which the compiler vectorises.
template <size_t Lines>
class DelayBank {
public:
    explicit DelayBank(const std::array<int, Lines>& lengths) : lengths_(lengths)
    {
        int longest = *std::max_element(lengths.begin(), lengths.end());
        while (size_ <= longest)
            size_ <<= 1;
        // One cache line of padding between lines, so that lines a power of
        // two apart do not all compete for the same cache set.
        stride_ = size_ + 16;
        data_.assign(Lines * static_cast<size_t>(stride_), 0.0f);
    }
    float Oldest(int line) const { return data_[line * stride_ + ((write_ - lengths_[line]) & (size_ - 1))]; }
    void Write(int line, float x) { data_[line * stride_ + write_] = x; }
    void Advance() { write_ = (write_ + 1) & (size_ - 1); }

private:
    std::array<int, Lines> lengths_;
    int size_ = 1;
    int stride_ = 1;
    int write_ = 0;
    std::vector<float> data_;
};

constexpr int kCombsPerSide = 8;
constexpr int kAllpassesPerSide = 4;
constexpr size_t kCombLines = 2 * kCombsPerSide;

// Left side in lines 0..n-1, right side (with the longer tunings) in n..2n-1.
template <size_t N>
std::array<int, 2 * N> SideLengths(const int (&tunings)[N], float rate)
{
    std::array<int, 2 * N> lengths{};
    for (size_t i = 0; i < N; ++i) {
        lengths[i] = Scaled(tunings[i], rate);
        lengths[N + i] = Scaled(tunings[i] + kStereoSpread, rate);
    }
    return lengths;
}

class Reverberator {
public:
    explicit Reverberator(float rate)
        : combs_(SideLengths(kCombTunings, rate)), allpasses_(SideLengths(kAllpassTunings, rate))
    {
    }

    // One input sample to one wet sample per side.
    void Process(float input, float feedback, float damp, float& left, float& right)
    {
        alignas(16) float y[kCombLines];
        alignas(16) float next[kCombLines];
        const float keep = 1.0f - damp;
        for (int k = 0; k < static_cast<int>(kCombLines); ++k)
            y[k] = combs_.Oldest(k);
        // Each comb low-passes its output back into itself.
        for (int k = 0; k < static_cast<int>(kCombLines); ++k) {
            store_[k] = y[k] * keep + store_[k] * damp;
            next[k] = FlushDenormal(input + store_[k] * feedback);
        }
        for (int k = 0; k < static_cast<int>(kCombLines); ++k)
            combs_.Write(k, next[k]);
        combs_.Advance();
        float l = 0.0f, r = 0.0f;
        for (int k = 0; k < kCombsPerSide; ++k) {
            l += y[k];
            r += y[kCombsPerSide + k];
        }
        for (int a = 0; a < kAllpassesPerSide; ++a) {
            l = Allpass(a, l);
            r = Allpass(kAllpassesPerSide + a, r);
        }
        allpasses_.Advance();
        left = l;
        right = r;
    }

    // Tiny decaying states would otherwise turn into slow denormals.
    void FlushStates()
    {
        for (float& s : store_)
            s = FlushDenormal(s);
    }

private:
    float Allpass(int line, float x)
    {
        float delayed = allpasses_.Oldest(line);
        allpasses_.Write(line, FlushDenormal(x + delayed * kAllpassFeedback));
        return delayed - x;
    }

    DelayBank<kCombLines> combs_;
    DelayBank<2 * kAllpassesPerSide> allpasses_;
    alignas(16) float store_[kCombLines] = {};
};

class FreeverbEffect final : public EffectUnit {
public:
    explicit FreeverbEffect(float sampleRate)
        : EffectUnit(sampleRate), reverb_(sampleRate)
    {
        UpdateGains();
    }

    bool SetParameter(uint32_t pid, float value) override
    {
        float* field = Field(pid);
        if (!field)
            return false;
        if (std::isfinite(value)) {
            *field = Clamped(value, 0.0f, 1.0f);
            UpdateGains();
        }
        return true;
    }

    void Process(float* stereo, int frames) override
    {
        const float feedback = roomSize_ * kRoomScale + kRoomOffset;
        const float damp = damp_ * kDampScale;
        dry_.BeginBlock(frames);
        wetSame_.BeginBlock(frames);
        wetOther_.BeginBlock(frames);
        for (int i = 0; i < frames; ++i) {
            float inL = stereo[2 * i], inR = stereo[2 * i + 1];
            float wetL, wetR;
            reverb_.Process((inL + inR) * kInputGain, feedback, damp, wetL, wetR);
            float d = dry_.Next(), same = wetSame_.Next(), other = wetOther_.Next();
            stereo[2 * i] = wetL * same + wetR * other + inL * d;
            stereo[2 * i + 1] = wetR * same + wetL * other + inR * d;
        }
        reverb_.FlushStates();
    }

private:
    float* Field(uint32_t pid)
    {
        switch (pid) {
        case id::PARAM_FREEVERB_MIX: return &mix_;
        case id::PARAM_FREEVERB_ROOM_SIZE: return &roomSize_;
        case id::PARAM_FREEVERB_DAMP: return &damp_;
        case id::PARAM_FREEVERB_WIDTH: return &width_;
        default: return nullptr;
        }
    }

    // Width 1 keeps each side's reverb on its side; width 0 sums them to mono.
    void UpdateGains()
    {
        float wet = mix_ * kWetScale;
        dry_.SetTarget(1.0f - mix_);
        wetSame_.SetTarget(wet * (width_ * 0.5f + 0.5f));
        wetOther_.SetTarget(wet * ((1.0f - width_) * 0.5f));
    }

    Reverberator reverb_;
    float mix_ = 1.0f / 3.0f, roomSize_ = 0.5f, damp_ = 0.5f, width_ = 1.0f;
    LinearRamp dry_, wetSame_, wetOther_;
};

} // namespace

std::unique_ptr<EffectUnit> CreateFreeverbEffect(float sampleRate)
{
    return std::make_unique<FreeverbEffect>(sampleRate);
}

} // namespace oc
