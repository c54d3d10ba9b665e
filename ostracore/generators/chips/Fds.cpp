#include "generators/chips/Fds.h"

#include <algorithm>
#include <cmath>

#include "generators/chips/Nes2A03.h"
#include "system/Ids.h"

namespace oc {

namespace {

constexpr uint32_t kPhaseWrap = 1u << 22;
constexpr uint32_t kStep = 1u << 16;
constexpr int kModReset = 4;
constexpr int kModDeltas[8] = {0, 1, 2, 4, 0, -4, -2, -1};

int SpeedRegister(double frequency)
{
    double s = std::round(frequency * kPhaseWrap / nes::kCpuClock);
    return static_cast<int>(std::clamp(s, 0.0, 4095.0));
}

// Clocks until a 22-bit accumulator adding `rate` per clock next crosses a
// step boundary.
double ClocksToNextStep(uint32_t phase, int rate)
{
    if (rate <= 0)
        return 1e300;
    uint32_t toBoundary = kStep - (phase & (kStep - 1));
    return std::ceil(static_cast<double>(toBoundary) / rate);
}

} // namespace

FdsVoice::FdsVoice(float sampleRate) : ChipVoice(sampleRate, nes::kCpuClock)
{
    bandLimit_.trebleAttenuation = 1.0f;
}

bool FdsVoice::SetFloat(uint32_t pid, float value)
{
    switch (pid) {
    case id::PARAM_NES_FDS_MOD_DEPTH: modDepth_ = RegisterValue(value, 0, 63); return true;
    case id::PARAM_NES_FDS_MOD_SPEED: modSpeedSetting_ = value; return true;
    case id::PARAM_NES_FDS_AUTO_MOD_RATIO: autoModRatio_ = std::max(0.0f, value); return true;
    case id::PARAM_NES_FDS_LOW_PASS_FREQ: lowPassFrequency_ = std::max(0.0f, value); return true;
    default: return ChipVoice::SetFloat(pid, value);
    }
}

bool FdsVoice::SetPointer(uint32_t pid, const void* data)
{
    if (pid == id::PARAM_NES_FDS_WAVE_DATA) {
        const int16_t* values = static_cast<const int16_t*>(data);
        for (int i = 0; i < kWaveSize; ++i)
            wave_[i] = values ? static_cast<uint8_t>(std::clamp<int>(values[i], 0, 63)) : 0;
        return true;
    }
    if (pid == id::PARAM_NES_FDS_MOD_DATA) {
        const uint8_t* codes = static_cast<const uint8_t*>(data);
        for (int i = 0; i < kModCodes; ++i)
            modTable_[i] = codes ? codes[i] & 7 : 0;
        return true;
    }
    return false;
}

bool FdsVoice::Get(uint32_t pid, float& out) const
{
    if (pid != id::PARAM_NES_FDS_WAVE_POS)
        return false;
    out = static_cast<float>(wavePhase_ >> 16);
    return true;
}

int FdsVoice::PitchRegister(float frequency)
{
    return SpeedRegister(frequency);
}

int FdsVoice::ModulatedPitch(int pitch, int counter, int depth)
{
    int temp = counter * depth;
    int remainder = temp & 0x0F;
    temp >>= 4;
    // The chip rounds away from the counter's sign when bits were lost.
    if (remainder != 0 && (temp & 0x80) == 0)
        temp += counter < 0 ? -1 : 2;
    if (temp >= 192)
        temp -= 256;
    else if (temp < -64)
        temp += 256;
    int offset = pitch * temp;
    remainder = offset & 0x3F;
    offset >>= 6;
    if (remainder >= 32)
        offset += 1;
    return std::max(0, pitch + offset);
}

void FdsVoice::KeyOn()
{
    wavePhase_ = 0;
    modPhase_ = 0;
    modCounter_ = 0;
}

void FdsVoice::WriteRegisters()
{
    pitch_ = pitchRegister_.From(frequency_, [](float f) { return PitchRegister(f); });
    volume_ = volumeRegister_.From(gain_, [](float g) { return VolumeRegister(g, 32); });
    modSpeed_ = autoModRatio_ > 0.0f ? SpeedRegister(static_cast<double>(frequency_) * autoModRatio_)
                                     : RegisterValue(modSpeedSetting_, 0, 4095);
}

void FdsVoice::StepModulation()
{
    // Each of the 32 codes is used for two of the 64 steps.
    int code = modTable_[(modPhase_ >> 17) & 31];
    if (code == kModReset)
        modCounter_ = 0;
    else
        modCounter_ += kModDeltas[code];
    // The counter is 7 bits wide and wraps.
    modCounter_ = ((modCounter_ + 64) & 127) - 64;
}

float FdsVoice::Level() const
{
    return static_cast<float>(wave_[wavePhase_ >> 16] * volume_) / (63.0f * 32.0f);
}

void FdsVoice::RunClocks(double clocks)
{
    SetDac(0.0, Level());
    const bool modulating = modDepth_ > 0 && modSpeed_ > 0;
    // The accumulators move in whole clocks; the fraction of a clock left
    // over carries into the next run.
    const double lead = clockCarry_;
    const double available = clocks + clockCarry_;
    clocks = std::floor(available);
    clockCarry_ = available - clocks;
    if (!modulating) {
        RunUnmodulated(clocks, lead);
        return;
    }
    double t = 0.0;
    while (t < clocks) {
        int pitch = modulating ? EffectivePitch() : pitch_;
        double toWave = ClocksToNextStep(wavePhase_, pitch);
        double toMod = modulating ? ClocksToNextStep(modPhase_, modSpeed_) : 1e300;
        double dt = std::min(toWave, toMod);
        if (t + dt > clocks) {
            uint32_t n = static_cast<uint32_t>(clocks - t);
            wavePhase_ = (wavePhase_ + n * static_cast<uint32_t>(pitch)) % kPhaseWrap;
            if (modulating)
                modPhase_ = (modPhase_ + n * static_cast<uint32_t>(modSpeed_)) % kPhaseWrap;
            break;
        }
        uint32_t n = static_cast<uint32_t>(dt);
        t += dt;
        uint32_t oldMod = modPhase_ >> 16;
        wavePhase_ = (wavePhase_ + n * static_cast<uint32_t>(pitch)) % kPhaseWrap;
        if (modulating) {
            modPhase_ = (modPhase_ + n * static_cast<uint32_t>(modSpeed_)) % kPhaseWrap;
            if ((modPhase_ >> 16) != oldMod)
                StepModulation();
        }
        SetDac(std::max(0.0, t - lead), Level());
    }
}

void FdsVoice::RunUnmodulated(double clocks, double lead)
{
    const uint32_t pitch = static_cast<uint32_t>(pitch_);
    if (pitch == 0)
        return; // the wave stands still
    // After the first step the phase sits less than one pitch past a step
    // boundary, so the clocks to the next step are the whole-step count or
    // one fewer: a comparison instead of a division per step.
    const uint32_t fullStep = (kStep + pitch - 1) / pitch;
    uint32_t toNext = (kStep - (wavePhase_ & (kStep - 1)) + pitch - 1) / pitch;
    uint32_t phase = wavePhase_;
    double t = 0.0;
    for (;;) {
        const double dt = static_cast<double>(toNext);
        if (t + dt > clocks) {
            phase = (phase + static_cast<uint32_t>(clocks - t) * pitch) % kPhaseWrap;
            break;
        }
        t += dt;
        phase = (phase + toNext * pitch) % kPhaseWrap;
        wavePhase_ = phase;
        SetDac(std::max(0.0, t - lead), Level());
        const uint32_t toBoundary = kStep - (phase & (kStep - 1));
        toNext = (fullStep - 1) * pitch >= toBoundary ? fullStep - 1 : fullStep;
    }
    wavePhase_ = phase;
}

void FdsVoice::ShapeOutput(float* mono, int frames)
{
    if (lowPassFrequency_ <= 0.0f || lowPassFrequency_ >= sampleRate_ * 0.5f)
        return;
    const float k = lowPassFactor_.From(lowPassFrequency_, [&](float frequency) {
        return 1.0f - std::exp(-6.28318530718f * frequency / sampleRate_);
    });
    // Kept in a local: the writes to the output could alias the member and
    // would make every sample store and reload it.
    float state = lowPassState_;
    for (int i = 0; i < frames; ++i) {
        state += k * (mono[i] - state);
        mono[i] = state;
    }
    lowPassState_ = state;
}

} // namespace oc
