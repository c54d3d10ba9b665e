/*
 * Ties the Sunsoft 5B to the shared YM2149 voice by supplying its own type name, native type and
 * blip buffer settings.
 */
#include "generators/famicom/NesSunsoft5BGenerator.h"

#include "ostracore/binding/OstraCore.h"
#include "model/instruments/GeneratorType.h"

namespace ostra {

NesSunsoft5BGenerator::NesSunsoft5BGenerator()
{
    // Called here because a virtual call made during the base constructor could not reach this
    // class's override.
    blipSettings_ = CreateBlipBufferSettings();
}

NesSunsoft5BGenerator::NesSunsoft5BGenerator(ostra::Instrument* instrument, int32_t id)
    : YM2149GeneratorBase(instrument, id)
{
    blipSettings_ = CreateBlipBufferSettings();
}

HashName NesSunsoft5BGenerator::TypeName() const
{
    return GeneratorType::NesSunsoft5B;
}

int32_t NesSunsoft5BGenerator::NativeType() const
{
    return int32_t(OstraCore::TYPE_NES_S5B);
}

ostra::BlipBufferSettings NesSunsoft5BGenerator::CreateBlipBufferSettings() const
{
    return ostra::BlipBufferSettings(true, 0.56f, 14000.0f, 16.0f);
}

} // namespace ostra
