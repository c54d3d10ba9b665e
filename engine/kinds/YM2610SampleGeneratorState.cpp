/*
 * Starts an ADPCM sample on a note by sending its format, data pointer, size, rate and root
 * frequency to the native generator after the base class has handled the trigger.
 */
#include "engine/kinds/YM2610SampleGeneratorState.h"

#include "model/samples/SampleData.h"
#include "model/samples/SampleFormat.h"

namespace ostra {

YM2610SampleGeneratorState::YM2610SampleGeneratorState(VoiceState* voice, Generator* generator)
    : SampleGeneratorState(voice, generator, OstraCore::PARAM_YM2610_SAMPLE_POS)
{
}

void YM2610SampleGeneratorState::Trigger(Note& note)
{
    SampleGeneratorState::Trigger(note);
    const SampleData* data = PlaybackData();
    // Without data a null pointer replaces the one sent earlier, and the remaining parameters are
    // left as they were.
    if (!data) {
        SendPointer(OstraCore::PARAM_YM2610_SAMPLE_DATA, nullptr);
        HoldSentBlocks(nullptr);
        return;
    }
    const bool adpcmB = data->FormatName() == SampleFormat::AdpcmB;
    SendGeneratorParameter(OstraCore::PARAM_YM2610_SAMPLE_FORMAT, adpcmB ? 1.0f : 0.0f);
    SendPointer(OstraCore::PARAM_YM2610_SAMPLE_DATA, data->DataPointerLeft());
    HoldSentBlocks(data);
    // The size is in bytes: 1000 samples give 500.
    SendGeneratorParameter(OstraCore::PARAM_YM2610_SAMPLE_SIZE, float(data->NumSamples() / 2));
    SendGeneratorParameter(OstraCore::PARAM_YM2610_SAMPLE_RATE, data->SampleRate());
    SendGeneratorParameter(OstraCore::PARAM_YM2610_ROOT_FREQUENCY, RootFrequency());
}

} // namespace ostra
