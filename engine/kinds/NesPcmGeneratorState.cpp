/*
 * Starts a PCM sample once the base trigger has chosen it, sending pointer, byte size, rate and
 * root frequency, or a null pointer and size 0 when there is nothing to play.
 */
#include "engine/kinds/NesPcmGeneratorState.h"

#include "model/samples/SampleData.h"

namespace ostra {

NesPcmGeneratorState::NesPcmGeneratorState(VoiceState* voice, Generator* generator)
    : SampleGeneratorState(voice, generator, OstraCore::PARAM_NES_PCM_SAMPLE_POS)
{
}

void NesPcmGeneratorState::Trigger(Note& note)
{
    SampleGeneratorState::Trigger(note);
    const SampleData* data = PlaybackData();
    if (!data) {
        SendPointer(OstraCore::PARAM_NES_PCM_SAMPLE_DATA, nullptr);
        HoldSentBlocks(nullptr);
        SendGeneratorParameter(OstraCore::PARAM_NES_PCM_SAMPLE_SIZE, 0.0f);
        return;
    }
    // The channel plays its samples once: it is given no loop.
    SendPointer(OstraCore::PARAM_NES_PCM_SAMPLE_DATA, data->DataPointerLeft());
    // Keeps the memory behind the pointer just sent alive after this method returns.
    HoldSentBlocks(data);
    SendGeneratorParameter(OstraCore::PARAM_NES_PCM_SAMPLE_SIZE, float(SizeInBytes(*data)));
    SendGeneratorParameter(OstraCore::PARAM_NES_PCM_SAMPLE_RATE, data->SampleRate());
    SendGeneratorParameter(OstraCore::PARAM_NES_PCM_ROOT_FREQUENCY, RootFrequency());
}

} // namespace ostra
