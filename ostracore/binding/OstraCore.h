#pragma once
// The program's one door to the sound engine library: every native
// identifier, computed from its own name, and one static wrapper per entry
// point. Wrappers pass their arguments through unchanged and return the
// library's result unchanged.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "ostracore/binding/OstraCoreCalls.h"
#include "ostracore.h"

// Every native identifier name, in the order the library's contract lists
// them. Each becomes a constant of OstraCore holding the hash of its name.
#define OSTRA_CORE_IDENTIFIERS(X) \
    /* PARAM_SYSTEM_: audio systems */ \
    X(PARAM_SYSTEM_HIGH_PASS_FREQ) \
    X(PARAM_SYSTEM_CLIP) \
    X(PARAM_SYSTEM_METERS) \
    /* PARAM_MIX_: effect chains and synths (renderables) */ \
    X(PARAM_MIX_VOLUME) \
    X(PARAM_MIX_BALANCE) \
    X(PARAM_MIX_ENABLED) \
    X(PARAM_MIX_METER_TIME) \
    X(PARAM_MIX_METER_RMS) \
    /* PARAM_VOICE_: synth voices */ \
    X(PARAM_VOICE_TRIGGER) \
    X(PARAM_VOICE_RELEASE) \
    /* TYPE_: object types, the invalid type, sound sources, then effects */ \
    X(TYPE_INVALID) \
    X(TYPE_EXPRESSION) \
    X(TYPE_SAW) \
    X(TYPE_SQUARE) \
    X(TYPE_SINE) \
    X(TYPE_TRIANGLE) \
    X(TYPE_SOUNDFONT) \
    X(TYPE_SOUNDFONT_REF) \
    X(TYPE_FM) \
    X(TYPE_PCM) \
    X(TYPE_WAVETABLE) \
    X(TYPE_SAMPLE_PREVIEW) \
    X(TYPE_YMFM_YM2413) \
    X(TYPE_YMFM_YM2612) \
    X(TYPE_YMFM_YM3812) \
    X(TYPE_YMFM_YMF262) \
    X(TYPE_YM2149) \
    X(TYPE_YM2610_SAMPLE) \
    X(TYPE_NES_SQUARE) \
    X(TYPE_NES_TRIANGLE) \
    X(TYPE_NES_NOISE) \
    X(TYPE_NES_DPCM) \
    X(TYPE_NES_PCM) \
    X(TYPE_NES_MMC5_SQUARE) \
    X(TYPE_NES_MMC5_PCM) \
    X(TYPE_NES_FDS) \
    X(TYPE_NES_VRC6_SQUARE) \
    X(TYPE_NES_VRC6_SAW) \
    X(TYPE_NES_VRC7) \
    X(TYPE_NES_S5B) \
    X(TYPE_NES_N163) \
    X(TYPE_GB_SQUARE) \
    X(TYPE_GB_NOISE) \
    X(TYPE_GB_WAVE) \
    X(TYPE_DELAY) \
    X(TYPE_CHORUS) \
    X(TYPE_DATTORROVERB) \
    X(TYPE_FREEVERB) \
    X(TYPE_FILTER) \
    X(TYPE_EQUALIZER) \
    X(TYPE_PAN) \
    X(TYPE_VOLUME) \
    X(TYPE_BITCRUSHER) \
    /* PARAM_GEN_: every generator */ \
    X(PARAM_GEN_GAIN) \
    X(PARAM_GEN_FREQUENCY) \
    X(PARAM_GEN_BLEND_MODE) \
    X(PARAM_GEN_BLEND_ALPHA) \
    X(PARAM_GEN_MIDI_NOTE) \
    X(PARAM_GEN_PAN) \
    /* PARAM_BLIP_: band-limited generators */ \
    X(PARAM_BLIP_HIGHPASS) \
    X(PARAM_BLIP_TREB_ATT) \
    X(PARAM_BLIP_TREB_FREQ) \
    X(PARAM_BLIP_COOLDOWN) \
    /* PARAM_EXP_: the expression generator */ \
    X(PARAM_EXP_EXPRESSION) \
    X(PARAM_EXP_OP_PRECEDENCE) \
    X(PARAM_EXP_HEX) \
    X(PARAM_EXP_PERIOD_BITS) \
    X(PARAM_EXP_VAR_X) \
    X(PARAM_EXP_OCTAVE) \
    /* oscillators */ \
    X(PARAM_OSC_INVERT) \
    X(PARAM_SAW_STEPS) \
    X(PARAM_SQ_DUTY) \
    X(PARAM_TRI_STEPS) \
    /* PARAM_SF2_: sound-font voices */ \
    X(PARAM_SF2_VOICE_INDEX) \
    X(PARAM_SF2_NUM_SUBVOICES) \
    X(PARAM_SF2_SAMPLE_DATA) \
    X(PARAM_SF2_SAMPLE_RATE) \
    X(PARAM_SF2_SAMPLE_START) \
    X(PARAM_SF2_SAMPLE_END) \
    X(PARAM_SF2_SAMPLE_LOOP_START) \
    X(PARAM_SF2_SAMPLE_LOOP_END) \
    X(PARAM_SF2_SAMPLE_LOOP_MODE) \
    X(PARAM_SF2_GAIN) \
    X(PARAM_SF2_DELTA_PITCH) \
    X(PARAM_SF2_FILTER_INVQ_LINEAR) \
    X(PARAM_SF2_FILTER_CUTOFF) \
    X(PARAM_SF2_PAN) \
    /* PARAM_SF2_REF_: sound-font voices by reference */ \
    X(PARAM_SF2_REF_VOICE_INDEX) \
    X(PARAM_SF2_REF_SAMPLE_DATA) \
    X(PARAM_SF2_REF_SAMPLE_RATE) \
    X(PARAM_SF2_REF_SAMPLE_START) \
    X(PARAM_SF2_REF_SAMPLE_END) \
    X(PARAM_SF2_REF_SAMPLE_LOOP_START) \
    X(PARAM_SF2_REF_SAMPLE_LOOP_END) \
    X(PARAM_SF2_REF_SAMPLE_LOOP_MODE) \
    X(PARAM_SF2_REF_TUNE_COARSE) \
    X(PARAM_SF2_REF_TUNE_FINE) \
    X(PARAM_SF2_REF_TUNE_SCALE) \
    X(PARAM_SF2_REF_ROOT_KEY) \
    X(PARAM_SF2_REF_FILTER_Q) \
    X(PARAM_SF2_REF_FILTER_FREQ) \
    X(PARAM_SF2_REF_VIB_LFO_TO_PITCH) \
    X(PARAM_SF2_REF_MOD_ENV_TO_PITCH) \
    X(PARAM_SF2_REF_MOD_ENV_TO_FILTER_FC) \
    X(PARAM_SF2_REF_MOD_LFO_TO_PITCH) \
    X(PARAM_SF2_REF_MOD_LFO_TO_VOLUME) \
    X(PARAM_SF2_REF_MOD_LFO_TO_FILTER_FREQ) \
    X(PARAM_SF2_REF_VOL_ENV_DELAY) \
    X(PARAM_SF2_REF_VOL_ENV_ATTACK) \
    X(PARAM_SF2_REF_VOL_ENV_HOLD) \
    X(PARAM_SF2_REF_VOL_ENV_DECAY) \
    X(PARAM_SF2_REF_VOL_ENV_SUSTAIN) \
    X(PARAM_SF2_REF_VOL_ENV_RELEASE) \
    X(PARAM_SF2_REF_VOL_ENV_KEYNUM_TO_HOLD) \
    X(PARAM_SF2_REF_VOL_ENV_KEYNUM_TO_DECAY) \
    X(PARAM_SF2_REF_MOD_ENV_DELAY) \
    X(PARAM_SF2_REF_MOD_ENV_ATTACK) \
    X(PARAM_SF2_REF_MOD_ENV_HOLD) \
    X(PARAM_SF2_REF_MOD_ENV_DECAY) \
    X(PARAM_SF2_REF_MOD_ENV_SUSTAIN) \
    X(PARAM_SF2_REF_MOD_ENV_RELEASE) \
    X(PARAM_SF2_REF_MOD_ENV_KEYNUM_TO_HOLD) \
    X(PARAM_SF2_REF_MOD_ENV_KEYNUM_TO_DECAY) \
    X(PARAM_SF2_REF_MOD_LFO_FREQ) \
    X(PARAM_SF2_REF_MOD_LFO_DELAY) \
    X(PARAM_SF2_REF_VIB_LFO_FREQ) \
    X(PARAM_SF2_REF_VIB_LFO_DELAY) \
    X(PARAM_SF2_REF_INITIAL_ATTENUATION) \
    X(PARAM_SF2_REF_PAN) \
    /* PARAM_FM_: the FM voice and its operators */ \
    X(PARAM_FM_NUM_OPS) \
    X(PARAM_FM_LOW_PASS_FREQ) \
    X(PARAM_FM_HIGH_PASS_FREQ) \
    X(PARAM_FM_LFO_FREQ) \
    X(PARAM_FM_CLIP_MODE) \
    X(PARAM_FM_OP_INDEX) \
    X(PARAM_FM_OP_OUTPUT_MASK) \
    X(PARAM_FM_OP_GAIN) \
    X(PARAM_FM_OP_OCTAVE) \
    X(PARAM_FM_OP_SEMI) \
    X(PARAM_FM_OP_CENT) \
    X(PARAM_FM_OP_FEEDBACK) \
    X(PARAM_FM_OP_CURVE_PRESET) \
    X(PARAM_FM_OP_CUSTOM_CURVE) \
    X(PARAM_FM_OP_VIBRATO) \
    X(PARAM_FM_OP_TREMOLO) \
    /* PARAM_PCM_: the sampler */ \
    X(PARAM_PCM_DATA_L) \
    X(PARAM_PCM_DATA_R) \
    X(PARAM_PCM_DATA_NUM_SAMPLES) \
    X(PARAM_PCM_DATA_SAMPLE_RATE) \
    X(PARAM_PCM_ROOT_FREQUENCY) \
    X(PARAM_PCM_LOOP_START) \
    X(PARAM_PCM_LOOP_END) \
    X(PARAM_PCM_LOOP_MODE) \
    X(PARAM_PCM_FILTER_TYPE) \
    X(PARAM_PCM_FILTER_FREQ) \
    X(PARAM_PCM_FILTER_Q) \
    X(PARAM_PCM_SAMPLE_POS) \
    /* PARAM_WT_: the wave table */ \
    X(PARAM_WT_DATA) \
    X(PARAM_WT_SIZE) \
    X(PARAM_WT_VALUE_MIN) \
    X(PARAM_WT_VALUE_MAX) \
    X(PARAM_WT_INTERP) \
    X(PARAM_WT_POS) \
    /* PARAM_PREVIEW_: sample preview */ \
    X(PARAM_PREVIEW_SAMPLE_FORMAT) \
    X(PARAM_PREVIEW_SAMPLE_RATE) \
    X(PARAM_PREVIEW_SAMPLE_COUNT) \
    X(PARAM_PREVIEW_SAMPLE_DATA_L) \
    X(PARAM_PREVIEW_SAMPLE_DATA_R) \
    X(PARAM_PREVIEW_SAMPLE_POS) \
    X(PARAM_PREVIEW_DPCM_DAC) \
    /* PARAM_YMFM_: FM chips */ \
    X(PARAM_YMFM_FEEDBACK) \
    X(PARAM_YMFM_ALGORITHM) \
    X(PARAM_YMFM_PAN) \
    X(PARAM_YMFM_LFO) \
    X(PARAM_YMFM_AMS) \
    X(PARAM_YMFM_PMS) \
    X(PARAM_YMFM_HIGHPASS_FREQ) \
    X(PARAM_YMFM_OP_INDEX) \
    X(PARAM_YMFM_OP_ATTACK_RATE) \
    X(PARAM_YMFM_OP_DECAY_RATE) \
    X(PARAM_YMFM_OP_SUSTAIN_RATE) \
    X(PARAM_YMFM_OP_SUSTAIN_LEVEL) \
    X(PARAM_YMFM_OP_RELEASE_RATE) \
    X(PARAM_YMFM_OP_LEVEL) \
    X(PARAM_YMFM_OP_FREQ_RATIO) \
    X(PARAM_YMFM_OP_DETUNE) \
    X(PARAM_YMFM_OP_AM) \
    X(PARAM_YMFM_OP_PM) \
    X(PARAM_YMFM_OP_SSG_ENVELOPE) \
    X(PARAM_YMFM_OP_KEY_SCALE_RATE) \
    X(PARAM_YMFM_OP_KEY_SCALE_LEVEL) \
    X(PARAM_YMFM_OP_RECTIFIED) \
    X(PARAM_YMFM_OP_WAVEFORM) \
    /* PARAM_YM2149_ */ \
    X(PARAM_YM2149_MIXER) \
    X(PARAM_YM2149_NOISE_FREQUENCY) \
    X(PARAM_YM2149_ENV_SHAPE) \
    X(PARAM_YM2149_ENV_AUTO_FREQUENCY) \
    X(PARAM_YM2149_ENV_AUTO_FREQUENCY_OCTAVE) \
    X(PARAM_YM2149_ENV_MANUAL_FREQUENCY) \
    /* PARAM_YM2610_ */ \
    X(PARAM_YM2610_SAMPLE_FORMAT) \
    X(PARAM_YM2610_SAMPLE_DATA) \
    X(PARAM_YM2610_SAMPLE_SIZE) \
    X(PARAM_YM2610_SAMPLE_RATE) \
    X(PARAM_YM2610_SAMPLE_POS) \
    X(PARAM_YM2610_ROOT_FREQUENCY) \
    X(PARAM_YM2610_PAN) \
    X(PARAM_YM2610_REPEAT) \
    /* PARAM_NES_: the console and its expansion chips */ \
    X(PARAM_NES_SQUARE_DUTY) \
    X(PARAM_NES_SQUARE_PREVENT_POP) \
    X(PARAM_NES_NOISE_MODE) \
    X(PARAM_NES_DPCM_DAC) \
    X(PARAM_NES_DPCM_FREQ) \
    X(PARAM_NES_DPCM_LOOP) \
    X(PARAM_NES_DPCM_SAMPLE_SIZE) \
    X(PARAM_NES_DPCM_SAMPLE_DATA) \
    X(PARAM_NES_DPCM_SAMPLE_POS) \
    X(PARAM_NES_PCM_ROOT_FREQUENCY) \
    X(PARAM_NES_PCM_LOOP_START) \
    X(PARAM_NES_PCM_LOOP_END) \
    X(PARAM_NES_PCM_LOOP_MODE) \
    X(PARAM_NES_PCM_SAMPLE_SIZE) \
    X(PARAM_NES_PCM_SAMPLE_DATA) \
    X(PARAM_NES_PCM_SAMPLE_POS) \
    X(PARAM_NES_PCM_SAMPLE_RATE) \
    X(PARAM_NES_VRC6_SQUARE_DUTY) \
    X(PARAM_NES_FDS_WAVE_DATA) \
    X(PARAM_NES_FDS_WAVE_POS) \
    X(PARAM_NES_FDS_MOD_DEPTH) \
    X(PARAM_NES_FDS_MOD_SPEED) \
    X(PARAM_NES_FDS_LOW_PASS_FREQ) \
    X(PARAM_NES_FDS_AUTO_MOD_RATIO) \
    X(PARAM_NES_FDS_MOD_DATA) \
    X(PARAM_NES_N163_WAVE_SIZE) \
    X(PARAM_NES_N163_WAVE_DATA) \
    X(PARAM_NES_N163_WAVE_POS) \
    X(PARAM_NES_N163_NUM_CHANNELS) \
    /* PARAM_GB_: the handheld */ \
    X(PARAM_GB_PAN) \
    X(PARAM_GB_SQUARE_DUTY) \
    X(PARAM_GB_NOISE_WIDTH) \
    X(PARAM_GB_NOISE_OCTAVE) \
    X(PARAM_GB_WAVE_DATA) \
    X(PARAM_GB_WAVE_POS) \
    /* effects */ \
    X(PARAM_DREV_MIX) \
    X(PARAM_DREV_PREDELAY) \
    X(PARAM_DREV_PREFILTER) \
    X(PARAM_DREV_INPUT_DIFFUSION1) \
    X(PARAM_DREV_INPUT_DIFFUSION2) \
    X(PARAM_DREV_DECAY) \
    X(PARAM_DREV_DECAY_DIFFUSION) \
    X(PARAM_DREV_DAMPING) \
    X(PARAM_FREEVERB_MIX) \
    X(PARAM_FREEVERB_WET) \
    X(PARAM_FREEVERB_ROOM_SIZE) \
    X(PARAM_FREEVERB_DRY) \
    X(PARAM_FREEVERB_DAMP) \
    X(PARAM_FREEVERB_WIDTH) \
    X(PARAM_DEL_MIX) \
    X(PARAM_DEL_DELAY) \
    X(PARAM_DEL_DELAY_L) \
    X(PARAM_DEL_DELAY_R) \
    X(PARAM_DEL_DELAY_SMOOTH) \
    X(PARAM_DEL_DELAY_SMOOTH_L) \
    X(PARAM_DEL_DELAY_SMOOTH_R) \
    X(PARAM_DEL_FEEDBACK) \
    X(PARAM_DEL_MODE) \
    X(PARAM_DEL_FILTER_ON) \
    X(PARAM_DEL_FILTER_FREQ) \
    X(PARAM_DEL_FILTER_Q) \
    X(PARAM_CHO_RATE) \
    X(PARAM_CHO_DEPTH) \
    X(PARAM_CHO_MIX) \
    X(PARAM_CHO_FEEDBACK) \
    X(PARAM_FILTER_TYPE) \
    X(PARAM_FILTER_FREQ) \
    X(PARAM_FILTER_Q) \
    X(PARAM_FILTER_MIX) \
    X(PARAM_EQ_BASS) \
    X(PARAM_EQ_BASS_FREQ) \
    X(PARAM_EQ_BASS_Q) \
    X(PARAM_EQ_MID) \
    X(PARAM_EQ_MID_FREQ) \
    X(PARAM_EQ_MID_Q) \
    X(PARAM_EQ_TREBLE) \
    X(PARAM_EQ_TREBLE_FREQ) \
    X(PARAM_EQ_TREBLE_Q) \
    X(PARAM_EQ_MIX) \
    X(PARAM_PAN_PAN) \
    X(PARAM_PAN_MODE) \
    X(PARAM_VOL_VOLUME) \
    X(PARAM_BIT_SAMPLE_RATE) \
    X(PARAM_BIT_BIT_DEPTH) \
    X(PARAM_BIT_MIX)

namespace ostra {

// The library's identifier of a name: the 32-bit FNV-1 hash of its ASCII
// bytes (multiply, then exclusive-or), 0 for the empty name. It is the same
// number as the model's HashName of that name, without reaching up into the
// model from the lowest library.
constexpr uint32_t NativeIdentifierOf(std::string_view name)
{
    if (name.empty())
        return 0;
    uint32_t hash = 0x811C9DC5u;
    for (char c : name)
        hash = (hash * 0x01000193u) ^ static_cast<uint8_t>(c);
    return hash;
}

class OstraCore {
public:
    using AudioSystemHandle = OcAudioSystem*;
    using EffectChainHandle = OcEffectChain*;
    using EffectHandle = OcEffect*;
    using SynthHandle = OcSynth*;
    using GeneratorHandle = OcGenerator*;

#define OSTRA_CORE_DECLARE_IDENTIFIER(name) static constexpr uint32_t name = NativeIdentifierOf(#name);
    OSTRA_CORE_IDENTIFIERS(OSTRA_CORE_DECLARE_IDENTIFIER)
#undef OSTRA_CORE_DECLARE_IDENTIFIER

#define OSTRA_CORE_COUNT_IDENTIFIER(name) +1
    static constexpr int kIdentifierCount = 0 OSTRA_CORE_IDENTIFIERS(OSTRA_CORE_COUNT_IDENTIFIER);
#undef OSTRA_CORE_COUNT_IDENTIFIER

    struct IdentifierEntry {
        std::string_view name;
        uint32_t value;
    };
    // All identifiers with their names, in list order.
    static const std::array<IdentifierEntry, kIdentifierCount>& Identifiers();

    // Receives a mirror of the library's calls, for call logs that compare
    // two builds. The binding keeps the registered instance in
    // GlobalCallback but forwards nothing to it.
    class ICoreCallback {
    public:
        virtual ~ICoreCallback() = default;
        virtual void CreateAudioSystem(int32_t sampleRate) = 0;
        virtual void DeleteAudioSystem() = 0;
        virtual void RenderAudioSystem() = 0;
        virtual void CreateSynth() = 0;
        virtual void CreateEffectChain() = 0;
        virtual void CreateEffect(uint32_t type) = 0;
        virtual void ClearEffectChain() = 0;
        virtual void CreateGenerator(uint32_t type, int32_t voice) = 0;
        virtual void AllocSynthVoice(int32_t voice) = 0;
        virtual void FreeSynthVoice(int32_t voice) = 0;
        virtual void ClearSynthVoice(int32_t voice) = 0;
        virtual void SetSynthVoiceActive(int32_t voice, int32_t active) = 0;
        virtual void SetAudioSystemParameter(uint32_t id, float value) = 0;
        virtual void SetEffectChainParameter(uint32_t id, float value) = 0;
        virtual void SetEffectParameter(uint32_t id, float value) = 0;
        virtual void SetGeneratorParameter(uint32_t id, float value) = 0;
        virtual void SetGeneratorParameter(uint32_t id, const std::string& text) = 0;
        virtual void SetGeneratorParameter(uint32_t id, const void* data) = 0;
        virtual void SetRenderableParameter(uint32_t id, float value) = 0;
        virtual void SetSynthParameter(uint32_t id, float value) = 0;
        virtual void SetSynthVoiceParameter(int32_t voice, uint32_t id, float value) = 0;
    };
    static inline ICoreCallback* GlobalCallback = nullptr;

    static void Initialize();
    static void Shutdown();
    // Routes every playback call through the given table; none restores the
    // library's own. Set it only while no player renders.
    static void SetCallTable(const OstraCoreCalls* table);
    static const OstraCoreCalls& CallTable();
    static void DisableDenormalsForThread();

    static AudioSystemHandle CreateAudioSystem(int32_t sampleRate);
    static void DeleteAudioSystem(AudioSystemHandle system);
    static void SetAudioSystemParameter(AudioSystemHandle system, uint32_t id, float value);

    static EffectChainHandle GetMasterEffectChain(AudioSystemHandle system);
    static EffectChainHandle CreateEffectChain(AudioSystemHandle system, EffectChainHandle destination);
    static void ClearEffectChain(EffectChainHandle chain);
    static EffectHandle CreateEffect(EffectChainHandle chain, uint32_t type);

    static SynthHandle CreateSynth(AudioSystemHandle system, EffectChainHandle output);
    static int32_t AllocSynthVoice(SynthHandle synth);
    static void ClearSynthVoice(SynthHandle synth, int32_t voice);
    static void FreeSynthVoice(SynthHandle synth, int32_t voice);
    static void SetSynthVoiceActive(SynthHandle synth, int32_t voice, int32_t active);
    static void SetSynthVoiceKillVolume(SynthHandle synth, int32_t voice, float gain);
    static void SetSynthVoiceParameter(SynthHandle synth, int32_t voice, uint32_t id, float value);

    static GeneratorHandle CreateGenerator(SynthHandle synth, int32_t voice, uint32_t type);

    static void SetSynthParameter(SynthHandle synth, uint32_t id, float value);
    static void SetEffectChainParameter(EffectChainHandle chain, uint32_t id, float value);
    static void SetRenderableParameter(void* renderable, uint32_t id, float value);
    // These three bind the entries SetEffectParameterFloat,
    // SetGeneratorParameterFloat and SetGeneratorParameterString.
    static void SetEffectParameter(EffectHandle effect, uint32_t id, float value);
    static void SetGeneratorParameter(GeneratorHandle generator, uint32_t id, float value);
    // The text goes to the library as a single-byte string.
    static void SetGeneratorParameter(GeneratorHandle generator, uint32_t id, const std::string& text);
    // The data stays owned by the caller, who keeps it valid while the
    // generator may read it.
    static void SetGeneratorParameterPointer(GeneratorHandle generator, uint32_t id, const void* data);

    static int32_t GetRenderableParameter(void* renderable, uint32_t id, float* value);
    static int32_t GetGeneratorParameter(GeneratorHandle generator, uint32_t id, float* value);
    static int32_t IsGeneratorDonePlaying(GeneratorHandle generator);

    // 32 interleaved stereo frames (64 floats); nonzero when the frame clipped.
    static int32_t RenderAudioSystem(AudioSystemHandle system, float* output);

    static int32_t ValidateExpression(const std::string& expression, int32_t operatorPrecedence,
                                      int32_t hexLiterals);
    static void GetFilterFrequencyResponse(int32_t filterType, float frequency, float q, int32_t count,
                                           float* frequenciesOut, float* decibelsOut);
    static void GetEqualizerFrequencyResponse(float bassGain, float bassFrequency, float bassQ,
                                              float midGain, float midFrequency, float midQ,
                                              float trebleGain, float trebleFrequency, float trebleQ,
                                              int32_t count, float* frequenciesOut, float* decibelsOut);

    static void BeginEvent(const std::string& name);
    static void EndEvent();

    // UTF-8 to the library's single-byte text: characters beyond Latin-1
    // and malformed bytes become '?'.
    static std::string ToLibraryText(std::string_view utf8);

private:
    // The table every playback call goes through: the library's own unless
    // SetCallTable installed another.
    static const OstraCoreCalls* calls_;
};

// The entries a player calls for every voice on every update go through
// the table without a call of their own.
inline void OstraCore::SetSynthVoiceKillVolume(SynthHandle synth, int32_t voice, float gain)
{
    calls_->setSynthVoiceKillVolume(synth, voice, gain);
}
inline void OstraCore::SetGeneratorParameter(GeneratorHandle generator, uint32_t id, float value)
{
    calls_->setGeneratorParameterFloat(generator, id, value);
}
inline int32_t OstraCore::IsGeneratorDonePlaying(GeneratorHandle generator)
{
    return calls_->isGeneratorDonePlaying(generator);
}
inline int32_t OstraCore::RenderAudioSystem(AudioSystemHandle system, float* output)
{
    return calls_->renderAudioSystem(system, output);
}

// Marks a profiler scope. Nothing is recorded: both ends do nothing.
class ScopedPixEvent {
public:
    explicit ScopedPixEvent(std::string_view /*name*/) {}
    void Dispose() {}
};

} // namespace ostra
