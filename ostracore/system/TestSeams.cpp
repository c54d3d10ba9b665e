/*
 * Packs two factory functions into one owned overrides object and hands it to the audio system
 * under its mutex.
 */
#include "system/TestSeams.h"

#include <mutex>

#include "system/Handles.h"

namespace oc::testing {

void SetFactoryOverrides(OcAudioSystem* system, GeneratorFactory generators, EffectFactory effects)
{
    AudioSystem* s = FromHandle(system);
    if (!s)
        return;
    // One non-empty function is enough to build the object; the other member is then empty.
    std::unique_ptr<FactoryOverrides> overrides;
    if (generators || effects)
        overrides = std::make_unique<FactoryOverrides>(FactoryOverrides{std::move(generators), std::move(effects)});
    std::lock_guard lock(s->Mutex());
    s->SetOverrides(std::move(overrides));
}

} // namespace oc::testing
