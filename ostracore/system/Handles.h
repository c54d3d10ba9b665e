#pragma once
// Conversions between the interface's opaque handles and the objects behind
// them. Chains and synths travel as pointers to their Renderable base, so a
// "renderable" handle can be either.
#include "ostracore.h"
#include "system/AudioSystem.h"

namespace oc {

inline AudioSystem* FromHandle(OcAudioSystem* h) { return reinterpret_cast<AudioSystem*>(h); }
inline OcAudioSystem* ToHandle(AudioSystem* s) { return reinterpret_cast<OcAudioSystem*>(s); }

inline Renderable* RenderableFromHandle(void* h) { return static_cast<Renderable*>(h); }

// A synth handed in where a chain is expected (or the reverse) is treated as
// no object at all.
inline EffectChain* FromHandle(OcEffectChain* h)
{
    Renderable* r = RenderableFromHandle(h);
    return r && r->GetKind() == Renderable::Kind::EffectChain ? static_cast<EffectChain*>(r) : nullptr;
}
inline OcEffectChain* ToHandle(EffectChain* c)
{
    return static_cast<OcEffectChain*>(static_cast<void*>(static_cast<Renderable*>(c)));
}

inline Synth* FromHandle(OcSynth* h)
{
    Renderable* r = RenderableFromHandle(h);
    return r && r->GetKind() == Renderable::Kind::Synth ? static_cast<Synth*>(r) : nullptr;
}
inline OcSynth* ToHandle(Synth* s)
{
    return static_cast<OcSynth*>(static_cast<void*>(static_cast<Renderable*>(s)));
}

inline EffectSlot* FromHandle(OcEffect* h) { return reinterpret_cast<EffectSlot*>(h); }
inline OcEffect* ToHandle(EffectSlot* e) { return reinterpret_cast<OcEffect*>(e); }

inline GeneratorSlot* FromHandle(OcGenerator* h) { return reinterpret_cast<GeneratorSlot*>(h); }
inline OcGenerator* ToHandle(GeneratorSlot* g) { return reinterpret_cast<OcGenerator*>(g); }

} // namespace oc
