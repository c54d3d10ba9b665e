/*
 * OstraCore: the sound engine library of OstraStudio.
 *
 * An audio system holds effect chains (each holding effects, processed in
 * creation order) and synths; a synth holds voices addressed by integer
 * index; a voice holds generators. Objects are reached by opaque handles and
 * their types and parameters by 32-bit identifiers: the FNV-1 hash of the
 * identifier's name (basis 0x811C9DC5, prime 0x01000193, multiply then xor).
 *
 * Unknown identifiers and null handles are ignored. Nothing here throws.
 *
 * Threads. Each system has one mutex, which every render holds. A call
 * from the thread that rendered the system last takes no lock; a call from
 * any other thread takes the mutex, so it may come while that system
 * renders. The caller keeps the two kinds apart: while the render thread
 * makes a call other than the render, no other thread may call into the
 * same system (the program makes its render thread's calls under its
 * player read lock, and every other thread's under the player write lock or
 * before the stream starts). Renderable getters (meters) always take the
 * mutex, so the render thread may read them without that exclusion. A
 * system is rendered by one thread at a time; rendering moves to another
 * thread only after the previous one has stopped calling. Debug builds
 * assert that no other thread is inside a call when the render thread
 * makes one. Deleting a system must not overlap any call on it.
 */
#ifndef OSTRACORE_H
#define OSTRACORE_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct OcAudioSystem OcAudioSystem;
typedef struct OcEffectChain OcEffectChain;
typedef struct OcEffect OcEffect;
typedef struct OcSynth OcSynth;
typedef struct OcGenerator OcGenerator;

/* Library life cycle. */
void ocInitialize(void);
void ocShutdown(void);
/* Once per rendering thread before its first frame: flush denormals to zero. */
void ocDisableDenormalsForThread(void);

/* Audio systems. Deleting a system frees everything it holds. */
OcAudioSystem* ocCreateAudioSystem(int32_t sampleRate);
void ocDeleteAudioSystem(OcAudioSystem* system);
void ocSetAudioSystemParameter(OcAudioSystem* system, uint32_t id, float value);

/* Effect chains and effects. A chain's output is mixed into its destination;
 * the master chain's output is the system output. */
OcEffectChain* ocGetMasterEffectChain(OcAudioSystem* system);
OcEffectChain* ocCreateEffectChain(OcAudioSystem* system, OcEffectChain* destination);
void ocClearEffectChain(OcEffectChain* chain);
OcEffect* ocCreateEffect(OcEffectChain* chain, uint32_t type);

/* Synths and their voices. A null output chain means the master chain. */
OcSynth* ocCreateSynth(OcAudioSystem* system, OcEffectChain* output);
int32_t ocAllocSynthVoice(OcSynth* synth);
void ocClearSynthVoice(OcSynth* synth, int32_t voice);
void ocFreeSynthVoice(OcSynth* synth, int32_t voice);
void ocSetSynthVoiceActive(OcSynth* synth, int32_t voice, int32_t active);
void ocSetSynthVoiceKillVolume(OcSynth* synth, int32_t voice, float gain);
void ocSetSynthVoiceParameter(OcSynth* synth, int32_t voice, uint32_t id, float value);

/* Generators of a voice. */
OcGenerator* ocCreateGenerator(OcSynth* synth, int32_t voice, uint32_t type);

/* Setters. A "renderable" is an effect chain or a synth. */
void ocSetSynthParameter(OcSynth* synth, uint32_t id, float value);
void ocSetEffectChainParameter(OcEffectChain* chain, uint32_t id, float value);
void ocSetRenderableParameter(void* renderable, uint32_t id, float value);
void ocSetEffectParameterFloat(OcEffect* effect, uint32_t id, float value);
void ocSetGeneratorParameterFloat(OcGenerator* generator, uint32_t id, float value);
void ocSetGeneratorParameterString(OcGenerator* generator, uint32_t id, const char* text);
/* Sample data given here stays owned by the caller, who keeps it valid while
 * the generator may read it. Waves, curves and tables are copied. */
void ocSetGeneratorParameterPointer(OcGenerator* generator, uint32_t id, const void* data);

/* Getters: return nonzero when the parameter was known and *value written. */
int32_t ocGetRenderableParameter(void* renderable, uint32_t id, float* value);
int32_t ocGetGeneratorParameter(OcGenerator* generator, uint32_t id, float* value);
/* Nonzero when the generator's one-shot sound has ended. */
int32_t ocIsGeneratorDonePlaying(OcGenerator* generator);

/* Renders one audio frame: 32 interleaved stereo sample frames (64 floats),
 * overwriting all of them. Returns nonzero when the frame clipped. */
int32_t ocRenderAudioSystem(OcAudioSystem* system, float* output);

/* Editors' helpers. */
int32_t ocValidateExpression(const char* expression, int32_t operatorPrecedence, int32_t hexLiterals);
void ocGetFilterFrequencyResponse(int32_t filterType, float frequency, float q, int32_t count,
                                  float* frequenciesOut, float* decibelsOut);
void ocGetEqualizerFrequencyResponse(float bassGain, float bassFrequency, float bassQ,
                                     float midGain, float midFrequency, float midQ,
                                     float trebleGain, float trebleFrequency, float trebleQ,
                                     int32_t count, float* frequenciesOut, float* decibelsOut);

/* Profiler markers; nothing calls them. */
void ocBeginEvent(const uint16_t* name);
void ocEndEvent(void);

#ifdef __cplusplus
}
#endif

#endif /* OSTRACORE_H */
