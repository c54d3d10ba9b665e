#pragma once
// The table of the sound engine library's playback entry points that the
// binding calls through. The library's own table is the default; a test
// installs a table of its own (which may log each call and pass it on) to
// see exactly what the program asks of the library.
#include <cstdint>

#include "ostracore.h"

namespace ostra {

struct OstraCoreCalls {
    OcAudioSystem* (*createAudioSystem)(int32_t sampleRate);
    void (*deleteAudioSystem)(OcAudioSystem* system);
    void (*setAudioSystemParameter)(OcAudioSystem* system, uint32_t id, float value);
    OcEffectChain* (*getMasterEffectChain)(OcAudioSystem* system);
    OcEffectChain* (*createEffectChain)(OcAudioSystem* system, OcEffectChain* destination);
    void (*clearEffectChain)(OcEffectChain* chain);
    OcEffect* (*createEffect)(OcEffectChain* chain, uint32_t type);
    OcSynth* (*createSynth)(OcAudioSystem* system, OcEffectChain* output);
    int32_t (*allocSynthVoice)(OcSynth* synth);
    void (*clearSynthVoice)(OcSynth* synth, int32_t voice);
    void (*freeSynthVoice)(OcSynth* synth, int32_t voice);
    void (*setSynthVoiceActive)(OcSynth* synth, int32_t voice, int32_t active);
    void (*setSynthVoiceKillVolume)(OcSynth* synth, int32_t voice, float gain);
    void (*setSynthVoiceParameter)(OcSynth* synth, int32_t voice, uint32_t id, float value);
    OcGenerator* (*createGenerator)(OcSynth* synth, int32_t voice, uint32_t type);
    void (*setSynthParameter)(OcSynth* synth, uint32_t id, float value);
    void (*setEffectChainParameter)(OcEffectChain* chain, uint32_t id, float value);
    void (*setRenderableParameter)(void* renderable, uint32_t id, float value);
    void (*setEffectParameterFloat)(OcEffect* effect, uint32_t id, float value);
    void (*setGeneratorParameterFloat)(OcGenerator* generator, uint32_t id, float value);
    void (*setGeneratorParameterString)(OcGenerator* generator, uint32_t id, const char* text);
    void (*setGeneratorParameterPointer)(OcGenerator* generator, uint32_t id, const void* data);
    int32_t (*getRenderableParameter)(void* renderable, uint32_t id, float* value);
    int32_t (*getGeneratorParameter)(OcGenerator* generator, uint32_t id, float* value);
    int32_t (*isGeneratorDonePlaying)(OcGenerator* generator);
    int32_t (*renderAudioSystem)(OcAudioSystem* system, float* output);
};

// The library's own entry points.
const OstraCoreCalls& NativeOstraCoreCalls();

} // namespace ostra
