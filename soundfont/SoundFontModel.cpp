/*
 * Turns two regions and the current controller values into the numbers a voice plays with.
 * Initialize copies and links the modulators, RunModulators fills one output array per level, and
 * Combine adds those outputs to the generator values of both regions. The getters compute from the
 * arrays at each call, so after a new note or a controller change RunModulators must run before
 * they are read.
 */
#include "soundfont/SoundFontModel.h"

#include <algorithm>
#include <cmath>

#include "soundfont/SoundFontMath.h"
#include "soundfont/SoundFontRegions.h"
#include "soundfont/SoundFontSample.h"

namespace ostra {

namespace {

// Halves away from zero, into the int32 range.
int64_t RoundAway(float value)
{
    // NaN would pass through the clamp and has no defined integer conversion. Infinities also give
    // 0, not the end of the range.
    if (!std::isfinite(value))
        return 0;
    return int64_t(std::clamp(std::round(double(value)), -2147483648.0, 2147483647.0));
}

} // namespace

// Keeps the addresses of both regions, so they must outlive their use here. Controller values from
// earlier calls stay in force, and the old modulator outputs remain until RunModulators.
void SoundFontModel::Initialize(const SoundFontPresetRegion& presetRegion,
                                const SoundFontInstrumentRegion& instrumentRegion)
{
    preset = &presetRegion;
    instrument = &instrumentRegion;
    // assign reuses the capacity of earlier notes.
    instrumentModulators.assign(instrumentRegion.modulators.begin(), instrumentRegion.modulators.end());
    presetModulators.assign(presetRegion.modulators.begin(), presetRegion.modulators.end());
    LinkModulators(instrumentModulators);
    LinkModulators(presetModulators);
}

void SoundFontModel::SetGeneralControllerValue(SoundFontController controller, float value)
{
    controllerContext.SetGeneralControllerValue(controller, value);
}

const SoundFontSample* SoundFontModel::Sample() const { return instrument ? instrument->sample : nullptr; }

// All inputs are cleared before any is registered, because a link may point forwards or backwards
// in the list; a single loop could wipe a registration just made.
void SoundFontModel::LinkModulators(std::vector<SoundFontModulator>& modulators)
{
    for (SoundFontModulator& m : modulators)
        m.ClearInputs();
    // A link past the end of the list goes nowhere.
    for (const SoundFontModulator& m : modulators)
        if (m.dest.IsModulator() && size_t(m.dest.ModulatorIndex()) < modulators.size())
            modulators[size_t(m.dest.ModulatorIndex())].RegisterInput();
}

void SoundFontModel::RunModulators()
{
    RunModulatorsInternal(instrumentModulators, instrumentModulatorsOutputs, true);
    RunModulatorsInternal(presetModulators, presetModulatorsOutputs, false);
}

// Takes as many passes as the links need. If the first modulator waits for the second, pass one
// computes only the second and pass two the first. Two that feed each other compute nothing in
// pass one, and the loop ends.
void SoundFontModel::RunModulatorsInternal(std::vector<SoundFontModulator>& modulators,
                                           std::array<float, SoundFontParameterCount>& outputs, bool instrumentLevel)
{
    for (SoundFontModulator& m : modulators)
        m.ClearOutput();
    outputs.fill(0.0f);
    // Modulators waiting for linked inputs run in a later pass. Links can
    // form a cycle whose members wait for each other for ever: the passes
    // stop as soon as one computes nothing, and those left add nothing.
    for (;;) {
        bool anyWaiting = false;
        bool anyComputed = false;
        for (SoundFontModulator& m : modulators) {
            if (m.computed)
                continue;
            if (!m.AllInputReceived()) {
                anyWaiting = true;
                continue;
            }
            const float x = m.ComputeOutput(controllerContext);
            anyComputed = true;
            if (m.dest.IsModulator()) {
                const size_t target = size_t(m.dest.ModulatorIndex());
                if (target < modulators.size()) {
                    int32_t min = 0, max = 0;
                    // The target receives the source's range along with its value.
                    m.GetRange(min, max);
                    modulators[target].AddInput(x, min, max);
                }
                continue;
            }
            const int32_t destination = m.dest.Parameter();
            if (destination < 0 || destination >= SoundFontParameterCount)
                continue;
            // A preset's modulators may not change these three; only the instrument level can.
            if (!instrumentLevel && (destination == Operator(SoundFontParameterType::Keynum) ||
                                     destination == Operator(SoundFontParameterType::Velocity) ||
                                     destination == Operator(SoundFontParameterType::OverridingRootKey)))
                continue;
            // Several modulators with the same destination add up.
            outputs[size_t(destination)] += x;
        }
        if (!anyWaiting || !anyComputed)
            break;
    }
}

// The two modulator outputs are summed before rounding: 0.3 and 0.3 give 1, not 0. The 64-bit sum
// cannot overflow before the clamp. For pan, 400 from the instrument and 200 from the preset make
// 600, which is held at 500.
int32_t SoundFontModel::Combine(SoundFontParameterType type, int32_t min, int32_t max) const
{
    const size_t o = size_t(type);
    const int64_t sum = int64_t(instrument->parameters[o].Value()) + int64_t(preset->parameters[o].Value()) +
                        RoundAway(presetModulatorsOutputs[o] + instrumentModulatorsOutputs[o]);
    return int32_t(std::clamp<int64_t>(sum, min, max));
}

// Generator values count 0.04 dB per unit and modulator outputs 0.1 dB. Generators of 100 and 50
// give 6 dB, a modulator output of 200 adds 20 dB, and the result is 26 dB. Unlike Combine,
// nothing is rounded.
float SoundFontModel::ComputeAttenuation() const
{
    const size_t o = size_t(SoundFontParameterType::InitialAttenuation);
    const float generators = float(preset->parameters[o].Value() + instrument->parameters[o].Value()) * 0.04f;
    const float modulators = (presetModulatorsOutputs[o] + instrumentModulatorsOutputs[o]) * 0.1f;
    return std::clamp(generators + modulators, 0.0f, 144.0f);
}

// The lower bound of -12000 means the stored "instant" of -32768 becomes about 1 ms here, not
// zero. A sum of 1200 gives 2 seconds.
float SoundFontModel::Seconds(SoundFontParameterType type, int32_t max) const
{
    return SoundFontMath::TimecentsToSeconds(float(Combine(type, -12000, max)));
}

// Borrows the timecent conversion for its power of two: 1200 cents double 8.176 Hz to 16.352 Hz.
float SoundFontModel::Hertz(SoundFontParameterType type, int32_t min, int32_t max) const
{
    return 8.176f * SoundFontMath::TimecentsToSeconds(float(Combine(type, min, max)));
}

// Gives a factor for a time, equal to 1 at key 60. With 100 cents per key, key 72 gives -1200 and
// so half the time, while key 48 doubles it.
float SoundFontModel::KeyScaling(float centsPerKey, int32_t key)
{
    return SoundFontMath::TimecentsToSeconds(centsPerKey * float(60 - key));
}

// A negative override means none is set; 0 is a valid key. Without a sample the answer is 60.
int32_t SoundFontModel::RootKey() const
{
    const int32_t overriding = instrument->OverridingRootKey();
    if (overriding >= 0)
        return overriding;
    return instrument->sample ? instrument->sample->RootKey() : 60;
}

// Read from the instrument region alone, with no preset value or modulator added.
int32_t SoundFontModel::ExclusiveClass() const
{
    return instrument->parameters[size_t(SoundFontParameterType::ExclusiveClass)].Value();
}

int32_t SoundFontModel::SampleLoopMode() const { return instrument->SampleLoopMode(); }

// An offset can shorten the sample but not extend it: with length 1000, -200 gives 800 and +50
// stays 1000. Without a sample the result is 0.
int32_t SoundFontModel::SampleEnd() const
{
    const int64_t length = instrument->sample ? instrument->sample->Length() : 0;
    return int32_t(std::clamp<int64_t>(length + instrument->SampleEndOffset(), 0, length));
}

// Stops at the last frame, length - 1, so a loop start always names an existing frame unless the
// sample is empty, where it is 0.
int32_t SoundFontModel::SampleStartLoop() const
{
    if (!instrument->sample)
        return 0;
    const int64_t length = instrument->sample->Length();
    const int64_t value = int64_t(instrument->sample->LoopStart()) + instrument->SampleStartLoopOffset();
    return int32_t(std::clamp<int64_t>(value, 0, std::max<int64_t>(length - 1, 0)));
}

// May equal the length, one past the last frame, unlike the loop start.
int32_t SoundFontModel::SampleEndLoop() const
{
    if (!instrument->sample)
        return 0;
    const int64_t length = instrument->sample->Length();
    const int64_t value = int64_t(instrument->sample->LoopEnd()) + instrument->SampleEndLoopOffset();
    return int32_t(std::clamp<int64_t>(value, 0, length));
}

} // namespace ostra
