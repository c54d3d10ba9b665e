// Three-band equalizer: low shelf, peaking middle band, high shelf.
#include <cmath>
#include <cstring>

#include "dsp/LinearRamp.h"
#include "dsp/StereoBiquad.h"
#include "effects/EffectCoefficients.h"
#include "effects/EffectKinds.h"
#include "effects/EffectParameterValue.h"
#include "system/Ids.h"

namespace oc {

namespace {

// SetParameter stores band settings and has Update rebuild the coefficients and the list of bands
// in use; Process then runs each side through just those bands and blends the result with the dry
// signal.
class EqualizerEffect final : public EffectUnit {
public:
    explicit EqualizerEffect(float sampleRate) : EffectUnit(sampleRate), mix_(1.0f) { Update(); }

    bool SetParameter(uint32_t pid, float value) override
    {
        // The mix is no band setting, so it returns before Field and leaves the coefficients
        // alone.
        if (pid == id::PARAM_EQ_MIX) {
            if (std::isfinite(value))
                mix_.SetTarget(Clamped(value, 0.0f, 1.0f));
            return true;
        }
        float* field = Field(pid);
        if (!field)
            return false;
        // The value is stored as sent and limited later: a gain of 10 stays 10 in settings_, but
        // EqualizerCoefficients works with 4. A non-finite value changes nothing, yet the
        // parameter still counts as known.
        if (std::isfinite(value)) {
            *field = value;
            Update();
        }
        return true;
    }

    void Process(float* stereo, int frames) override
    {
        mix_.BeginBlock(frames);
        if (mix_.IsSteady()) {
            // The band count becomes a template argument, so each case gets loops of fixed length.
            // Update keeps the count between 0 and 3, which leaves 3 for the default.
            switch (activeBands_) {
            case 0: ProcessSteady<0>(stereo, frames); return;
            case 1: ProcessSteady<1>(stereo, frames); return;
            case 2: ProcessSteady<2>(stereo, frames); return;
            default: ProcessSteady<3>(stereo, frames); return;
            }
        }
        // Local copies: the ramps stay in registers instead of being reloaded
        // after every store to the signal.
        LinearRamp mixRamp = mix_;
        for (int i = 0; i < frames; ++i) {
            float m = mixRamp.Next();
            for (int c = 0; c < 2; ++c) {
                float dry = stereo[2 * i + c];
                float wet = dry;
                // The bands run in series, each taking the previous one's output. They run even at
                // a mix of 0, so their states keep following the signal.
                for (int b = 0; b < activeBands_; ++b)
                    wet = bands_[c][activeBand_[b]].Process(wet);
                stereo[2 * i + c] = (1.0f - m) * dry + m * wet;
            }
        }
        // Without this the next block would not resume the ramp where this one ended.
        mix_ = mixRamp;
    }

private:
    // The mix settled: the same sums as the general loop without its
    // per-sample ramp, each band's two sides running side by side in one
    // vector, the frame passing through the bands in registers.
    template <int Bands>
    void ProcessSteady(float* stereo, int frames)
    {
        const float m = mix_.Target();
        const float keep = 1.0f - m;
        // With no active bands the array still needs one element, as C++ has no zero-length
        // arrays; the loops over Bands then never touch it.
        StereoBiquad sections[Bands > 0 ? Bands : 1];
        for (int b = 0; b < Bands; ++b)
            sections[b] = StereoBiquad(bands_[0][activeBand_[b]], bands_[1][activeBand_[b]]);
        for (int i = 0; i < frames; ++i) {
            StereoBiquad::Floats dry;
            // Copies one left and right pair at once, with no alignment demanded of the caller's
            // buffer.
            std::memcpy(&dry, stereo + 2 * i, sizeof dry);
            StereoBiquad::Floats wet = dry;
            for (int b = 0; b < Bands; ++b)
                wet = sections[b].Process(wet);
            const StereoBiquad::Floats mixed = keep * dry + m * wet;
            std::memcpy(stereo + 2 * i, &mixed, sizeof mixed);
        }
        // The sections worked on copies of the filter states. They must go back into bands_, or
        // the next block would start from stale ones.
        for (int b = 0; b < Bands; ++b)
            sections[b].StoreInto(bands_[0][activeBand_[b]], bands_[1][activeBand_[b]]);
        mix_.FinishSteadyBlock();
    }

    float* Field(uint32_t pid)
    {
        switch (pid) {
        case id::PARAM_EQ_BASS: return &settings_.bass.gain;
        case id::PARAM_EQ_BASS_FREQ: return &settings_.bass.frequency;
        case id::PARAM_EQ_BASS_Q: return &settings_.bass.q;
        case id::PARAM_EQ_MID: return &settings_.mid.gain;
        case id::PARAM_EQ_MID_FREQ: return &settings_.mid.frequency;
        case id::PARAM_EQ_MID_Q: return &settings_.mid.q;
        case id::PARAM_EQ_TREBLE: return &settings_.treble.gain;
        case id::PARAM_EQ_TREBLE_FREQ: return &settings_.treble.frequency;
        case id::PARAM_EQ_TREBLE_Q: return &settings_.treble.q;
        default: return nullptr;
        }
    }

    void Update()
    {
        auto coefficients = EqualizerCoefficients(settings_, sampleRate_);
        // Rebuilds the list from scratch, packed and in rising band order. With gains of 1, 2 and
        // 1 for bass, mid and treble, activeBands_ ends as 1 and activeBand_[0] as 1.
        activeBands_ = 0;
        for (int b = 0; b < 3; ++b) {
            bool bypassed = IsPassThrough(coefficients[static_cast<size_t>(b)]);
            for (auto& channel : bands_) {
                // A band that comes back starts from rest.
                if (bypassed)
                    channel[b].Reset();
                channel[b].SetCoefficients(coefficients[static_cast<size_t>(b)]);
            }
            if (!bypassed)
                activeBand_[activeBands_++] = b;
        }
    }

    // Bands at unity gain are skipped.
    static bool IsPassThrough(const BiquadCoefficients& c)
    {
        // Exact comparison is enough, because a unity band gets PassThrough() itself and not a
        // computed near match.
        return c.b0 == 1.0f && c.b1 == 0.0f && c.b2 == 0.0f && c.a1 == 0.0f && c.a2 == 0.0f;
    }

    EqualizerSettings settings_;
    // Just the first activeBands_ entries count; later ones may be left over from an earlier
    // Update.
    int activeBand_[3] = {0, 1, 2};
    int activeBands_ = 0;
    LinearRamp mix_;
    // Indexed by side first, then by band, since each side needs its own filter memory.
    Biquad bands_[2][3];
};

} // namespace

std::unique_ptr<EffectUnit> CreateEqualizerEffect(float sampleRate)
{
    return std::make_unique<EqualizerEffect>(sampleRate);
}

} // namespace oc
