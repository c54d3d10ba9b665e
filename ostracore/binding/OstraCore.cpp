/*
 * Forwards the program's calls to the sound engine library. Playback wrappers read the shared
 * pointer calls_ and call through that table, so SetCallTable redirects them without touching
 * callers, while start-up, shutdown, the denormals switch, expression validation, frequency
 * responses and profiler events call the library directly and ignore an installed table. Handles
 * and numbers pass through as they are. Text is converted first: one decoder reads the UTF-8, and
 * its result becomes single-byte text for generator parameters and expressions, or UTF-16 for
 * event names.
 */
#include "ostracore/binding/OstraCore.h"

namespace ostra {

namespace {

// Decodes one UTF-8 sequence at text[i]; returns the code point, or -1 for
// a malformed sequence, and advances i past what it consumed.
int32_t DecodeUtf8(std::string_view text, size_t& i)
{
    // The caller must ensure i < text.size(). The lead byte is consumed even when it is rejected,
    // so loops over the text always move forward.
    const auto lead = static_cast<unsigned char>(text[i++]);
    if (lead < 0x80)
        return lead;
    // Counts the continuation bytes. 0x80 to 0xBF cannot start a sequence, and 0xC0 and 0xC1 could
    // only start overlong forms, so they give -1. Leads from 0xF8 up come out as 2 here and are
    // rejected by the next test.
    int extra = lead >= 0xF0 && lead < 0xF8 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC2 && lead < 0xE0 ? 1 : -1;
    if (extra < 0 || lead >= 0xF8)
        return -1;
    // Keeps the payload bits of the lead: 5, 4 or 3 of them for 1, 2 or 3 continuation bytes. E2
    // 82 AC starts as 0x2, becomes 0x82, then 0x20AC.
    int32_t code = lead & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        // A byte that does not continue the sequence is left unconsumed, so the next call reads it
        // as a lead and a valid character after a truncated one survives.
        if (i >= text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
            return -1;
        code = (code << 6) | (static_cast<unsigned char>(text[i++]) & 0x3F);
    }
    return code;
}

std::u16string ToUtf16(std::string_view utf8)
{
    std::u16string out;
    size_t i = 0;
    while (i < utf8.size()) {
        int32_t code = DecodeUtf8(utf8, i);
        // Malformed input and values past the Unicode range, which a four-byte form can reach,
        // become the replacement character U+FFFD.
        if (code < 0 || code > 0x10FFFF)
            code = 0xFFFD;
        // Code points beyond 16 bits need a surrogate pair. U+1F600 leaves 0xF600, whose upper
        // bits 0x3D give 0xD83D and lower ten bits 0x200 give 0xDE00.
        if (code >= 0x10000) {
            code -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(code));
        }
    }
    return out;
}

// Filled by position, so the order must match the fields of OstraCoreCalls. Swapping two entries
// of the same signature, such as ocClearSynthVoice and ocFreeSynthVoice, would still compile.
const OstraCoreCalls kNativeCalls{
    ocCreateAudioSystem,          ocDeleteAudioSystem,          ocSetAudioSystemParameter,
    ocGetMasterEffectChain,       ocCreateEffectChain,          ocClearEffectChain,
    ocCreateEffect,               ocCreateSynth,                ocAllocSynthVoice,
    ocClearSynthVoice,            ocFreeSynthVoice,             ocSetSynthVoiceActive,
    ocSetSynthVoiceKillVolume,    ocSetSynthVoiceParameter,     ocCreateGenerator,
    ocSetSynthParameter,          ocSetEffectChainParameter,    ocSetRenderableParameter,
    ocSetEffectParameterFloat,    ocSetGeneratorParameterFloat, ocSetGeneratorParameterString,
    ocSetGeneratorParameterPointer, ocGetRenderableParameter,   ocGetGeneratorParameter,
    ocIsGeneratorDonePlaying,     ocRenderAudioSystem,
};

} // namespace

// Never null, because SetCallTable replaces null with the native table; the wrappers therefore
// call through it unchecked.
const OstraCoreCalls* OstraCore::calls_ = &kNativeCalls;

const OstraCoreCalls& NativeOstraCoreCalls()
{
    return kNativeCalls;
}

// Only the pointer is kept, so the table must outlive its use, and each entry that gets called
// must be filled in. The write is not synchronized with threads that are making calls.
void OstraCore::SetCallTable(const OstraCoreCalls* table)
{
    calls_ = table ? table : &kNativeCalls;
}

const OstraCoreCalls& OstraCore::CallTable()
{
    return *calls_;
}

const std::array<OstraCore::IdentifierEntry, OstraCore::kIdentifierCount>& OstraCore::Identifiers()
{
// Expands each listed name to its text and its constant, so this table follows the identifier list
// without separate upkeep.
#define OSTRA_CORE_ENTRY(name) IdentifierEntry{#name, OstraCore::name},
    static const std::array<IdentifierEntry, kIdentifierCount> entries{{OSTRA_CORE_IDENTIFIERS(OSTRA_CORE_ENTRY)}};
#undef OSTRA_CORE_ENTRY
    return entries;
}

std::string OstraCore::ToLibraryText(std::string_view utf8)
{
    std::string out;
    // Each decoded sequence yields exactly one byte, so the output never outgrows the input.
    out.reserve(utf8.size());
    size_t i = 0;
    while (i < utf8.size()) {
        const int32_t code = DecodeUtf8(utf8, i);
        // Code point 0 also becomes '?', since a zero byte would end the C string early for the
        // library. C3 A9 (U+00E9) becomes the single byte E9, and U+20AC becomes '?'.
        out.push_back(code >= 1 && code <= 0xFF ? static_cast<char>(code) : '?');
    }
    return out;
}

void OstraCore::Initialize() { ocInitialize(); }
void OstraCore::Shutdown() { ocShutdown(); }
void OstraCore::DisableDenormalsForThread() { ocDisableDenormalsForThread(); }

OstraCore::AudioSystemHandle OstraCore::CreateAudioSystem(int32_t sampleRate)
{
    return calls_->createAudioSystem(sampleRate);
}
void OstraCore::DeleteAudioSystem(AudioSystemHandle system) { calls_->deleteAudioSystem(system); }
void OstraCore::SetAudioSystemParameter(AudioSystemHandle system, uint32_t id, float value)
{
    calls_->setAudioSystemParameter(system, id, value);
}

OstraCore::EffectChainHandle OstraCore::GetMasterEffectChain(AudioSystemHandle system)
{
    return calls_->getMasterEffectChain(system);
}
OstraCore::EffectChainHandle OstraCore::CreateEffectChain(AudioSystemHandle system, EffectChainHandle destination)
{
    return calls_->createEffectChain(system, destination);
}
void OstraCore::ClearEffectChain(EffectChainHandle chain) { calls_->clearEffectChain(chain); }
OstraCore::EffectHandle OstraCore::CreateEffect(EffectChainHandle chain, uint32_t type)
{
    return calls_->createEffect(chain, type);
}

OstraCore::SynthHandle OstraCore::CreateSynth(AudioSystemHandle system, EffectChainHandle output)
{
    return calls_->createSynth(system, output);
}
int32_t OstraCore::AllocSynthVoice(SynthHandle synth) { return calls_->allocSynthVoice(synth); }
void OstraCore::ClearSynthVoice(SynthHandle synth, int32_t voice) { calls_->clearSynthVoice(synth, voice); }
void OstraCore::FreeSynthVoice(SynthHandle synth, int32_t voice) { calls_->freeSynthVoice(synth, voice); }
void OstraCore::SetSynthVoiceActive(SynthHandle synth, int32_t voice, int32_t active)
{
    calls_->setSynthVoiceActive(synth, voice, active);
}
void OstraCore::SetSynthVoiceParameter(SynthHandle synth, int32_t voice, uint32_t id, float value)
{
    calls_->setSynthVoiceParameter(synth, voice, id, value);
}

OstraCore::GeneratorHandle OstraCore::CreateGenerator(SynthHandle synth, int32_t voice, uint32_t type)
{
    return calls_->createGenerator(synth, voice, type);
}

void OstraCore::SetSynthParameter(SynthHandle synth, uint32_t id, float value)
{
    calls_->setSynthParameter(synth, id, value);
}
void OstraCore::SetEffectChainParameter(EffectChainHandle chain, uint32_t id, float value)
{
    calls_->setEffectChainParameter(chain, id, value);
}
void OstraCore::SetRenderableParameter(void* renderable, uint32_t id, float value)
{
    calls_->setRenderableParameter(renderable, id, value);
}
void OstraCore::SetEffectParameter(EffectHandle effect, uint32_t id, float value)
{
    calls_->setEffectParameterFloat(effect, id, value);
}
void OstraCore::SetGeneratorParameter(GeneratorHandle generator, uint32_t id, const std::string& text)
{
    // The named local keeps the converted bytes alive for the call; the pointer passed on is
    // invalid once this method returns.
    const std::string converted = ToLibraryText(text);
    calls_->setGeneratorParameterString(generator, id, converted.c_str());
}
void OstraCore::SetGeneratorParameterPointer(GeneratorHandle generator, uint32_t id, const void* data)
{
    calls_->setGeneratorParameterPointer(generator, id, data);
}

int32_t OstraCore::GetRenderableParameter(void* renderable, uint32_t id, float* value)
{
    return calls_->getRenderableParameter(renderable, id, value);
}
int32_t OstraCore::GetGeneratorParameter(GeneratorHandle generator, uint32_t id, float* value)
{
    return calls_->getGeneratorParameter(generator, id, value);
}

int32_t OstraCore::ValidateExpression(const std::string& expression, int32_t operatorPrecedence,
                                      int32_t hexLiterals)
{
    // Uses the same conversion as the string generator parameter, so the text checked here has the
    // same bytes as the text a generator would receive.
    const std::string converted = ToLibraryText(expression);
    return ocValidateExpression(converted.c_str(), operatorPrecedence, hexLiterals);
}

void OstraCore::GetFilterFrequencyResponse(int32_t filterType, float frequency, float q, int32_t count,
                                           float* frequenciesOut, float* decibelsOut)
{
    ocGetFilterFrequencyResponse(filterType, frequency, q, count, frequenciesOut, decibelsOut);
}

void OstraCore::GetEqualizerFrequencyResponse(float bassGain, float bassFrequency, float bassQ, float midGain,
                                              float midFrequency, float midQ, float trebleGain,
                                              float trebleFrequency, float trebleQ, int32_t count,
                                              float* frequenciesOut, float* decibelsOut)
{
    ocGetEqualizerFrequencyResponse(bassGain, bassFrequency, bassQ, midGain, midFrequency, midQ, trebleGain,
                                    trebleFrequency, trebleQ, count, frequenciesOut, decibelsOut);
}

void OstraCore::BeginEvent(const std::string& name)
{
    // The cast below relies on char16_t and uint16_t having the same width. The buffer lives only
    // until this method returns.
    const std::u16string wide = ToUtf16(name);
    ocBeginEvent(reinterpret_cast<const uint16_t*>(wide.c_str()));
}
void OstraCore::EndEvent() { ocEndEvent(); }

} // namespace ostra
