#pragma once
#include "model/CumulativeCache.h"

namespace ostra {

// The automation value in force at the end of an instance. Not filled yet:
// computing it needs the automation players' rules.
class AutomationCumulativeCache : public CumulativeCache {
public:
    void CopyFrom(const CumulativeCache&) override {}
    bool IsEqual(const CumulativeCache& other) const override
    {
        return dynamic_cast<const AutomationCumulativeCache*>(&other) != nullptr;
    }
    void Invalidate() override {}
};

} // namespace ostra
