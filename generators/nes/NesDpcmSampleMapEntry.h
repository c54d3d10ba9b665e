#pragma once
// One key of the DMC channel's sample map: a 1-bit DPCM sample with its
// playback rate, loop switch and optional starting DAC level.
#include <cstdint>
#include <string>

#include "model/base/HashName.h"
#include "model/parameters/IParameterProvider.h"
#include "model/parameters/ParameterSet.h"
#include "model/samples/SampleMapEntry.h"
#include "platform/localization/LocalizedString.h"
#include "platform/localization/LocalizedTexts.h"

namespace ostra {

class NesDpcmSampleMapEntryParameters : public ParameterSet {
public:
    static constexpr HashName SetId{"NesDpcm1BitSampleMapEntry"};
    static constexpr HashName Frequency{"Frequency"};
    static constexpr HashName Loop{"Loop"};
    static constexpr HashName OverrideDac{"OverrideDac"};
    static constexpr HashName InitialDac{"InitialDac"};

    static inline LocalizedString FrequencyLabel, FrequencyTooltip, LoopLabel, LoopTooltip, OverrideDacLabel,
        OverrideDacTooltip, InitialDacLabel, InitialDacTooltip;
    static const LocalizedTexts Texts;

    NesDpcmSampleMapEntryParameters();
};

class NesDpcmSampleMapEntry : public SampleMapEntry, public IParameterProvider {
public:
    static constexpr int32_t DefaultFrequencyIndex = 15;
    static constexpr uint8_t DefaultDac = 64;
    static constexpr int32_t MaxDac = 127;

    static inline LocalizedString LoopLabel, DacLabel, FrequencyLabel;
    static const LocalizedTexts Texts;

    NesDpcmSampleMapEntry() = default;
    NesDpcmSampleMapEntry(int32_t key, ostra::Sample* sample) : SampleMapEntry(key, sample) {}

    static NesDpcmSampleMapEntryParameters& StaticParameters();
    ParameterSet& Parameters() const override { return StaticParameters(); }

    // An index into NesDpcmSampleRate::Frequencies.
    int32_t FrequencyIndex() const { return frequency_; }
    void SetFrequencyIndex(int32_t value) { frequency_ = value; }
    bool Loop() const { return loop_; }
    void SetLoop(bool value) { loop_ = value; }
    bool OverrideDac() const { return overrideDac_; }
    void SetOverrideDac(bool value) { overrideDac_ = value; }
    uint8_t InitialDac() const { return dac_; }
    // Keeps the low 8 bits.
    void SetInitialDac(int32_t value) { dac_ = uint8_t(value); }

    std::string GetLocalizedDescription(bool detailed) const override;
    // Stored keys, rate indexes and DAC levels outside what the chip and
    // the note range allow are brought into range when read.
    void Serialize(ProjectBuffer& buffer) override;

private:
    int32_t frequency_ = DefaultFrequencyIndex;
    bool loop_ = false;
    bool overrideDac_ = false;
    uint8_t dac_ = DefaultDac;
};

} // namespace ostra
