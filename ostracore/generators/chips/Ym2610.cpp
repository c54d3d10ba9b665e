/*
 * Plays one 4-bit ADPCM sample by decoding a code at each timer period and holding its value on
 * the DAC. Setters only store parameters; WriteRegisters turns pitch and gain into a delta-N and a
 * level, and RunClocks uses both to step through the data. The read position, both decoders and
 * the timer form one playback state, which Restart resets together on a key-on or a new data
 * pointer.
 */
#include "generators/chips/Ym2610.h"

#include <algorithm>
#include <cmath>

#include "system/Ids.h"

namespace oc {

namespace {

// 8000000 / 144 is about 55555.6 Hz, the code rate that delta-N scales down by deltaN_ / 65536.
constexpr double kAdpcmBRate = Ym2610SampleVoice::kClock / Ym2610SampleVoice::kAdpcmBClocks;

} // namespace

Ym2610SampleVoice::Ym2610SampleVoice(float sampleRate) : ChipVoice(sampleRate, kClock) {}

bool Ym2610SampleVoice::SetFloat(uint32_t pid, float value)
{
    switch (pid) {
    case id::PARAM_YM2610_SAMPLE_FORMAT: format_ = RegisterValue(value, 0, 1); return true;
    case id::PARAM_YM2610_SAMPLE_SIZE: size_ = RegisterValue(value, 0, 1 << 28); return true;
    case id::PARAM_YM2610_SAMPLE_RATE: rate_ = std::max(0.0f, value); return true;
    case id::PARAM_YM2610_ROOT_FREQUENCY: rootFrequency_ = value; return true;
    case id::PARAM_YM2610_PAN: hardPan_ = RegisterValue(value, -1, 1); return true;
    case id::PARAM_YM2610_REPEAT: return true; // the program never loops these samples
    default: return ChipVoice::SetFloat(pid, value);
    }
}

bool Ym2610SampleVoice::SetPointer(uint32_t pid, const void* data)
{
    if (pid != id::PARAM_YM2610_SAMPLE_DATA)
        return false;
    if (data == data_)
        return true; // the same sample again: keep playing
    data_ = static_cast<const uint8_t*>(data);
    Restart();
    return true;
}

bool Ym2610SampleVoice::Get(uint32_t pid, float& out) const
{
    if (pid != id::PARAM_YM2610_SAMPLE_POS)
        return false;
    out = static_cast<float>(position_);
    return true;
}

// For 18518.52 Hz at ratio 1 this is 0.3333 * 65536, rounded to 21845. The clamp caps the pitch
// just under 55555.6 codes a second.
int Ym2610SampleVoice::DeltaN(double rate, double ratio)
{
    double d = std::round(rate * ratio / kAdpcmBRate * 65536.0);
    return static_cast<int>(std::clamp(d, 0.0, 65535.0));
}

bool Ym2610SampleVoice::IsDone() const
{
    if (data_ == nullptr || size_ <= 0)
        return true;
    // A pending trigger will rewind the position, so an exhausted sample does not count as done
    // while one waits.
    return !TriggerPending() && position_ >= CodeCount();
}

void Ym2610SampleVoice::Restart()
{
    position_ = 0;
    value_ = 0.0f;
    adpcmA_.Reset();
    adpcmB_.Reset();
    timer_.remaining = 0.0;
}

void Ym2610SampleVoice::KeyOn()
{
    Restart();
}

void Ym2610SampleVoice::WriteRegisters()
{
    // A root of zero or less gives ratio 0, hence delta-N 0, and ADPCM-B stops advancing.
    const double ratio = rootFrequency_ > 0.0f ? frequency_ / rootFrequency_ : 0.0;
    deltaN_ = DeltaN(rate_, ratio);
    if (IsAdpcmA()) {
        // The channel level attenuates in 0.75 dB steps, 31 at most.
        if (gain_ <= 0.0f) {
            volume_ = 0.0f;
        } else {
            // Gain 0.5 is 6.02 dB down, 8 steps, which gives a volume of about 0.501. Gain 0 is
            // handled apart because its logarithm is infinite.
            int steps = RegisterValue(static_cast<float>(-20.0 * std::log10(std::min(gain_, 1.0f)) / 0.75), 0, 31);
            volume_ = static_cast<float>(std::pow(10.0, -0.75 * steps / 20.0));
        }
    } else {
        volume_ = VolumeRegister(gain_, 255) / 255.0f; // an 8-bit linear level
    }
}

// The caller checks position_ against CodeCount() first; nothing here bounds the read.
void Ym2610SampleVoice::DecodeNext()
{
    uint8_t code = AdpcmNibbleAt(data_, static_cast<size_t>(position_));
    value_ = IsAdpcmA() ? adpcmA_.DecodeFloat(code) : adpcmB_.DecodeFloat(code);
    ++position_;
}

float Ym2610SampleVoice::Output() const
{
    return position_ > 0 && position_ <= CodeCount() ? value_ * volume_ : 0.0f;
}

void Ym2610SampleVoice::RunClocks(double clocks)
{
    if (data_ == nullptr || size_ <= 0 || position_ >= CodeCount()) {
        SetDac(0.0, 0.0f);
        timer_.remaining = 0.0;
        return;
    }
    // Delta-N 21845 gives about 432 clocks a code, nearly the fixed ADPCM-A period.
    double period = IsAdpcmA() ? kAdpcmAClocks : (deltaN_ > 0 ? kAdpcmBClocks * 65536.0 / deltaN_ : 0.0);
    if (period <= 0.0)
        return;
    SetDac(0.0, Output());
    timer_.Run(clocks, period, [&](double t) {
        // The last code is held for a full period before the next tick drops the DAC to zero.
        if (position_ >= CodeCount()) {
            SetDac(t, 0.0f);
            return;
        }
        DecodeNext();
        SetDac(t, Output());
    });
}

} // namespace oc
