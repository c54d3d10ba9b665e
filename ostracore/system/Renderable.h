#pragma once
// What effect chains and synths have in common: they belong to one audio
// system and end in a mix stage. The interface's "renderable" handle points
// at this base, so one setter can tell the two apart.
#include "system/MixStage.h"
#include "system/RenderBlock.h"

namespace oc {

class AudioSystem;

class Renderable {
public:
    enum class Kind { EffectChain, Synth };

    Renderable(Kind kind, AudioSystem& system, float sampleRate)
        : kind_(kind), system_(&system), mix_(sampleRate, kBlockFrames)
    {
    }
    Renderable(const Renderable&) = delete;
    Renderable& operator=(const Renderable&) = delete;

    Kind GetKind() const { return kind_; }
    AudioSystem& System() const { return *system_; }
    MixStage& Mix() { return mix_; }
    const MixStage& Mix() const { return mix_; }

protected:
    ~Renderable() = default;

private:
    Kind kind_;
    AudioSystem* system_;
    MixStage mix_;
};

} // namespace oc
