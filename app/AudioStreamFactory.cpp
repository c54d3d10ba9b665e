/*
 * Wraps the WASAPI stream's creation in a lambda that forwards sample rate, stereo flag and buffer
 * length unchanged.
 */
#include "app/AudioStreamFactory.h"

#include "platform/audio/WasapiAudioStream.h"

namespace ostra {

AudioStreamFactory DefaultAudioStreamFactory()
{
    return [](int32_t sampleRate, bool stereo, int32_t bufferSizeMs) {
        return WasapiAudioStream::Create(sampleRate, stereo, bufferSizeMs);
    };
}

} // namespace ostra
