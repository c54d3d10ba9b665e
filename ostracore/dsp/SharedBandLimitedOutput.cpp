#include "dsp/SharedBandLimitedOutput.h"

#include <algorithm>
#include <cmath>

#include "dsp/PanLaw.h"
#include "dsp/ProcessorVariants.h"
#include "system/RenderBlock.h"

namespace oc {

void SharedBandLimitedOutput::Configure(const BandLimitSettings& settings, float sampleRate)
{
    settings_ = settings;
    monoFilter_.Configure(settings, sampleRate);
    leftFilter_.Configure(settings, sampleRate);
    rightFilter_.Configure(settings, sampleRate);
    monoChanges_.Configure(settings, sampleRate);
    leftChanges_.Configure(settings, sampleRate);
    rightChanges_.Configure(settings, sampleRate);
    // The same pole as the filter's bass cut.
    bassPole_ = settings.highPassFrequency > 0.0f
                    ? std::exp(-6.28318530718f * settings.highPassFrequency / sampleRate)
                    : 0.0f;
    frameDecay_ = bassPole_ > 0.0f ? std::pow(bassPole_, static_cast<float>(kBlockFrames)) : 1.0f;
}

float SharedBandLimitedOutput::PartialDecay(int frames) const
{
    return bassPole_ > 0.0f ? std::pow(bassPole_, static_cast<float>(frames)) : 1.0f;
}

void SharedBandLimitedOutput::Restate(const SharedOutputGains& from, const SharedOutputGains& to, float level,
                                      float slowLevel)
{
    const float mono = to.mono - from.mono, left = to.left - from.left, right = to.right - from.right;
    if (mono == 0.0f && left == 0.0f && right == 0.0f)
        return;
    mono_.AddStep(0.0, level * mono);
    left_.AddStep(0.0, level * left);
    right_.AddStep(0.0, level * right);
    panned_ = panned_ || left != 0.0f || right != 0.0f;
    if (bassPole_ > 0.0f) {
        afterLeft_ -= (mono + left) * slowLevel;
        afterRight_ -= (mono + right) * slowLevel;
    }
}

namespace {

// sum[k] += levels[k] * scale, eight at a time: the compiler leaves the loop
// scalar, unsure whether the two arrays overlap.
[[gnu::always_inline]] inline void AddScaled(float* sum, const float* levels, int count, float scale)
{
    using Octet = float __attribute__((vector_size(8 * sizeof(float))));
    const Octet scales = {scale, scale, scale, scale, scale, scale, scale, scale};
    int k = 0;
    for (; k + 8 <= count; k += 8) {
        Octet a, b;
        __builtin_memcpy(&a, sum + k, sizeof a);
        __builtin_memcpy(&b, levels + k, sizeof b);
        a += b * scales;
        __builtin_memcpy(sum + k, &a, sizeof a);
    }
    for (; k < count; ++k)
        sum[k] += levels[k] * scale;
}

// A part's filtered block heard on both sides, or on each side its own,
// written into a block that holds nothing yet as 0 + value: the bits adding
// it to a cleared block gives. (The additions stay written out in place:
// through a shared helper the compiler built them in fewer vectors.)
[[gnu::always_inline]] inline void WriteOnBothSides(float* stereo, const float* mono, int frames)
{
    for (int i = 0; i < frames; ++i)
        stereo[2 * i] = stereo[2 * i + 1] = mono[i] + 0.0f;
}

[[gnu::always_inline]] inline void WriteOnEachSide(float* stereo, const float* left, const float* right, int frames)
{
    for (int i = 0; i < frames; ++i) {
        stereo[2 * i] = left[i] + 0.0f;
        stereo[2 * i + 1] = right[i] + 0.0f;
    }
}

using Quad = BandLimitFilterOfChanges::Quad;

// Four samples of a part heard on both sides, as two frames' worth each of
// left and right (a a b b, c c d d): written as 0 + value into a block that
// holds nothing yet (the bits adding them to a cleared block gives), or
// added to the block.
template <bool kInto>
[[gnu::always_inline]] inline void PutOnBothSides(float* stereo, Quad y)
{
    using QuadIndex = int __attribute__((vector_size(4 * sizeof(int))));
    Quad low = __builtin_shuffle(y, QuadIndex{0, 0, 1, 1}), high = __builtin_shuffle(y, QuadIndex{2, 2, 3, 3});
    if constexpr (kInto) {
        const Quad zero = {};
        low += zero;
        high += zero;
    } else {
        Quad a, b;
        __builtin_memcpy(&a, stereo, sizeof a);
        __builtin_memcpy(&b, stereo + 4, sizeof b);
        low = a + low;
        high = b + high;
    }
    __builtin_memcpy(stereo, &low, sizeof low);
    __builtin_memcpy(stereo + 4, &high, sizeof high);
}

bool SameTimes(const DenseRun& a, const DenseRun& b)
{
    return a.count == b.count && a.firstClock == b.firstClock && a.clockPeriod == b.clockPeriod
           && a.samplesPerClock == b.samplesPerClock;
}

} // namespace

OC_PROCESSOR_VARIANTS
bool SharedBandLimitedOutput::Hold(const DenseRun& run, float from, float scale)
{
    if (run.count > kHeldLength)
        return false;
    const int count = run.count;
    for (int i = 0; i < heldRuns_; ++i) {
        HeldRun& h = held_[i];
        if (!SameTimes(h.times, run))
            continue;
        joined_ = true;
        if (!h.holding) {
            Start(h, run, from, scale);
            return true;
        }
        // The first run's levels were kept unscaled.
        if (h.scale != 1.0f) {
            for (int k = 0; k < count; ++k)
                h.levels[k] *= h.scale;
            h.from *= h.scale;
            h.scale = 1.0f;
        }
        AddScaled(h.levels, run.levels, count, scale);
        h.from += from * scale;
        return true;
    }
    if (heldRuns_ == kHeldRuns)
        return false;
    HeldRun& h = held_[heldRuns_++];
    h.times = run;
    h.holding = false;
    // Without a chord in the last block, the first run at its times is
    // drawn at once, so that voices that never meet pay nothing for
    // holding; the runs that join it are held.
    if (!holdFirst_)
        return false;
    Start(h, run, from, scale);
    return true;
}

void SharedBandLimitedOutput::Start(HeldRun& h, const DenseRun& run, float from, float scale)
{
    std::copy_n(run.levels, run.count, h.levels);
    h.times.levels = h.levels;
    h.from = from;
    h.scale = scale;
    h.holding = true;
}

void SharedBandLimitedOutput::DrawHeldRuns()
{
    for (int i = 0; i < heldRuns_; ++i) {
        const HeldRun& h = held_[i];
        if (h.holding)
            DenseBandLimitedSteps::Draw(mono_, h.times, h.from, h.scale);
    }
    heldRuns_ = 0;
    holdFirst_ = joined_;
    joined_ = false;
}

float SharedBandLimitedOutput::Read(float* stereo, int frames, bool measure, bool into)
{
    frames = std::min(frames, kMaxFrames);
    DrawHeldRuns();
    if (measure)
        return ReadMeasuring(stereo, frames, into);
    into ? AddBlock<true>(stereo, frames) : AddBlock<false>(stereo, frames);
    return 0.0f;
}

float SharedBandLimitedOutput::ReadMeasuring(float* stereo, int frames, bool into)
{
    float own[2 * kMaxFrames] = {};
    AddBlock<false>(own, frames);
    float peak = 0.0f;
    for (int i = 0; i < 2 * frames; ++i) {
        // own[i] started at +0.0 and was added to, so it is never -0.0:
        // a copy is what adding it to a cleared block gives.
        stereo[i] = into ? own[i] : stereo[i] + own[i];
        peak = std::max(peak, std::fabs(own[i]));
    }
    return peak;
}

template <bool kInto>
[[gnu::always_inline]] inline bool SharedBandLimitedOutput::AddChanges(float* stereo, int frames)
{
    bool into = kInto;
    float filtered[kMaxFrames];
    // A part with no change in the block and its filter at rest adds nothing.
    if (mono_.Pending() || !monoChanges_.Resting()) {
        // Each filtered sample goes to both sides as it comes out of the
        // filter, without a block of its own in between.
        monoChanges_.ProcessEach(
            mono_.Changes(), frames,
            [&](int i, Quad y) { PutOnBothSides<kInto>(stereo + 2 * i, y); },
            [&](int i, float y) {
                stereo[2 * i] = kInto ? y + 0.0f : stereo[2 * i] + y;
                stereo[2 * i + 1] = kInto ? y + 0.0f : stereo[2 * i + 1] + y;
            });
        into = false;
    }
    mono_.Advance(frames);
    if (panned_) {
        float right[kMaxFrames];
        leftChanges_.Process(left_.Changes(), filtered, frames);
        rightChanges_.Process(right_.Changes(), right, frames);
        left_.Advance(frames);
        right_.Advance(frames);
        if (into) {
            WriteOnEachSide(stereo, filtered, right, frames);
        } else {
            for (int i = 0; i < frames; ++i) {
                stereo[2 * i] += filtered[i];
                stereo[2 * i + 1] += right[i];
            }
        }
        into = false;
    }
    return into;
}

// Built for AVX2 too where the processor has it (the same sums); each on
// its own, so that the usual addition is built as it was before writing.
OC_PROCESSOR_VARIANTS
void SharedBandLimitedOutput::AddBlockOfChanges(float* stereo, int frames)
{
    AddChanges<false>(stereo, frames);
}

OC_PROCESSOR_VARIANTS
bool SharedBandLimitedOutput::WriteBlockOfChanges(float* stereo, int frames)
{
    return AddChanges<true>(stereo, frames);
}

// The same for a whole render block, the usual read: its loops are of a
// length known when built, with no tails to test for.
OC_PROCESSOR_VARIANTS
bool SharedBandLimitedOutput::WriteWholeBlockOfChanges(float* stereo)
{
    return AddChanges<true>(stereo, kBlockFrames);
}

template <bool kInto>
inline void SharedBandLimitedOutput::AddBlock(float* stereo, int frames)
{
    if (monoFilter_.BassOn()) {
        // Nothing drawn into an empty block: it is the cleared block.
        if constexpr (kInto) {
            const bool untouched =
                frames == kBlockFrames ? WriteWholeBlockOfChanges(stereo) : WriteBlockOfChanges(stereo, frames);
            if (untouched)
                std::fill_n(stereo, 2 * frames, 0.0f);
        } else {
            AddBlockOfChanges(stereo, frames);
        }
        if (afterLeft_ != 0.0f || afterRight_ != 0.0f)
            TakeBackAfterFilters(stereo, frames);
        return;
    }
    const bool treble = monoFilter_.TrebleOn(), bass = monoFilter_.BassOn();
    if (treble)
        bass ? AddMono<true, true, kInto>(stereo, frames) : AddMono<true, false, kInto>(stereo, frames);
    else
        bass ? AddMono<false, true, kInto>(stereo, frames) : AddMono<false, false, kInto>(stereo, frames);
    if (panned_) {
        float left[kMaxFrames], right[kMaxFrames];
        left_.Read(left, frames);
        right_.Read(right, frames);
        leftFilter_.ProcessBlock(left, frames);
        rightFilter_.ProcessBlock(right, frames);
        for (int i = 0; i < frames; ++i) {
            stereo[2 * i] += left[i];
            stereo[2 * i + 1] += right[i];
        }
    }
    if (afterLeft_ != 0.0f || afterRight_ != 0.0f)
        TakeBackAfterFilters(stereo, frames);
}

template <bool kTreble, bool kBass, bool kInto>
void SharedBandLimitedOutput::AddMono(float* stereo, int frames)
{
    // Integrated and filtered in one loop, the two recursions overlapping;
    // a local copy keeps the filter state in registers. The filtered block
    // is added to both sides afterwards, in a loop of its own that runs in
    // vectors, instead of two scalar additions per sample on the recursion.
    BandLimitFilter filter = monoFilter_;
    float filtered[kMaxFrames];
    mono_.ReadEach(frames, [&](int i, float level) { filtered[i] = filter.ProcessWith<kTreble, kBass>(level); });
    monoFilter_ = filter;
    if constexpr (kInto) {
        WriteOnBothSides(stereo, filtered, frames);
    } else {
        for (int i = 0; i < frames; ++i) {
            stereo[2 * i] += filtered[i];
            stereo[2 * i + 1] += filtered[i];
        }
    }
}

void SharedBandLimitedOutput::TakeBackAfterFilters(float* stereo, int frames)
{
    // Each sample of the bass cut's answer is the previous one times the pole.
    for (int i = 0; i < frames; ++i) {
        stereo[2 * i] += afterLeft_;
        stereo[2 * i + 1] += afterRight_;
        afterLeft_ *= bassPole_;
        afterRight_ *= bassPole_;
    }
    // Flushing tiny values keeps silence from decaying into denormals.
    if (std::fabs(afterLeft_) < 1e-9f)
        afterLeft_ = 0.0f;
    if (std::fabs(afterRight_) < 1e-9f)
        afterRight_ = 0.0f;
}

void SharedBandLimitedOutput::Reset()
{
    afterLeft_ = afterRight_ = 0.0f;
    heldRuns_ = 0;
    holdFirst_ = joined_ = false;
    mono_.Reset();
    left_.Reset();
    right_.Reset();
    monoFilter_.Reset();
    leftFilter_.Reset();
    rightFilter_.Reset();
    monoChanges_.Reset();
    leftChanges_.Reset();
    rightChanges_.Reset();
    panned_ = false;
}

SharedOutputGains SharedGains(float pan, int hardPan, float level)
{
    const StereoGains balance = BalanceGains(pan);
    float left = balance.left * level, right = balance.right * level;
    if (hardPan < 0)
        right = 0.0f;
    else if (hardPan > 0)
        left = 0.0f;
    if (left == right)
        return {left, 0.0f, 0.0f};
    return {0.0f, left, right};
}

} // namespace oc
