/*
 * Gives this kind its type name, its native type and its band-limiting settings.
 */
#include "generators/ym/YM2149Generator.h"

#include "ostracore/binding/OstraCore.h"
#include "model/instruments/GeneratorType.h"

namespace ostra {

YM2149Generator::YM2149Generator()
{
    // The call is made here because a virtual call in the base constructor would not reach an
    // override in a derived class.
    blipSettings_ = CreateBlipBufferSettings();
}

YM2149Generator::YM2149Generator(ostra::Instrument* instrument, int32_t id) : YM2149GeneratorBase(instrument, id)
{
    blipSettings_ = CreateBlipBufferSettings();
}

HashName YM2149Generator::TypeName() const
{
    return GeneratorType::YM2149;
}

int32_t YM2149Generator::NativeType() const
{
    return int32_t(OstraCore::TYPE_YM2149);
}

} // namespace ostra
