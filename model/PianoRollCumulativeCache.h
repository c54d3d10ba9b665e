#pragma once
#include "model/CumulativeCache.h"

namespace ostra {

// What a piano-roll instance inherits from the instances before it. The
// notes still sounding are not tracked yet, so every cache is alike.
class PianoRollCumulativeCache : public CumulativeCache {
public:
    void CopyFrom(const CumulativeCache&) override {}
    bool IsEqual(const CumulativeCache& other) const override
    {
        return dynamic_cast<const PianoRollCumulativeCache*>(&other) != nullptr;
    }
    void Invalidate() override {}
};

} // namespace ostra
