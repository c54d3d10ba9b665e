#pragma once
// Common frame of every sound-chip voice. A chip runs in its own clock: each
// render converts the block length into chip clocks, the chip advances its
// timers through them and reports every change of its DAC output at the
// clock it happens; the changes are drawn as band-limited steps, filtered
// with the kind's treble and bass settings and panned.
//
// Register writes (period from frequency, volume from gain) happen once at
// the start of each render, as a driver would write them once per frame.
//
// When the voice stops with the cooldown on, the chip stops too: no clock
// runs and its DAC holds its last level (0 once the gain has reached 0).
// The steps already drawn ring out through the output stage and the bass cut
// lets the held level decay, so the voice fades instead of cutting.
#include <algorithm>
#include <cstdint>
#include <limits>

#include "dsp/BandLimitFilter.h"
#include "dsp/BandLimitedSteps.h"
#include "dsp/ProcessorVariants.h"
#include "dsp/SharedBandLimitedOutput.h"
#include "system/GeneratorUnit.h"

namespace oc {

// A down-counter that fires every `period` clocks; `remaining` carries the
// distance to the next tick across runs.
struct ChipTimer {
    // Guards against a zero period; chips tick at most once per clock, and
    // sample players a few times per output sample.
    static constexpr double kMinimumPeriod = 1.0 / 64.0;
    double remaining = 0.0;

    template <class OnTick>
    void Run(double clocks, double period, OnTick&& onTick)
    {
        period = std::max(period, kMinimumPeriod);
        double t = remaining;
        while (t < clocks) {
            onTick(t);
            t += period;
        }
        remaining = t - clocks;
    }
};

// A register value computed from one parameter, recomputed only when the
// parameter changes: the conversions (rounding, logarithms, divisions) run
// at every render otherwise, though notes hold their pitch and level for
// many frames. Starts unset, so the first read always computes.
template <class Value>
struct ParameterRegister {
    float input = std::numeric_limits<float>::quiet_NaN();
    Value value{};

    template <class Convert>
    Value From(float parameter, Convert&& convert)
    {
        // NaN compares unequal to itself, so a NaN parameter is converted
        // every time, as it was before.
        if (!(parameter == input)) {
            input = parameter;
            value = convert(parameter);
        }
        return value;
    }
};

class ChipVoice : public GeneratorUnit {
public:
    ChipVoice(float sampleRate, double clockRate);

    void Trigger() override
    {
        triggerPending_ = true;
        releasePending_ = false;
    }
    void Release() override { releasePending_ = true; }
    void Render(float* stereo, int frames) override;
    bool RenderCooldown(float* stereo, int frames) override;
    bool DrawsSharedOutput() const override { return !ShapesOutput(); }
    void RenderShared(SharedBandLimitedOutput& output, float level, int frames) override;
    void LeaveSharedOutput(SharedBandLimitedOutput& output) override;
    void ForgetSharedOutput() override
    {
        shownGains_ = {};
        slowLevel_ = 0.0f;
        gainsShown_ = false;
    }

    // The cooldown ends once a block stays below this level (-100 dB) and no
    // drawn step is still under way.
    static constexpr float kSilence = 1e-5f;

    double ClockRate() const { return clockRate_; }

protected:
    // Key-on: restart the chip's sequencers as the hardware does. Runs at the
    // start of the first render after a trigger, so that data and frequency
    // sent after the trigger in the same frame are already in place.
    virtual void KeyOn() {}
    // Key-off, latched the same way so that a note released in the frame it
    // started still sounds its key-on first.
    virtual void KeyOff() {}
    // Turn frequency, gain and the kind's parameters into register values.
    virtual void WriteRegisters() {}
    // Advance the chip by `clocks` of its clock, reporting output changes
    // with SetDac (times relative to the start of this run).
    virtual void RunClocks(double clocks) = 0;
    // Processing of the mono output before the band-limit filter (an analog
    // stage of the chip, for example).
    virtual void ShapeOutput(float* /*mono*/, int /*frames*/) {}
    // True for kinds that override ShapeOutput.
    virtual bool ShapesOutput() const { return false; }

    // RenderShared for a kind whose chip runs in Chip::RunChip (and keys
    // and writes its registers in its own KeyOn, KeyOff and WriteRegisters):
    // the calls are direct and inline, so a block costs one virtual call
    // instead of four. Chip befriends ChipVoice and defines its runs with
    // OC_CHIP_VOICE_RUNS.
    template <class Chip>
    [[gnu::always_inline]] inline void RenderSharedAs(SharedBandLimitedOutput& output, float level, int frames);

    void SetDac(double clockTime, float level)
    {
        if (level == dac_)
            return;
        if (shared_) {
            shared_->AddStep(clockTime * samplesPerClock_, level - dac_, shownGains_);
            blockArea_ += dac_ * (clockTime - areaClock_);
            areaClock_ = clockTime;
        } else {
            steps_.AddStep(clockTime * samplesPerClock_, level - dac_);
        }
        dac_ = level;
    }

    // SetDac for each of `count` levels of a chip that puts out a level
    // every `clockPeriod` clocks from `firstClock` on (the period added once
    // per level): the same steps, drawn in one pass after the chip's loop.
    void SetDacRun(double firstClock, double clockPeriod, const float* levels, int count);

    // For generators that change their output many times per output sample
    // (noise at its top rates): the output is the mean level over each
    // sample, exact in area, at one update per sample instead of one
    // band-limited step per change. `level` reads the current output;
    // `tick` advances the generator by one timer period.
    // Inline, so that the generator's state in the caller's locals stays in
    // registers through the ticks, and built for the caller's processor.
    template <class Level, class Tick>
    [[gnu::always_inline]] inline void RunDense(double clocks, ChipTimer& timer, double period, Level&& level,
                                                Tick&& tick);
    // Advances a generator whose output may change at every tick: as
    // RunDense while it ticks faster than the output samples come, else one
    // band-limited step per tick.
    template <class Level, class Tick>
    [[gnu::always_inline]] inline void RunTicks(double clocks, ChipTimer& timer, double period, Level&& level,
                                                Tick&& tick)
    {
        if (period < clocksPerSample_) {
            RunDense(clocks, timer, period, level, tick);
            return;
        }
        SetDac(0.0, level());
        timer.Run(clocks, period, [&](double t) {
            tick();
            SetDac(t, level());
        });
    }
    double ClocksPerSample() const { return clocksPerSample_; }
    bool TriggerPending() const { return triggerPending_; }

    // Hard pan of chips with per-channel output enables: -1 left only,
    // 0 both, 1 right only. Applied before the generator pan.
    int hardPan_ = 0;

private:
    // Inline: the dense runs call it at every output sample.
    void SetDacSmooth(int sample, float level)
    {
        if (level == dac_)
            return;
        if (shared_) {
            shared_->AddSmooth(sample, level - dac_, shownGains_);
            const double clock = (sample + 0.5) * clocksPerSample_;
            blockArea_ += dac_ * (clock - areaClock_);
            areaClock_ = clock;
        } else {
            steps_.AddSmooth(sample, level - dac_);
        }
        dac_ = level;
    }

    static constexpr int kBlock = 64; // audio frames are 32 samples; longer renders go in pieces

    void ConfigureFilterIfChanged();
    // Key-on, key-off and the register writes that start every render.
    void StartRender()
    {
        StartRenderThrough([this] { KeyOn(); }, [this] { KeyOff(); }, [this] { WriteRegisters(); });
    }
    // StartRender through the calls given: virtual from the frame, direct
    // from a kind that knows its own.
    template <class KeyOnCall, class KeyOffCall, class WriteCall>
    void StartRenderThrough(KeyOnCall&& keyOn, KeyOffCall&& keyOff, WriteCall&& write)
    {
        if (triggerPending_) {
            triggerPending_ = false;
            keyOn();
        }
        if (releasePending_) {
            releasePending_ = false;
            keyOff();
        }
        write();
    }
    // The parts of a shared block around the chip's run: the gains and the
    // target before it (returns the block's length in clocks), the block's
    // mean level for the slow level after it.
    double BeginSharedBlock(SharedBandLimitedOutput& output, float level, int frames)
    {
        if (!gainsShown_ || pan_ != gainsPan_ || hardPan_ != gainsHardPan_ || level != gainsLevel_)
            ShowGains(output, level);
        shared_ = &output;
        blockArea_ = areaClock_ = 0.0;
        return std::min(frames, SharedBandLimitedOutput::kMaxFrames) * clocksPerSample_;
    }
    void EndSharedBlock(SharedBandLimitedOutput& output, int frames, double clocks)
    {
        shared_ = nullptr;
        frames = std::min(frames, SharedBandLimitedOutput::kMaxFrames);
        const double mean = (blockArea_ + dac_ * (clocks - areaClock_)) / clocks;
        const float keep = output.SlowDecay(frames);
        slowLevel_ = keep * slowLevel_ + (1.0f - keep) * static_cast<float>(mean);
    }
    // Reads `frames` samples of the drawn steps through the output stage
    // into `stereo`, running the chip through each piece first while it plays.
    template <bool kChipRuns>
    void Emit(float* stereo, int frames);

    double clockRate_;
    double clocksPerSample_;
    double samplesPerClock_;
    BandLimitedSteps steps_{kBlock};
    BandLimitFilter filter_;
    BandLimitSettings configured_{};
    bool filterConfigured_ = false;
    float dac_ = 0.0f;
    // The DAC level the voice's own steps have reached: behind dac_ after
    // blocks drawn into a shared output.
    float ownDac_ = 0.0f;
    // While RenderShared runs: where the DAC changes go.
    SharedBandLimitedOutput* shared_ = nullptr;
    // The scales dac_ stands at in the shared output (none while not in one).
    SharedOutputGains shownGains_{};
    // The scales for the pan, hard pan and level last asked for: worked out
    // again only when one of them changes.
    SharedOutputGains gains_{};
    float gainsPan_ = std::numeric_limits<float>::quiet_NaN(), gainsLevel_ = 0.0f;
    int gainsHardPan_ = 0;
    // True while shownGains_ are the scales for the pan, hard pan and level
    // last asked for, so that a block that changes none of them skips both.
    bool gainsShown_ = false;
    // Works the scales out again if they changed and moves the standing
    // level to them.
    void ShowGains(SharedBandLimitedOutput& output, float level);
    // The DAC level as the shared bass cut's low-pass sees it, kept from the
    // mean of each block drawn there (the DAC's area over the block so far,
    // up to clock areaClock_).
    float slowLevel_ = 0.0f;
    double blockArea_ = 0.0, areaClock_ = 0.0;
    bool triggerPending_ = false;
    bool releasePending_ = false;
};


template <class Chip>
inline void ChipVoice::RenderSharedAs(SharedBandLimitedOutput& output, float level, int frames)
{
    Chip& chip = static_cast<Chip&>(*this);
    StartRenderThrough([&] { chip.Chip::KeyOn(); }, [&] { chip.Chip::KeyOff(); },
                       [&] { chip.Chip::WriteRegisters(); });
    const double clocks = BeginSharedBlock(output, level, frames);
    chip.Chip::RunChip(clocks);
    EndSharedBlock(output, frames, clocks);
}

template <class Level, class Tick>
inline void ChipVoice::RunDense(double clocks, ChipTimer& timer, double period, Level&& level, Tick&& tick)
{
    period = std::max(period, ChipTimer::kMinimumPeriod);
    const int samples = static_cast<int>(clocks * samplesPerClock_ + 0.5);
    double t = 0.0, next = timer.remaining;
    for (int i = 0; i < samples; ++i) {
        const double end = std::min(clocks, (i + 1) * clocksPerSample_);
        double area = 0.0;
        while (next < end) {
            area += level() * (next - t);
            t = next;
            tick();
            next += period;
        }
        area += level() * (end - t);
        t = end;
        SetDacSmooth(i, static_cast<float>(area / clocksPerSample_));
    }
    timer.remaining = next - clocks;
}

// Defines the RunClocks and RenderShared of a kind whose chip runs in its
// RunChip (see RenderSharedAs), each through one function of the kind built
// for each processor (RunChannel and RenderBlock) into which the run is
// inlined: the step drawing then takes fewer instructions (the same sums).
#define OC_CHIP_VOICE_RUNS(Kind)                                                                       \
    void Kind::RunClocks(double clocks) { RunChannel(clocks); }                                        \
    OC_PROCESSOR_VARIANTS void Kind::RunChannel(double clocks) { RunChip(clocks); }                    \
    void Kind::RenderShared(SharedBandLimitedOutput& output, float level, int frames)                  \
    {                                                                                                  \
        RenderBlock(output, level, frames);                                                            \
    }                                                                                                  \
    OC_PROCESSOR_VARIANTS void Kind::RenderBlock(SharedBandLimitedOutput& output, float level, int frames) \
    {                                                                                                  \
        RenderSharedAs<Kind>(output, level, frames);                                                   \
    }

// A 0..1 gain as a volume register of `steps` steps (rounded half away
// from zero, since envelope values arrive unrounded).
int VolumeRegister(float gain, int steps);
// A float parameter as a register value in lo..hi.
int RegisterValue(float value, int lo, int hi);

} // namespace oc
