/*
 * Builds a decoded sample by taking over the name and the values it is given; moving the vector
 * hands on its buffer, so this step copies no audio.
 */
#include "soundfont/SoundFontSample.h"

#include <utility>

namespace ostra {

SoundFontSample::SoundFontSample(std::string name, int32_t loopStart, int32_t loopEnd, int32_t sampleRate,
                                 int32_t rootKey, int8_t pitchCorrection, std::vector<float> data)
    : name(std::move(name)), loopStart(loopStart), loopEnd(loopEnd), sampleRate(sampleRate), rootKey(rootKey),
      pitchCorrection(pitchCorrection), data(std::move(data))
{
}

} // namespace ostra
