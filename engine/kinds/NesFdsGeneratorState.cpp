/*
 * Adds an auto-modulation ratio and a modulation table to the shared wave table state. The ratio
 * follows its octave parameter on both update paths. The table is built at construction and again
 * when the envelope's version changes, picking for each step the code that brings the running sum
 * closest to the wanted value.
 */
#include "engine/kinds/NesFdsGeneratorState.h"

#include <cmath>
#include <cstdlib>

#include "generators/famicom/NesFdsGenerator.h"
#include "model/envelopes/SequenceEnvelope.h"
#include "model/parameters/ParameterInfo.h"

namespace ostra {

NesFdsGeneratorState::NesFdsGeneratorState(VoiceState* voice, Generator* generator)
    : WaveTableSetGeneratorState(voice, generator,
                                 {OstraCore::PARAM_NES_FDS_WAVE_DATA, 0, OstraCore::PARAM_NES_FDS_WAVE_POS, 64})
{
    ConditionalUpdateModulationTable();
}

void NesFdsGeneratorState::UpdateNativeParameter(const ParameterInfo& parameter, ParameterControlGroup group)
{
    GeneratorState::UpdateNativeParameter(parameter, group);
    if (parameter.Id() == NesFdsGeneratorParameters::AutoModulationOctave)
        SendAutoModulationRatio(GetParameterValue(parameter, group));
}

void NesFdsGeneratorState::UpdateDrivenNativeParameters()
{
    UpdateDrivenGroupsAround(NothingAroundTheSend, [this](const EnvelopeRoute& route, float value) {
        if (route.id == NesFdsGeneratorParameters::AutoModulationOctave)
            SendAutoModulationRatio(value);
    });
}

void NesFdsGeneratorState::SendAutoModulationRatio(float octave)
{
    // The cast is unchecked, so this state may only be created for a NesFdsGenerator.
    const auto* fds = static_cast<const NesFdsGenerator*>(GetGenerator());
    // Octave 1 gives ratio 2 and octave -1 gives 0.5; 0 goes out while auto modulation is off.
    SendGeneratorParameter(OstraCore::PARAM_NES_FDS_AUTO_MOD_RATIO, fds->AutoModulation() ? std::exp2(octave) : 0.0f);
}

void NesFdsGeneratorState::ConditionalUpdateModulationTable()
{
    const auto* envelope =
        dynamic_cast<const SequenceEnvelope*>(GetGenerator()->FindParamEnvelope(NesFdsGeneratorParameters::ModulationTable));
    if (!envelope || envelope->PlayerVersion() == modTableVersion)
        return;
    std::array<uint8_t, ModulationTableLength> codes{};
    BuildModulationTable(envelope->Values(), codes);
    SendPointer(OstraCore::PARAM_NES_FDS_MOD_DATA, codes.data());
    modTableVersion = envelope->PlayerVersion();
}

void NesFdsGeneratorState::BuildModulationTable(std::span<const float> values,
                                                std::span<uint8_t, ModulationTableLength> codes)
{
    constexpr uint8_t kReset = 4;
    codes[0] = kReset;
    int32_t sum = 0;
    for (int32_t i = 1; i < ModulationTableLength; ++i) {
        const float value = size_t(i) < values.size() ? values[size_t(i)] : 0.0f;
        const int32_t target = RoundToInt32(value);
        // A reset reaches 0 in one step from whatever the sum was.
        if (target == 0) {
            codes[size_t(i)] = kReset;
            sum = 0;
            continue;
        }
        int32_t best = -1;
        int32_t bestDistance = 0;
        for (int32_t code = 0; code < 8; ++code) {
            if (code == kReset)
                continue;
            const int32_t d = 2 * FdsModulationDeltas[size_t(code)] + sum;
            if (d < -64 || d > 63)
                continue;
            const int32_t distance = std::abs(d - target);
            // From sum 0 with target 5, code 2 wins with 4. If the next target is 5 again, codes 0
            // (4) and 1 (6) are equally near, and the strict comparison keeps the lower one.
            if (best < 0 || distance < bestDistance) {
                best = code;
                bestDistance = distance;
            }
        }
        // Code 0 keeps the sum, so some code always stays in range.
        codes[size_t(i)] = uint8_t(best);
        // The sum takes the step really made, not the target, so later steps can make up for a
        // miss.
        sum += 2 * FdsModulationDeltas[size_t(best)];
    }
}

} // namespace ostra
