#include "system/TestSeams.h"

#include <mutex>

namespace oc::testing {

namespace {

struct Overrides {
    std::mutex mutex;
    GeneratorFactory generators;
    EffectFactory effects;
};

Overrides& TheOverrides()
{
    static Overrides overrides;
    return overrides;
}

} // namespace

void RegisterGeneratorFactoryOverride(GeneratorFactory factory)
{
    std::lock_guard lock(TheOverrides().mutex);
    TheOverrides().generators = std::move(factory);
}

void RegisterEffectFactoryOverride(EffectFactory factory)
{
    std::lock_guard lock(TheOverrides().mutex);
    TheOverrides().effects = std::move(factory);
}

std::unique_ptr<GeneratorUnit> CreateGeneratorWithOverride(uint32_t type, float sampleRate)
{
    {
        std::lock_guard lock(TheOverrides().mutex);
        if (TheOverrides().generators)
            if (auto unit = TheOverrides().generators(type, sampleRate))
                return unit;
    }
    return CreateGeneratorUnit(type, sampleRate);
}

std::unique_ptr<EffectUnit> CreateEffectWithOverride(uint32_t type, float sampleRate)
{
    {
        std::lock_guard lock(TheOverrides().mutex);
        if (TheOverrides().effects)
            if (auto unit = TheOverrides().effects(type, sampleRate))
                return unit;
    }
    return CreateEffectUnit(type, sampleRate);
}

} // namespace oc::testing
