// The classic Schroeder-Moorer reverberator: eight damped feedback combs in
// parallel, then four allpasses in series, per side; the right side's delays
// are slightly longer for a decorrelated stereo image. Delay tunings were
// chosen for 44.1 kHz and are scaled to the running rate.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "dsp/FeedbackSafety.h"
#include "dsp/LinearRamp.h"
#include "dsp/ProcessorVariants.h"
#include "dsp/QuadTranspose.h"
#include "effects/EffectKinds.h"
#include "effects/EffectParameterValue.h"
#include "system/Ids.h"
#include "system/RenderBlock.h"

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
// size, each reading back at its own length. Work goes in chunks, each
// never longer than the shortest delay, so that a chunk only reads samples
// written before it started.
template <size_t Lines>
class DelayBank {
public:
    // The first kGuard positions are mirrored past the end of each line, so
    // that a chunk read starting anywhere stays contiguous.
    static constexpr int kGuard = 64;

    explicit DelayBank(const std::array<int, Lines>& lengths) : lengths_(lengths)
    {
        int longest = *std::max_element(lengths.begin(), lengths.end());
        while (size_ <= longest)
            size_ <<= 1;
        // One cache line of padding between lines, so that lines a power of
        // two apart do not all compete for the same cache set.
        stride_ = size_ + kGuard + 16;
        data_.assign(Lines * static_cast<size_t>(stride_), 0.0f);
    }
    int ShortestDelay() const { return *std::min_element(lengths_.begin(), lengths_.end()); }
    // Frames the next chunk may hold without the write position wrapping.
    int Room() const { return size_ - write_; }
    // The samples written `length` samples before each frame of the chunk.
    const float* Oldest(int line) const { return Line(line) + ((write_ - lengths_[line]) & (size_ - 1)); }
    // Where the chunk's new samples go.
    float* Newest(int line) { return Line(line) + write_; }
    // Ends a chunk of `frames` written to every line.
    void Advance(int frames)
    {
        for (int p = write_; p < std::min(write_ + frames, kGuard); ++p)
            for (size_t line = 0; line < Lines; ++line)
                Line(static_cast<int>(line))[size_ + p] = Line(static_cast<int>(line))[p];
        write_ = (write_ + frames) & (size_ - 1);
    }

private:
    float* Line(int line) { return data_.data() + static_cast<size_t>(line) * stride_; }
    const float* Line(int line) const { return data_.data() + static_cast<size_t>(line) * stride_; }

    std::array<int, Lines> lengths_;
    int size_ = 1;
    int stride_ = 1;
    int write_ = 0;
    std::vector<float> data_;
};

// Four lanes of floats, and of masks or shuffle orders for them.
using Quad = float __attribute__((vector_size(4 * sizeof(float))));
using QuadMask = int __attribute__((vector_size(4 * sizeof(int))));
using Eight = float __attribute__((vector_size(8 * sizeof(float))));
using EightMask = int __attribute__((vector_size(8 * sizeof(int))));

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
    static constexpr int kMaxChunk = DelayBank<kCombLines>::kGuard;

    explicit Reverberator(float rate)
        : combs_(SideLengths(kCombTunings, rate)), allpasses_(SideLengths(kAllpassTunings, rate))
    {
        longestChunk_ = std::min({kMaxChunk, combs_.ShortestDelay(), allpasses_.ShortestDelay()});
    }

    // The longest chunk the next Process call may take.
    int ChunkRoom() const { return std::min({longestChunk_, combs_.Room(), allpasses_.Room()}); }

    // `frames` (at most ChunkRoom()) input samples to wet samples per side.
    // kKnown, when not 0, is `frames` known when built: the loops are then
    // whole fours with no tails and no length tests.
    template <int kKnown>
    void Process(const float* input, float* left, float* right, int frames, float feedback, float damp)
    {
        Combs<kKnown>(input, left, right, frames, feedback, damp);
        combs_.Advance(frames);
        Allpasses<kKnown>(left, right, frames);
        allpasses_.Advance(frames);
    }

    // Tiny decaying states would otherwise turn into slow denormals.
    void FlushStates()
    {
        for (float& s : store_)
            s = FlushDenormal(s);
    }

private:
    // Each comb low-passes its output back into itself. A side's eight combs
    // run side by side in one vector of eight lanes, so no comb waits on its
    // own feedback alone. Four frames go at a time: each comb's four delayed
    // samples are one load from its line, combs k and k + 4 paired in one
    // vector, turned into four frames of eight combs for the filters, and
    // the four new samples of each comb turned back into one store; the wet
    // sum adds the combs in order, four frames at once.
    template <int kKnown>
    void Combs(const float* input, float* left, float* right, int frames, float feedback, float damp)
    {
        CombSide<kKnown>(0, input, left, frames, feedback, damp);
        CombSide<kKnown>(kCombsPerSide, input, right, frames, feedback, damp);
    }

    // Built for AVX2 too, where the eight lanes are one register.
    template <int kKnown>
    OC_PROCESSOR_VARIANTS void CombSide(int first, const float* input, float* wet, int anyFrames, float feedback,
                                        float damp)
    {
        const int frames = kKnown > 0 ? kKnown : anyFrames;
        const CombGains gains{1.0f - damp, damp, feedback};
        const float* oldest[kCombsPerSide];
        float* newest[kCombsPerSide];
        for (int k = 0; k < kCombsPerSide; ++k) {
            oldest[k] = combs_.Oldest(first + k);
            newest[k] = combs_.Newest(first + k);
        }
        // The filter states held in registers: the comb writes cannot alias them.
        Eight store;
        std::memcpy(&store, store_ + first, sizeof store);
        // Counted in whole fours, so that a known length leaves no tail loop.
        const int whole = frames / 4 * 4;
        for (int i = 0; i < whole; i += 4) {
            Quad delayed[kCombsPerSide];
            Quad sum = {};
            for (int k = 0; k < kCombsPerSide; ++k) {
                std::memcpy(&delayed[k], oldest[k] + i, sizeof(Quad));
                sum += delayed[k];
            }
            Eight rows[4];
            for (int j = 0; j < 4; ++j)
                rows[j] = __builtin_shufflevector(delayed[j], delayed[j + 4], 0, 1, 2, 3, 4, 5, 6, 7);
            TransposeQuads(rows);
            for (int t = 0; t < 4; ++t)
                CombStep(rows[t], input[i + t], store, gains);
            TransposeQuads(rows);
            for (int j = 0; j < 4; ++j)
                Split(rows[j], newest[j] + i, newest[j + 4] + i);
            std::memcpy(wet + i, &sum, sizeof sum);
        }
        for (int i = whole; i < frames; ++i) {
            float sum = 0.0f;
            Eight lanes;
            for (int k = 0; k < kCombsPerSide; ++k) {
                lanes[k] = oldest[k][i];
                sum += lanes[k];
            }
            CombStep(lanes, input[i], store, gains);
            for (int k = 0; k < kCombsPerSide; ++k)
                newest[k][i] = lanes[k];
            wet[i] = sum;
        }
        std::memcpy(store_ + first, &store, sizeof store);
    }

    struct CombGains {
        float keep, damp, feedback;
    };

    // One frame of a side's eight combs: their damped states move on, and
    // what goes back into their lines replaces the delayed samples in
    // `lanes`, flushed as FlushDenormal would. The vectors go by reference:
    // eight-lane values passed by value would change the calling convention
    // between the two builds.
    static void CombStep(Eight& lanes, float input, Eight& store, const CombGains& g)
    {
        store = lanes * g.keep + store * g.damp;
        lanes = input + store * g.feedback;
        Flush(lanes);
    }

    // FlushDenormal, eight at a time.
    static void Flush(Eight& x)
    {
        const EightMask size = reinterpret_cast<EightMask>(x) & 0x7FFFFFFF;
        x = reinterpret_cast<Eight>(reinterpret_cast<EightMask>(x) & ~(reinterpret_cast<Eight>(size) < kFlushBelow));
    }

    // Both sides' allpasses in series, four frames of each side at a time
    // (the left side in the low four lanes, the right in the high four)
    // through all of them in registers, in a function also built for AVX2.
    // Within a chunk no allpass reads what any writes, so the order of the
    // lines' reads and writes does not matter.
    template <int kKnown>
    OC_PROCESSOR_VARIANTS void Allpasses(float* left, float* right, int anyFrames)
    {
        const int frames = kKnown > 0 ? kKnown : anyFrames;
        constexpr int kLines = 2 * kAllpassesPerSide;
        const float* oldest[kLines];
        float* newest[kLines];
        for (int a = 0; a < kLines; ++a) {
            oldest[a] = allpasses_.Oldest(a);
            newest[a] = allpasses_.Newest(a);
        }
        const int whole = frames / 4 * 4;
        for (int i = 0; i < whole; i += 4) {
            Eight v;
            Join(v, left + i, right + i);
            for (int a = 0; a < kAllpassesPerSide; ++a) {
                Eight delayed;
                Join(delayed, oldest[a] + i, oldest[kAllpassesPerSide + a] + i);
                Eight fed = v + delayed * kAllpassFeedback;
                Flush(fed);
                Split(fed, newest[a] + i, newest[kAllpassesPerSide + a] + i);
                v = delayed - v;
            }
            Split(v, left + i, right + i);
        }
        for (int i = whole; i < frames; ++i) {
            float* x[2] = {left, right};
            for (int side = 0; side < 2; ++side) {
                float v = x[side][i];
                for (int a = side * kAllpassesPerSide; a < (side + 1) * kAllpassesPerSide; ++a) {
                    const float delayed = oldest[a][i];
                    newest[a][i] = FlushDenormal(v + delayed * kAllpassFeedback);
                    v = delayed - v;
                }
                x[side][i] = v;
            }
        }
    }

    // Four floats from each of two places as the low and the high half of
    // eight lanes, and back.
    static void Join(Eight& lanes, const float* low, const float* high)
    {
        Quad a, b;
        std::memcpy(&a, low, sizeof a);
        std::memcpy(&b, high, sizeof b);
        lanes = __builtin_shufflevector(a, b, 0, 1, 2, 3, 4, 5, 6, 7);
    }
    static void Split(const Eight& lanes, float* low, float* high)
    {
        const Quad a = __builtin_shufflevector(lanes, lanes, 0, 1, 2, 3);
        const Quad b = __builtin_shufflevector(lanes, lanes, 4, 5, 6, 7);
        std::memcpy(low, &a, sizeof a);
        std::memcpy(high, &b, sizeof b);
    }

    DelayBank<kCombLines> combs_;
    DelayBank<2 * kAllpassesPerSide> allpasses_;
    int longestChunk_ = 1;
    float store_[kCombLines] = {};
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
        // Gains found steady stay so across the block.
        const bool steady = dry_.IsSteady() && wetSame_.IsSteady() && wetOther_.IsSteady();
        if (!steady) {
            dry_.BeginBlock(frames);
            wetSame_.BeginBlock(frames);
            wetOther_.BeginBlock(frames);
        }
        float input[Reverberator::kMaxChunk], wetL[Reverberator::kMaxChunk], wetR[Reverberator::kMaxChunk];
        for (int done = 0; done < frames;) {
            const int n = std::min(frames - done, reverb_.ChunkRoom());
            float* chunk = stereo + 2 * done;
            for (int i = 0; i < n; ++i)
                input[i] = (chunk[2 * i] + chunk[2 * i + 1]) * kInputGain;
            // A whole render block, the usual chunk, is a length known when built.
            if (n == kBlockFrames)
                reverb_.Process<kBlockFrames>(input, wetL, wetR, n, feedback, damp);
            else
                reverb_.Process<0>(input, wetL, wetR, n, feedback, damp);
            auto mix = [&](int i, float d, float same, float other) {
                float inL = chunk[2 * i], inR = chunk[2 * i + 1];
                chunk[2 * i] = wetL[i] * same + wetR[i] * other + inL * d;
                chunk[2 * i + 1] = wetR[i] * same + wetL[i] * other + inR * d;
            };
            if (steady || (dry_.IsSteady() && wetSame_.IsSteady() && wetOther_.IsSteady())) {
                const int vectored = MixSteadyQuads(chunk, wetL, wetR, n, dry_.Target(), wetSame_.Target(),
                                                    wetOther_.Target());
                for (int i = vectored; i < n; ++i)
                    mix(i, dry_.Target(), wetSame_.Target(), wetOther_.Target());
            } else {
                for (int i = 0; i < n; ++i) {
                    float d = dry_.Next(), same = wetSame_.Next(), other = wetOther_.Next();
                    mix(i, d, same, other);
                }
            }
            done += n;
        }
        if (steady) {
            dry_.PassSteadyBlock();
            wetSame_.PassSteadyBlock();
            wetOther_.PassSteadyBlock();
        }
        reverb_.FlushStates();
    }

private:
    // The steady mix of the frames in whole fours: the same sums per sample,
    // the wet sides paired with the interleaved signal in vectors. Returns
    // how many frames it mixed.
    static int MixSteadyQuads(float* chunk, const float* wetL, const float* wetR, int n, float dry, float same,
                              float other)
    {
        const QuadMask front = {0, 4, 1, 5}, back = {2, 6, 3, 7};
        int i = 0;
        for (; i + 4 <= n; i += 4) {
            Quad left, right, in[2];
            std::memcpy(&left, wetL + i, sizeof left);
            std::memcpy(&right, wetR + i, sizeof right);
            std::memcpy(in, chunk + 2 * i, sizeof in);
            const Quad own[2] = {__builtin_shuffle(left, right, front), __builtin_shuffle(left, right, back)};
            const Quad cross[2] = {__builtin_shuffle(right, left, front), __builtin_shuffle(right, left, back)};
            const Quad out[2] = {own[0] * same + cross[0] * other + in[0] * dry,
                                 own[1] * same + cross[1] * other + in[1] * dry};
            std::memcpy(chunk + 2 * i, out, sizeof out);
        }
        return i;
    }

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
