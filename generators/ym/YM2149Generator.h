#pragma once
// The YM2149 SSG channel kind.
#include <cstdint>

#include "generators/ym/YM2149GeneratorBase.h"

namespace ostra {

class YM2149Generator : public YM2149GeneratorBase {
public:
    YM2149Generator();
    YM2149Generator(ostra::Instrument* instrument, int32_t id);

    HashName TypeName() const override;
    int32_t NativeType() const override;
};

} // namespace ostra
