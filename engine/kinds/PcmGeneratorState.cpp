/*
 * Starts a sampler note: the base trigger chooses the sample, then both channel pointers, the
 * rate, the root frequency and the loop are sent.
 */
#include "engine/kinds/PcmGeneratorState.h"

#include "model/samples/SampleData.h"

namespace ostra {

PcmGeneratorState::PcmGeneratorState(VoiceState* voice, Generator* generator)
    : SampleGeneratorState(voice, generator, OstraCore::PARAM_PCM_SAMPLE_POS)
{
}

void PcmGeneratorState::Trigger(Note& note)
{
    SampleGeneratorState::Trigger(note);
    const SampleData* data = PlaybackData();
    if (!data) {
        SendPointer(OstraCore::PARAM_PCM_DATA_L, nullptr);
        SendPointer(OstraCore::PARAM_PCM_DATA_R, nullptr);
        HoldSentBlocks(nullptr);
        return;
    }
    // Needs no null check: the base trigger keeps an entry only when it has both target and
    // playback data.
    const int32_t loopPoint = TargetData()->LoopPoint();
    SendPointer(OstraCore::PARAM_PCM_DATA_L, data->DataPointerLeft());
    SendPointer(OstraCore::PARAM_PCM_DATA_R, data->DataPointerRight());
    HoldSentBlocks(data);
    SendGeneratorParameter(OstraCore::PARAM_PCM_DATA_SAMPLE_RATE, data->SampleRate());
    SendGeneratorParameter(OstraCore::PARAM_PCM_ROOT_FREQUENCY, RootFrequency());
    SendGeneratorParameter(OstraCore::PARAM_PCM_LOOP_START, float(loopPoint));
    SendGeneratorParameter(OstraCore::PARAM_PCM_LOOP_END, float(data->NumSamples()));
    // Loop point 0 loops the whole sample, while a negative one such as -1 turns looping off.
    SendGeneratorParameter(OstraCore::PARAM_PCM_LOOP_MODE, loopPoint >= 0 ? 1.0f : 0.0f);
    SendGeneratorParameter(OstraCore::PARAM_PCM_DATA_NUM_SAMPLES, float(data->NumSamples()));
}

} // namespace ostra
