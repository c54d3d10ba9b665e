#pragma once
// Plays the Famicom Disk System channel: 64-value waves, plus the
// modulation table built from the generator's modulation envelope and the
// auto-modulation ratio.
#include <array>
#include <cstdint>
#include <span>

#include "engine/kinds/WaveTableSetGeneratorState.h"

namespace ostra {

class NesFdsGeneratorState : public WaveTableSetGeneratorState {
public:
    static constexpr int32_t ModulationTableLength = 32;
    // The step of the running modulation sum, by 3-bit code (code 4 resets).
    static constexpr std::array<int32_t, 8> FdsModulationDeltas{0, 1, 2, 4, 0, -4, -2, -1};

    NesFdsGeneratorState(VoiceState* voiceState, Generator* generator);

    void UpdateNativeParameter(const ParameterInfo& parameter, ParameterControlGroup group) override;

    // The codes that make the running sum follow the envelope's values;
    // values past the end of the list count as 0.
    static void BuildModulationTable(std::span<const float> values, std::span<uint8_t, ModulationTableLength> codes);

protected:
    void CheckKindForUserModifications() override { ConditionalUpdateModulationTable(); }
    void UpdateDrivenNativeParameters() override;

private:
    void ConditionalUpdateModulationTable();
    void SendAutoModulationRatio(float octave);

    int64_t modTableVersion = -1;
};

} // namespace ostra
