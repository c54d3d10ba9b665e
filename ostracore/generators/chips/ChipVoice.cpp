#include "generators/chips/ChipVoice.h"

#include <algorithm>
#include <cmath>

namespace oc {

ChipVoice::ChipVoice(float sampleRate, double clockRate)
    : GeneratorUnit(sampleRate), clockRate_(clockRate), clocksPerSample_(clockRate / sampleRate),
      samplesPerClock_(sampleRate / clockRate)
{
    bandLimit_.cooldown = true;
}

void ChipVoice::SetDacRun(double firstClock, double clockPeriod, const float* levels, int count)
{
    if (count <= 0)
        return;
    const DenseRun run{firstClock, clockPeriod, samplesPerClock_, levels, count};
    if (!shared_) {
        DenseBandLimitedSteps::Draw(steps_, run, dac_, 1.0f);
        dac_ = levels[count - 1];
        return;
    }
    // The DAC's area over the block, kept as SetDac keeps it.
    DenseArea area{blockArea_, areaClock_};
    shared_->AddStepRun(run, dac_, shownGains_, area);
    blockArea_ = area.area;
    areaClock_ = area.clock;
    dac_ = levels[count - 1];
}

void ChipVoice::ConfigureFilterIfChanged()
{
    const BandLimitSettings& s = bandLimit_;
    if (filterConfigured_ && s.trebleAttenuation == configured_.trebleAttenuation
        && s.trebleFrequency == configured_.trebleFrequency
        && s.highPassFrequency == configured_.highPassFrequency)
        return;
    filter_.Configure(s, sampleRate_);
    configured_ = s;
    filterConfigured_ = true;
}

void ChipVoice::Render(float* stereo, int frames)
{
    ConfigureFilterIfChanged();
    StartRender();
    // Blocks drawn into a shared output moved the DAC without these steps.
    if (ownDac_ != dac_)
        steps_.AddStep(0.0, dac_ - ownDac_);
    Emit<true>(stereo, frames);
    ownDac_ = dac_;
}

void ChipVoice::RenderShared(SharedBandLimitedOutput& output, float level, int frames)
{
    StartRender();
    // Times of DAC changes count from the start of the block the output
    // reads next, so the block is run in one piece.
    const double clocks = BeginSharedBlock(output, level, frames);
    RunClocks(clocks);
    EndSharedBlock(output, frames, clocks);
}

void ChipVoice::ShowGains(SharedBandLimitedOutput& output, float level)
{
    if (pan_ != gainsPan_ || hardPan_ != gainsHardPan_ || level != gainsLevel_) {
        gainsPan_ = pan_;
        gainsHardPan_ = hardPan_;
        gainsLevel_ = level;
        gains_ = SharedGains(pan_, hardPan_, level);
    }
    if (gains_.mono != shownGains_.mono || gains_.left != shownGains_.left || gains_.right != shownGains_.right) {
        output.Restate(shownGains_, gains_, dac_, slowLevel_);
        shownGains_ = gains_;
    }
    gainsShown_ = true;
}

void ChipVoice::LeaveSharedOutput(SharedBandLimitedOutput& output)
{
    output.Restate(shownGains_, {}, dac_, slowLevel_);
    shownGains_ = {};
    slowLevel_ = 0.0f;
    gainsShown_ = false;
}

bool ChipVoice::RenderCooldown(float* stereo, int frames)
{
    ConfigureFilterIfChanged();
    Emit<false>(stereo, frames);
    float peak = 0.0f;
    for (int i = 0; i < 2 * frames; ++i)
        peak = std::max(peak, std::fabs(stereo[i]));
    // A quiet block is the end: the voice drops it and falls silent, a step
    // of less than kSilence.
    return peak >= kSilence || steps_.Pending();
}

template <bool kChipRuns>
void ChipVoice::Emit(float* stereo, int frames)
{
    float left = std::min(1.0f, 1.0f - pan_);
    float right = std::min(1.0f, 1.0f + pan_);
    if (hardPan_ < 0)
        right = 0.0f;
    else if (hardPan_ > 0)
        left = 0.0f;

    const bool shapes = ShapesOutput();
    float mono[kBlock];
    for (int done = 0; done < frames;) {
        int n = std::min(kBlock, frames - done);
        if constexpr (kChipRuns)
            RunClocks(n * clocksPerSample_);
        float* out = stereo + 2 * done;
        // A local copy keeps the filter state in registers: the stores to
        // the output could otherwise alias it.
        BandLimitFilter filter = filter_;
        auto emit = [&](int i, float level) {
            const float x = filter.Process(level);
            out[2 * i] = x * left;
            out[2 * i + 1] = x * right;
        };
        if (shapes) {
            steps_.Read(mono, n);
            ShapeOutput(mono, n);
            for (int i = 0; i < n; ++i)
                emit(i, mono[i]);
        } else {
            steps_.ReadEach(n, emit);
        }
        filter_ = filter;
        done += n;
    }
}

int VolumeRegister(float gain, int steps)
{
    return RegisterValue(gain * static_cast<float>(steps), 0, steps);
}

int RegisterValue(float value, int lo, int hi)
{
    if (!std::isfinite(value))
        return lo;
    double clamped = std::clamp(static_cast<double>(value), static_cast<double>(lo), static_cast<double>(hi));
    return static_cast<int>(std::lround(clamped));
}

} // namespace oc
