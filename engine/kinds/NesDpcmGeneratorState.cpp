/*
 * Starts a DPCM sample: the base trigger picks the map entry, then the data pointer, byte size,
 * loop flag, rate index and DAC start value go to the native channel.
 */
#include "engine/kinds/NesDpcmGeneratorState.h"

#include "generators/nes/NesDpcmSampleMapEntry.h"
#include "generators/samples/Dpcm1BitSampleData.h"

namespace ostra {

NesDpcmGeneratorState::NesDpcmGeneratorState(VoiceState* voice, Generator* generator)
    : SampleGeneratorState(voice, generator, OstraCore::PARAM_NES_DPCM_SAMPLE_POS)
{
}

void NesDpcmGeneratorState::Trigger(Note& note)
{
    SampleGeneratorState::Trigger(note);
    const auto* data = dynamic_cast<const Dpcm1BitSampleData*>(PlaybackData());
    const auto* entry = dynamic_cast<const NesDpcmSampleMapEntry*>(ChosenEntry());
    // Both casts must succeed; an entry or data of another kind empties the channel as a missing
    // sample does.
    if (!data || !entry) {
        SendPointer(OstraCore::PARAM_NES_DPCM_SAMPLE_DATA, nullptr);
        HoldSentBlocks(nullptr);
        SendGeneratorParameter(OstraCore::PARAM_NES_DPCM_SAMPLE_SIZE, 0.0f);
        return;
    }
    const int32_t dac = entry->OverrideDac() ? int32_t(entry->InitialDac()) : data->DacInitialValue();
    SendPointer(OstraCore::PARAM_NES_DPCM_SAMPLE_DATA, data->DataPointerLeft());
    // Swapped only after the new pointer is out, as the old one refers to the blocks held until
    // now.
    HoldSentBlocks(data);
    SendGeneratorParameter(OstraCore::PARAM_NES_DPCM_SAMPLE_SIZE, float(SizeInBytes(*data)));
    SendGeneratorParameter(OstraCore::PARAM_NES_DPCM_LOOP, entry->Loop() ? 1.0f : 0.0f);
    SendGeneratorParameter(OstraCore::PARAM_NES_DPCM_FREQ, float(entry->FrequencyIndex()));
    SendGeneratorParameter(OstraCore::PARAM_NES_DPCM_DAC, float(dac));
}

} // namespace ostra
