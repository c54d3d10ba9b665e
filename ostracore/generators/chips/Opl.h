#pragma once
// The OPL family of FM chips: the YM3812 (OPL2, two operators per channel),
// the YMF262 (OPL3, here a four-operator channel) and the YM2413 (OPLL, a
// two-operator channel playing its user instrument; the VRC7 is an OPLL
// without rhythm mode). They share the operator, envelope and key-scaling
// design and differ in frequency register width, waveforms, connections,
// output level control and LFO depths.
#include <array>
#include <cstdint>

#include "generators/chips/ChipVoice.h"
#include "generators/chips/FmOperator.h"

namespace oc {

class OplFamilyVoice : public ChipVoice {
public:
    OplFamilyVoice(float sampleRate, double clock, int clocksPerSample, int operatorCount, int fnumberBits);
    bool SetFloat(uint32_t id, float value) override;
    bool IsDone() const override;

    struct FrequencyRegisters {
        int fnumber;
        int block;
    };
    FrequencyRegisters FrequencyFor(double hz) const;

    // How the channel's operators connect, in the order of the chip's
    // additions. The choice is made once per run, so that each connection
    // has a sample loop of its own.
    enum class Connection {
        kTwoSerial,   // 1 -> 2
        kTwoParallel, // 1 + 2
        kFourFmFm,    // 1 -> 2 -> 3 -> 4
        kFourFmAm,    // (1 -> 2) + (3 -> 4)
        kFourAmFm,    // 1 + (2 -> 3 -> 4)
        kFourAmAm,    // 1 + (2 -> 3) + 4
    };

protected:
    struct OperatorSettings {
        int attack = 15, decay = 0, sustainLevel = 0, release = 15;
        bool sustained = true; // envelope type: hold at the sustain level until key-off
        int level = 0, multiple = 1, keyScaleLevel = 0, waveform = 0;
        bool keyScaleRate = false, am = false, vibrato = false;
    };

    void KeyOn() override;
    void KeyOff() override;
    void WriteRegisters() override;
    void RunClocks(double clocks) override;

    virtual Connection Wiring() const = 0;
    // True when operator `op` is heard directly.
    virtual bool IsCarrier(int op) const = 0;
    // Attenuation of each operator beyond its envelope, in units.
    virtual int OperatorLevel(int op) const { return settings_[op].level << 3; }
    // Key-scale level attenuation in units for a 2-bit setting.
    virtual int KeyScaleAttenuation(int setting, FrequencyRegisters f) const;
    virtual int HighestWaveform() const { return 3; }
    virtual double TremoloDepthDb() const { return 1.0; }
    virtual double VibratoDepthCents() const { return 7.0; }

    // The 6 dB-per-octave key-scale attenuation of a frequency, in units.
    static int FullKeyScale(FrequencyRegisters f, int fnumberBits);

    std::array<OperatorSettings, 4> settings_{};
    std::array<FmOperator, 4> operators_{};
    int operatorCount_;
    int fnumberBits_;
    int currentOp_ = 0;
    int feedback_ = 0;
    int algorithm_ = 0;
    // WriteRegisters converts the settings again only after they, the
    // frequency or the gain changed.
    bool settingsChanged_ = true;

private:
    template <Connection kConnection>
    void RunChip(double clocks);
    // Envelope plus total level of each operator, kGainTableSize when it is
    // silent; it moves only on envelope clocks.
    void RefreshAttenuation();

    double chipRate_;
    int clocksPerSample_;
    std::array<uint32_t, 4> increments_{};
    std::array<int, 4> levels_{}; // total level and key scaling, in units
    bool keyed_ = false;
    float feedbackHistory_[2] = {0.0f, 0.0f};
    double tremoloPhase_ = 0.0, vibratoPhase_ = 0.0;
    std::array<int, 4> attenuation_{};
    const float* gainTable_ = fm::GainTable();
    const float* sineTable_ = fm::SineTable();
    float writtenFrequency_ = 0.0f;
    float writtenGain_ = 0.0f;
    uint32_t envelopeCounter_ = 0;
    ChipTimer sampleTimer_;
};

class Ym3812Voice final : public OplFamilyVoice {
public:
    explicit Ym3812Voice(float sampleRate);
    bool SetFloat(uint32_t id, float value) override;

protected:
    Connection Wiring() const override { return algorithm_ == 1 ? Connection::kTwoParallel : Connection::kTwoSerial; }
    bool IsCarrier(int op) const override { return op == 1 || algorithm_ == 1; }
    double TremoloDepthDb() const override { return deepTremolo_ ? 4.8 : 1.0; }
    double VibratoDepthCents() const override { return deepVibrato_ ? 14.0 : 7.0; }

private:
    bool deepTremolo_ = false, deepVibrato_ = false;
};

class Ymf262Voice final : public OplFamilyVoice {
public:
    explicit Ymf262Voice(float sampleRate);
    bool SetFloat(uint32_t id, float value) override;

protected:
    Connection Wiring() const override;
    bool IsCarrier(int op) const override;
    int HighestWaveform() const override { return 7; }
    double TremoloDepthDb() const override { return deepTremolo_ ? 4.8 : 1.0; }
    double VibratoDepthCents() const override { return deepVibrato_ ? 14.0 : 7.0; }

private:
    bool deepTremolo_ = false, deepVibrato_ = false;
};

class Ym2413Voice : public OplFamilyVoice {
public:
    explicit Ym2413Voice(float sampleRate);
    bool SetFloat(uint32_t id, float value) override;

protected:
    Connection Wiring() const override { return Connection::kTwoSerial; }
    bool IsCarrier(int op) const override { return op == 1; }
    // The carrier's level is the channel volume register, 3 dB per step;
    // the modulator's is the instrument's total level.
    int OperatorLevel(int op) const override;
    void WriteRegisters() override;
    int KeyScaleAttenuation(int setting, FrequencyRegisters f) const override;
    int HighestWaveform() const override { return 1; }
    double TremoloDepthDb() const override { return 4.8; }
    double VibratoDepthCents() const override { return 14.0; }

private:
    int volumeRegister_ = 0;
};

class Vrc7Voice final : public Ym2413Voice {
public:
    using Ym2413Voice::Ym2413Voice;
};

} // namespace oc
