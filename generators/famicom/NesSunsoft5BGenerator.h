#pragma once
// The Sunsoft 5B: a YM2149 inside a cartridge, with the same voice model,
// parameters and file layout as the YM2149 kind.
#include <cstdint>

#include "generators/ym/YM2149GeneratorBase.h"

namespace ostra {

class NesSunsoft5BGenerator : public YM2149GeneratorBase {
public:
    NesSunsoft5BGenerator();
    NesSunsoft5BGenerator(ostra::Instrument* instrument, int32_t id);

    HashName TypeName() const override;
    int32_t NativeType() const override;
    ostra::BlipBufferSettings CreateBlipBufferSettings() const override;
};

} // namespace ostra
