/*
 * Sends the generic wave-table generator the lowest and highest sample value for its set's bit
 * depth.
 */
#include "engine/kinds/WaveTableGeneratorState.h"

#include "model/instruments/Generator.h"
#include "model/instruments/IWaveTableGenerator.h"
#include "model/samples/WaveTableSet.h"

namespace ostra {

WaveTableGeneratorState::WaveTableGeneratorState(VoiceState* voice, Generator* generator)
    : WaveTableSetGeneratorState(voice, generator,
                                 {OstraCore::PARAM_WT_DATA, OstraCore::PARAM_WT_SIZE, OstraCore::PARAM_WT_POS, 4})
{
    // The change hook runs only when a later check finds an edit, so the first range is sent here.
    UpdateMinMaxValue();
}

void WaveTableGeneratorState::UpdateMinMaxValue()
{
    const auto* owner = dynamic_cast<const IWaveTableGenerator*>(GetGenerator());
    const WaveTableSet* set = owner ? owner->WaveTableSet() : nullptr;
    // Without a set nothing is sent, and the range sent last stays.
    if (!set)
        return;
    const uint32_t bits = uint32_t(set->BitDepth()) % 32u;
    SendGeneratorParameter(OstraCore::PARAM_WT_VALUE_MIN, 0.0f);
    // A bit depth of 4 gives a range of 0 to 15.
    SendGeneratorParameter(OstraCore::PARAM_WT_VALUE_MAX, float((uint64_t(1) << bits) - 1));
}

} // namespace ostra
