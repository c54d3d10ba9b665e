#include "generators/GeneratorKinds.h"

#include "generators/AdpcmSampleFormats.h"
#include "model/EffectType.h"
#include "model/GeneratorType.h"

namespace ostra {

namespace {

void RegisterEffectKinds()
{
    // effect kinds
}

void RegisterSynthesisKinds()
{
    // expression, FM and PCM sampler kinds
    // wave-table kinds
}

void RegisterChipKinds()
{
    // Game Boy kinds
    // NES 2A03 kinds
    // Yamaha FM kinds
    // YM2413, YM2149, YM2610 and Famicom expansion kinds
}

} // namespace

void RegisterGeneratorKinds()
{
    RegisterAdpcmSampleFormats();
    RegisterEffectKinds();
    RegisterSynthesisKinds();
    RegisterChipKinds();
}

} // namespace ostra
