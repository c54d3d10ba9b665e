#pragma once
// One channel of the YM2612 (OPN2): four operators in one of eight
// connection algorithms, with detune, key scaling, SSG envelopes and the
// chip's low-frequency oscillator. The chip produces one sample every 144
// master clocks.
#include <array>
#include <cstdint>

#include "generators/chips/ChipVoice.h"
#include "generators/chips/FmOperator.h"

namespace oc {

class Ym2612Voice final : public ChipVoice {
public:
    static constexpr double kClock = 7670454.0;
    static constexpr int kClocksPerSample = 144;
    explicit Ym2612Voice(float sampleRate);
    bool SetFloat(uint32_t id, float value) override;
    bool IsDone() const override;

    struct FrequencyRegisters {
        int fnumber; // 11 bits
        int block;   // 3 bits
    };
    static FrequencyRegisters FrequencyFor(double hz);
    // The 5-bit key code of a frequency setting, which key scaling and
    // detune are indexed by.
    static int KeyCode(FrequencyRegisters f);

protected:
    void KeyOn() override;
    void KeyOff() override;
    void WriteRegisters() override;
    void RunClocks(double clocks) override;

private:
    struct OperatorSettings {
        int attack = 31, decay = 0, sustainRate = 0, sustainLevel = 0, release = 15;
        int level = 0, multiple = 1, detune = 0, keyScale = 0, ssg = 0;
        bool am = false;
    };
    // The LFO's contribution to a stretch of samples.
    struct LfoValues;
    static constexpr int kChunk = 64; // samples per stretch; a 32-frame block at 48 kHz is 36

    // RunClocks, through a function built for each processor.
    void RunChannel(double clocks);
    // RunClocks for one connection algorithm, with the LFO on or off.
    template <bool kLfo>
    [[gnu::always_inline]] inline void RunAlgorithm(double clocks);
    // The carriers after the first operator that are off, when a run is
    // built to leave them out (see RunChip), else 0. The voices of a release
    // tail have carriers that have fallen silent while another still sounds.
    unsigned OffCarriers() const;
    // RunClocks with the carriers in `off` (OffCarriers) left out.
    void RunChannelWithOff(double clocks, unsigned off);
    template <int kAlgorithm, bool kLfo>
    OC_PROCESSOR_VARIANTS void RunWithOff(double clocks, unsigned off);
    // RunClocks for one algorithm, with the later operators in kOff (bits
    // 1..3) off through the run and left out of it.
    template <int kAlgorithm, bool kLfo, unsigned kOff>
    [[gnu::always_inline]] inline void RunChip(double clocks);
    // The LFO's triangle, tremolo units and vibrato phase steps for the
    // next n samples; advances the LFO.
    [[gnu::always_inline]] inline void RunLfo(int n, bool tremolo, bool vibrato, LfoValues& lfo);
    // Envelope plus total level of every operator again, after anything
    // that can move it: an envelope clock, key-on or -off, registers.
    void RefreshAttenuation();
    // Envelope clock `counter` for the operators not idle at it, with the
    // phases of the run in `phase`; true when one of them was clocked.
    bool ClockEnvelopes(uint32_t counter, uint32_t (&phase)[4]);

    std::array<OperatorSettings, 4> settings_{};
    std::array<FmOperator, 4> operators_{};
    std::array<uint32_t, 4> increments_{};
    std::array<int, 4> levels_{}; // total level in attenuation units
    // Envelope plus total level of each operator, kGainTableSize when it is
    // silent. It moves only on envelope clocks, so that the gains are looked
    // up once per change and a sample costs a wave lookup and a product per
    // operator.
    std::array<int, 4> attenuation_{};
    // FmOperator::EnvelopeIdleMask of each operator, and the smallest: a
    // clock with counter & idleAll_ not 0 leaves every operator as it is.
    std::array<uint32_t, 4> idle_{};
    uint32_t idleAll_ = 0;
    // Set by key-on, key-off and register writes, which move the envelopes
    // outside the run: idle_, idleAll_ and attenuation_ are then worked out
    // again at the start of the next run; otherwise they still hold.
    bool operatorsChanged_ = true;
    const float* gainTable_ = fm::GainTable();
    const float* sineTable_ = fm::SineTable();
    // The sine in fixed point for the first operator's feedback (built with
    // the first voice, not in a render).
    const int32_t* fixedSineTable_;
    // WriteRegisters converts the settings again only after they or the
    // frequency changed.
    bool settingsChanged_ = true;
    float writtenFrequency_ = 0.0f;
    int currentOp_ = 0;
    int algorithm_ = 7;
    int feedback_ = 0;
    int ams_ = 0;
    int pms_ = 0;
    int lfo_ = -1;
    bool keyed_ = false;
    float feedbackHistory_[2] = {0.0f, 0.0f};
    double lfoPhase_ = 0.0;
    uint32_t envelopeCounter_ = 0;
    int envelopeDivider_ = 0;
    ChipTimer sampleTimer_;
};

} // namespace oc
