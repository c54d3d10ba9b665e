#pragma once
// The disk system's wave channel: a 64-step wave whose pitch a second,
// 32-step modulation table bends, at a speed of its own or following the
// played note.
#include <cstdint>
#include <memory>

#include "generators/famicom/FdsWaveTableSet.h"
#include "generators/nes/NesBaseParameters.h"
#include "generators/nes/NesGeneratorBase.h"
#include "model/instruments/IWaveTableGenerator.h"
#include "platform/formatters/ScaledVolumeFormatter.h"

namespace ostra {

class NesFdsGeneratorParameters : public NesBaseParameters {
public:
    static constexpr int32_t VolumeSteps = 32;
    static const ScaledVolumeFormatter EnvelopeFormatter;
    static const ScaledVolumeFormatter VolumeFormatter;

    static constexpr HashName ModulationTable{"ModulationTable"};
    static constexpr HashName ModulationDepth{"ModulationDepth"};
    static constexpr HashName AutoModulation{"AutoModulation"};
    static constexpr HashName AutoModulationOctave{"AutoModulationOctave"};
    static constexpr HashName ManualModulationSpeed{"ManualModulationSpeed"};
    static constexpr HashName LowPass{"LowPass"};

    static inline LocalizedString ModulationTableLabel, ModulationTableTooltip, ModulationDepthLabel,
        ModulationDepthTooltip, AutoModulationLabel, AutoModulationTooltip, AutoModulationOctaveLabel,
        AutoModulationOctaveTooltip, ManualModulationSpeedLabel, ManualModulationSpeedTooltip, LowPassLabel,
        LowPassTooltip;
    static const LocalizedTexts Texts;

    NesFdsGeneratorParameters();

private:
    void AddModulationTableParameter();
    void AddModulationDepthParameter();
    void AddAutoModulationParameters();
    void AddManualModulationSpeedParameter();
    void AddLowPassParameter();
};

class NesFdsGenerator : public NesGeneratorBase, public IWaveTableGenerator {
public:
    static constexpr float DefaultBlipTrebleAtt = 1.0f;
    static constexpr int32_t ModulationTableLength = 32;
    static constexpr int32_t MaxModulationSpeed = 4095;
    static constexpr int32_t MaxModulationDepth = 63;

    NesFdsGenerator() = default;
    NesFdsGenerator(ostra::Instrument* instrument, int32_t id);

    static NesFdsGeneratorParameters& StaticParameters();
    ParameterSet& Parameters() const override { return StaticParameters(); }
    HashName TypeName() const override;
    int32_t NativeType() const override;
    ostra::WaveTableSet* WaveTableSet() const override { return waveTableSet_.get(); }

    int32_t ManualModulationSpeed() const { return modSpeed_; }
    // Clamps to 0..4095.
    void SetManualModulationSpeed(int32_t value);
    int32_t ModulationDepth() const { return modDepth_; }
    // Clamps to 0..63.
    void SetModulationDepth(int32_t value);
    bool AutoModulation() const { return autoMod_; }
    void SetAutoModulation(bool value) { autoMod_ = value; }
    float AutoModulationOctave() const { return autoModOctave_; }
    void SetAutoModulationOctave(float value) { autoModOctave_ = value; }
    // In hertz.
    float LowPass() const { return lowPass_; }
    void SetLowPass(float value) { lowPass_ = value; }

    // The modulation table always has 32 steps; one missing from a damaged
    // file is created again.
    void EnforceEnvelopeContraints() override;
    void ValidateIntegrity() override {}

    void SerializeParameterValues(ProjectBuffer& buffer) override;
    // The controller's data, then the wave-table set.
    void Serialize(ProjectBuffer& buffer) override;

private:
    // A 32-step sequence of a centred sine over the table's range.
    void CreateModulationTable();

    std::unique_ptr<FdsWaveTableSet> waveTableSet_;
    int32_t modSpeed_ = 16;
    int32_t modDepth_ = 0;
    bool autoMod_ = false;
    float autoModOctave_ = 0.0f;
    float lowPass_ = 2000.0f;
};

} // namespace ostra
