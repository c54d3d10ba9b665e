// The C entry points: each finds its object, takes the owning system's lock
// where the calling thread needs it (SystemLock.h) and forwards. Null handles
// and unknown identifiers are ignored, and no exception leaves this file.
#include "ostracore.h"

#include <mutex>
#include <new>

#include "effects/FrequencyResponse.h"
#include "expression/ExpressionValidation.h"
#include "system/Denormals.h"
#include "system/Handles.h"
#include "system/Ids.h"
#include "system/SystemLock.h"

using namespace oc;

namespace {

using Lock = std::lock_guard<std::mutex>;

// Runs the body and returns its result, or the fallback if anything was thrown. Callers build
// their SystemLock inside the body, so unwinding releases it before the fallback is returned, and
// a throw from the locking itself is caught too.
template <typename F>
auto Guarded(F&& body, decltype(body()) fallback) noexcept -> decltype(body())
{
    try {
        return body();
    } catch (...) {
        return fallback;
    }
}

// Chosen when no fallback is passed: a body without a result simply ends at the throw, and
// whatever it changed before that stays changed.
template <typename F>
void Guarded(F&& body) noexcept
{
    try {
        body();
    } catch (...) {
    }
}

// Shared by the synth, chain and renderable setters, since both kinds of object carry a mix stage
// behind the Renderable base. The result tells whether the mix stage took the parameter; the three
// entry points drop it, which is how unknown identifiers end up ignored.
bool SetMixParameter(Renderable* r, uint32_t id, float value)
{
    if (!r)
        return false;
    SystemLock lock(r->System());
    return r->Mix().Set(id, value);
}

} // namespace

extern "C" {

// Empty because set-up happens per system: the AudioSystem constructor prepares the step kernel.
void ocInitialize(void) {}
void ocShutdown(void) {}
void ocDisableDenormalsForThread(void) { DisableDenormalsForCurrentThread(); }

OcAudioSystem* ocCreateAudioSystem(int32_t sampleRate)
{
    if (sampleRate <= 0)
        return nullptr;
    // If the constructor throws, the new expression frees the memory and the caller receives null.
    return Guarded([&] { return ToHandle(new AudioSystem(static_cast<float>(sampleRate))); },
                   static_cast<OcAudioSystem*>(nullptr));
}

void ocDeleteAudioSystem(OcAudioSystem* system)
{
    // No lock is taken: the mutex is a member of the system, so a guard would unlock it after its
    // destruction. The caller therefore has to end all other calls first.
    delete FromHandle(system);
}

void ocSetAudioSystemParameter(OcAudioSystem* system, uint32_t id, float value)
{
    AudioSystem* s = FromHandle(system);
    if (!s)
        return;
    SystemLock lock(*s);
    s->SetParameter(id, value);
}

OcEffectChain* ocGetMasterEffectChain(OcAudioSystem* system)
{
    AudioSystem* s = FromHandle(system);
    if (!s)
        return nullptr;
    SystemLock lock(*s);
    // The master chain is created in the system's constructor and kept at the front of its list,
    // so this handle exists from the start and lasts as long as the system.
    return ToHandle(&s->Master());
}

OcEffectChain* ocCreateEffectChain(OcAudioSystem* system, OcEffectChain* destination)
{
    AudioSystem* s = FromHandle(system);
    if (!s)
        return nullptr;
    return Guarded(
        [&] {
            // Creation appends to the vector that a render walks, and the append may move its
            // storage, so the lock has to cover it. A null destination passes through and
            // CreateChain replaces it with the master.
            SystemLock lock(*s);
            return ToHandle(&s->CreateChain(FromHandle(destination)));
        },
        static_cast<OcEffectChain*>(nullptr));
}

void ocClearEffectChain(OcEffectChain* chain)
{
    EffectChain* c = FromHandle(chain);
    if (!c)
        return;
    SystemLock lock(c->System());
    c->Clear();
}

OcEffect* ocCreateEffect(OcEffectChain* chain, uint32_t type)
{
    EffectChain* c = FromHandle(chain);
    if (!c)
        return nullptr;
    return Guarded(
        [&] {
            SystemLock lock(c->System());
            return ToHandle(c->CreateEffect(type));
        },
        static_cast<OcEffect*>(nullptr));
}

OcSynth* ocCreateSynth(OcAudioSystem* system, OcEffectChain* output)
{
    AudioSystem* s = FromHandle(system);
    if (!s)
        return nullptr;
    return Guarded(
        [&] {
            SystemLock lock(*s);
            return ToHandle(&s->CreateSynth(FromHandle(output)));
        },
        static_cast<OcSynth*>(nullptr));
}

int32_t ocAllocSynthVoice(OcSynth* synth)
{
    Synth* s = FromHandle(synth);
    // Without a synth the answer is -1, not 0, so that it cannot be taken for a voice index.
    if (!s)
        return -1;
    SystemLock lock(s->System());
    return s->AllocVoice();
}

void ocClearSynthVoice(OcSynth* synth, int32_t voice)
{
    Synth* s = FromHandle(synth);
    if (!s)
        return;
    SystemLock lock(s->System());
    // The index is looked up under the lock on each call, and one that names no voice leaves the
    // synth unchanged.
    if (Voice* v = s->FindVoice(voice))
        v->ClearGenerators();
}

void ocFreeSynthVoice(OcSynth* synth, int32_t voice)
{
    Synth* s = FromHandle(synth);
    if (!s)
        return;
    SystemLock lock(s->System());
    s->FreeVoice(voice);
}

void ocSetSynthVoiceActive(OcSynth* synth, int32_t voice, int32_t active)
{
    Synth* s = FromHandle(synth);
    if (!s)
        return;
    SystemLock lock(s->System());
    if (Voice* v = s->FindVoice(voice))
        v->SetActive(active != 0);
}

void ocSetSynthVoiceKillVolume(OcSynth* synth, int32_t voice, float gain)
{
    Synth* s = FromHandle(synth);
    if (!s)
        return;
    SystemLock lock(s->System());
    if (Voice* v = s->FindVoice(voice))
        v->SetKillVolume(gain);
}

// Trigger and release are events: the identifier alone fires them and the value is ignored, so
// sending 0 triggers just as 1 does. Other identifiers do nothing.
void ocSetSynthVoiceParameter(OcSynth* synth, int32_t voice, uint32_t id, float /*value*/)
{
    Synth* s = FromHandle(synth);
    if (!s)
        return;
    SystemLock lock(s->System());
    Voice* v = s->FindVoice(voice);
    if (!v)
        return;
    if (id == id::PARAM_VOICE_TRIGGER)
        v->Trigger();
    else if (id == id::PARAM_VOICE_RELEASE)
        v->Release();
}

OcGenerator* ocCreateGenerator(OcSynth* synth, int32_t voice, uint32_t type)
{
    Synth* s = FromHandle(synth);
    if (!s)
        return nullptr;
    return Guarded(
        [&]() -> OcGenerator* {
            // The lock is taken before the lookup so that another thread's ocFreeSynthVoice cannot
            // remove the voice between finding it and adding the generator.
            SystemLock lock(s->System());
            Voice* v = s->FindVoice(voice);
            if (!v)
                return nullptr;
            return ToHandle(v->CreateGenerator(type));
        },
        static_cast<OcGenerator*>(nullptr));
}

void ocSetSynthParameter(OcSynth* synth, uint32_t id, float value)
{
    SetMixParameter(FromHandle(synth), id, value);
}

void ocSetEffectChainParameter(OcEffectChain* chain, uint32_t id, float value)
{
    SetMixParameter(FromHandle(chain), id, value);
}

// The handle is untyped, so RenderableFromHandle has to recover the common base, where the typed
// setters start from a known class.
void ocSetRenderableParameter(void* renderable, uint32_t id, float value)
{
    SetMixParameter(RenderableFromHandle(renderable), id, value);
}

void ocSetEffectParameterFloat(OcEffect* effect, uint32_t id, float value)
{
    EffectSlot* e = FromHandle(effect);
    if (!e)
        return;
    // The lambda captures nothing; the slot, identifier and value travel as arguments of
    // CallLocked. The slot carries a pointer to its system, which is how the mutex is found from
    // an effect handle alone.
    CallLocked(
        *e->system, [](EffectSlot* slot, uint32_t param, float v) { slot->unit->SetParameter(param, v); }, e, id,
        value);
}

void ocSetGeneratorParameterFloat(OcGenerator* generator, uint32_t id, float value)
{
    GeneratorSlot* g = FromHandle(generator);
    if (!g)
        return;
    CallLocked(
        *g->system, [](GeneratorSlot* slot, uint32_t param, float v) { slot->unit->SetFloat(param, v); }, g, id,
        value);
}

void ocSetGeneratorParameterString(OcGenerator* generator, uint32_t id, const char* text)
{
    GeneratorSlot* g = FromHandle(generator);
    if (!g)
        return;
    // Storing text can allocate, so this setter is guarded.
    Guarded([&] {
        SystemLock lock(*g->system);
        // Generators receive an empty string in place of null and need no null check of their own.
        g->unit->SetString(id, text ? text : "");
    });
}

void ocSetGeneratorParameterPointer(OcGenerator* generator, uint32_t id, const void* data)
{
    GeneratorSlot* g = FromHandle(generator);
    if (!g)
        return;
    // Waves, curves and tables are copied during this call, which may allocate. Sample data is
    // only pointed to, so it must outlive the generator's use of it.
    Guarded([&] {
        SystemLock lock(*g->system);
        g->unit->SetPointer(id, data);
    });
}

int32_t ocGetRenderableParameter(void* renderable, uint32_t id, float* value)
{
    Renderable* r = RenderableFromHandle(renderable);
    if (!r || !value)
        return 0;
    // Meters are read after the program's player lock is released, when
    // another thread may be calling: always under the mutex.
    Lock lock(r->System().Mutex());
    // The caller's variable is meaningful only when 1 is returned.
    return r->Mix().Get(id, *value) ? 1 : 0;
}

int32_t ocGetGeneratorParameter(OcGenerator* generator, uint32_t id, float* value)
{
    GeneratorSlot* g = FromHandle(generator);
    if (!g || !value)
        return 0;
    // Unlike the renderable getter, this takes the mutex only where the calling thread needs it,
    // so a read from the render thread relies on the caller keeping other threads out.
    SystemLock lock(*g->system);
    return g->unit->Get(id, *value) ? 1 : 0;
}

int32_t ocIsGeneratorDonePlaying(OcGenerator* generator)
{
    GeneratorSlot* g = FromHandle(generator);
    // A null generator reports 0, so a caller that polls for the end of a sound never sees one
    // here.
    if (!g)
        return 0;
    return CallLocked(*g->system, [](GeneratorSlot* slot) -> int32_t {
        // The trigger waiting for the next render restarts the sound: until
        // it has, the sound is not over.
        if (slot->voice->HasPendingTrigger())
            return 0;
        return slot->unit->IsDone() ? 1 : 0;
    }, g);
}

int32_t ocRenderAudioSystem(OcAudioSystem* system, float* output)
{
    AudioSystem* s = FromHandle(system);
    if (!s || !output)
        return 0;
    // The mutex is taken outright, even on the thread that rendered last: calls from other threads
    // hold it while they change the system, and the render has to wait for them.
    Lock lock(s->Mutex());
    // Marked under the mutex and before rendering. From here on this thread's own calls go without
    // the mutex, and a thread that rendered earlier goes back to taking it.
    s->MarkRenderThread();
    return s->Render(output) ? 1 : 0;
}

int32_t ocValidateExpression(const char* expression, int32_t operatorPrecedence, int32_t hexLiterals)
{
    // Null text and a validation that throws both give 0. No lock is needed, as no system is
    // involved.
    if (!expression)
        return 0;
    return Guarded([&] { return ValidateExpressionText(expression, operatorPrecedence, hexLiterals); },
                   int32_t{0});
}

void ocGetFilterFrequencyResponse(int32_t filterType, float frequency, float q, int32_t count,
                                  float* frequenciesOut, float* decibelsOut)
{
    // With a count of zero or less, or either array null, nothing is written. Otherwise both
    // arrays need room for count values.
    if (count <= 0 || !frequenciesOut || !decibelsOut)
        return;
    Guarded([&] { FilterFrequencyResponse(filterType, frequency, q, count, frequenciesOut, decibelsOut); });
}

void ocGetEqualizerFrequencyResponse(float bassGain, float bassFrequency, float bassQ, float midGain,
                                     float midFrequency, float midQ, float trebleGain, float trebleFrequency,
                                     float trebleQ, int32_t count, float* frequenciesOut, float* decibelsOut)
{
    // The same conditions as for the single filter; the curve is computed from the arguments
    // alone, without touching a system's state or lock.
    if (count <= 0 || !frequenciesOut || !decibelsOut)
        return;
    Guarded([&] {
        EqualizerFrequencyResponse(bassGain, bassFrequency, bassQ, midGain, midFrequency, midQ, trebleGain,
                                   trebleFrequency, trebleQ, count, frequenciesOut, decibelsOut);
    });
}

void ocBeginEvent(const uint16_t* /*name*/) {}
void ocEndEvent(void) {}

} // extern "C"
