#pragma once
// Where the application's output streams come from: the program opens the
// sound card (or the null device when there is none); tests hand out manual
// devices or none at all.
#include <cstdint>
#include <functional>
#include <memory>

namespace ostra {

class WasapiAudioStream;

// None stands for a stream that could not be opened.
using AudioStreamFactory =
    std::function<std::unique_ptr<WasapiAudioStream>(int32_t sampleRate, bool stereo, int32_t bufferSizeMs)>;

AudioStreamFactory DefaultAudioStreamFactory();

} // namespace ostra
