/*
 * Installs a table of forwarding functions in the engine binding for the recorder's lifetime. A
 * call made through the binding enters the matching lambda, which appends a CoreCall and then
 * calls the native function with the same arguments. The lambdas capture nothing, so they find the
 * recorder through the static instance_, and a mutex guards the log, which may be filled from
 * another thread than the one reading it.
 */
#pragma once
// A recording double of the sound engine library: while one exists, every
// playback call the program makes is logged (operation, identifier, value)
// and then passed on to the real library, so what is logged also really
// plays. Tests may add their own marks to the log and hook the render.
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "ostracore/binding/OstraCore.h"

namespace ostra::test {

// What id and value hold depends on the operation. SetSynthVoiceActive puts the voice in id and
// the flag in value, CreateGenerator puts the type in id and the voice in value, and
// SetSynthVoiceParameter logs parameter and value but not the voice.
struct CoreCall {
    std::string op;
    uint32_t id = 0;
    float value = 0.0f;
    // Serves to tell objects apart by address. For CreateEffectChain and CreateSynth it is the
    // chain passed as second argument, not the audio system. The object may have been deleted by
    // the time a test reads the log.
    const void* target = nullptr;
    // The data handed over by SetGeneratorParameterPointer.
    const void* data = nullptr;
};

class RecordingCore {
public:
    // The instance is set before the table goes in, so the first call that arrives through the
    // table already finds a recorder.
    RecordingCore()
    {
        OstraCore::Initialize();
        instance_ = this;
        OstraCore::SetCallTable(&Table());
    }
    // The reverse of the constructor: the table is withdrawn first, then the instance it relies
    // on.
    ~RecordingCore()
    {
        OstraCore::SetCallTable(nullptr);
        instance_ = nullptr;
    }
    RecordingCore(const RecordingCore&) = delete;
    RecordingCore& operator=(const RecordingCore&) = delete;

    // A mark takes its place among the engine calls in order of arrival, with zero id and value
    // and no target, so a test can split the log into phases.
    void Mark(const std::string& op) { Log(op, 0, 0.0f, nullptr); }
    // Returns a copy made under the lock, so the result stays unchanged while further calls are
    // logged.
    std::vector<CoreCall> Calls()
    {
        std::lock_guard lock(mutex_);
        return calls_;
    }
    void Clear()
    {
        std::lock_guard lock(mutex_);
        calls_.clear();
    }
    // Runs inside every render, before the real library renders.
    std::function<void()> onRender;

private:
    static void Log(const std::string& op, uint32_t id, float value, const void* target, const void* data = nullptr)
    {
        // Without a recorder nothing is logged, yet the lambda still forwards its call to the
        // engine.
        if (!instance_)
            return;
        // Held only for the append and released before the native call, so engine work never runs
        // under this lock.
        std::lock_guard lock(instance_->mutex_);
        instance_->calls_.push_back({op, id, value, target, data});
    }
    // Forwarding has to use the native functions directly; going through the installed table would
    // enter the same lambda again.
    static const OstraCoreCalls& Native() { return NativeOstraCoreCalls(); }

    static const OstraCoreCalls& Table()
    {
        // The entries are matched to the fields of OstraCoreCalls by position. ClearSynthVoice and
        // FreeSynthVoice have the same signature, so swapping them would still compile but send
        // calls to the wrong function. Logging comes before forwarding, so the log holds the
        // requests and not their results.
        static const OstraCoreCalls table{
            [](int32_t rate) { Log("CreateAudioSystem", 0, float(rate), nullptr); return Native().createAudioSystem(rate); },
            [](OcAudioSystem* s) { Log("DeleteAudioSystem", 0, 0, s); Native().deleteAudioSystem(s); },
            [](OcAudioSystem* s, uint32_t id, float v) { Log("SetAudioSystemParameter", id, v, s); Native().setAudioSystemParameter(s, id, v); },
            [](OcAudioSystem* s) { Log("GetMasterEffectChain", 0, 0, s); return Native().getMasterEffectChain(s); },
            [](OcAudioSystem* s, OcEffectChain* d) { Log("CreateEffectChain", 0, 0, d); return Native().createEffectChain(s, d); },
            [](OcEffectChain* c) { Log("ClearEffectChain", 0, 0, c); Native().clearEffectChain(c); },
            [](OcEffectChain* c, uint32_t t) { Log("CreateEffect", t, 0, c); return Native().createEffect(c, t); },
            [](OcAudioSystem* s, OcEffectChain* o) { Log("CreateSynth", 0, 0, o); return Native().createSynth(s, o); },
            [](OcSynth* s) { Log("AllocSynthVoice", 0, 0, s); return Native().allocSynthVoice(s); },
            [](OcSynth* s, int32_t v) { Log("ClearSynthVoice", 0, float(v), s); Native().clearSynthVoice(s, v); },
            [](OcSynth* s, int32_t v) { Log("FreeSynthVoice", 0, float(v), s); Native().freeSynthVoice(s, v); },
            [](OcSynth* s, int32_t v, int32_t a) { Log("SetSynthVoiceActive", uint32_t(v), float(a), s); Native().setSynthVoiceActive(s, v, a); },
            [](OcSynth* s, int32_t v, float g) { Log("SetSynthVoiceKillVolume", uint32_t(v), g, s); Native().setSynthVoiceKillVolume(s, v, g); },
            [](OcSynth* s, int32_t v, uint32_t id, float x) { Log("SetSynthVoiceParameter", id, x, s); Native().setSynthVoiceParameter(s, v, id, x); },
            [](OcSynth* s, int32_t v, uint32_t t) { Log("CreateGenerator", t, float(v), s); return Native().createGenerator(s, v, t); },
            [](OcSynth* s, uint32_t id, float v) { Log("SetSynthParameter", id, v, s); Native().setSynthParameter(s, id, v); },
            [](OcEffectChain* c, uint32_t id, float v) { Log("SetEffectChainParameter", id, v, c); Native().setEffectChainParameter(c, id, v); },
            [](void* r, uint32_t id, float v) { Log("SetRenderableParameter", id, v, r); Native().setRenderableParameter(r, id, v); },
            [](OcEffect* e, uint32_t id, float v) { Log("SetEffectParameter", id, v, e); Native().setEffectParameterFloat(e, id, v); },
            [](OcGenerator* g, uint32_t id, float v) { Log("SetGeneratorParameter", id, v, g); Native().setGeneratorParameterFloat(g, id, v); },
            [](OcGenerator* g, uint32_t id, const char* t) { Log("SetGeneratorParameterString", id, 0, g); Native().setGeneratorParameterString(g, id, t); },
            [](OcGenerator* g, uint32_t id, const void* d) { Log("SetGeneratorParameterPointer", id, 0, g, d); Native().setGeneratorParameterPointer(g, id, d); },
            [](void* r, uint32_t id, float* v) { Log("GetRenderableParameter", id, 0, r); return Native().getRenderableParameter(r, id, v); },
            [](OcGenerator* g, uint32_t id, float* v) { Log("GetGeneratorParameter", id, 0, g); return Native().getGeneratorParameter(g, id, v); },
            [](OcGenerator* g) { Log("IsGeneratorDonePlaying", 0, 0, g); return Native().isGeneratorDonePlaying(g); },
            [](OcAudioSystem* s, float* out) {
                // The entry is logged first, so whatever the hook logs follows it. The hook runs
                // on the rendering thread without the mutex held, which lets it call Mark() or
                // Calls() without a deadlock. The mutex does not cover onRender itself, so assign
                // it while nothing is rendering.
                Log("RenderAudioSystem", 0, 0, s);
                if (instance_ && instance_->onRender)
                    instance_->onRender();
                return Native().renderAudioSystem(s, out);
            },
        };
        return table;
    }

    // There is room for one recorder at a time: a second would take over this pointer, and its
    // destructor would clear it for both.
    static inline RecordingCore* instance_ = nullptr;
    std::mutex mutex_;
    std::vector<CoreCall> calls_;
};

} // namespace ostra::test
