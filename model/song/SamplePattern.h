#pragma once
#include "model/song/Pattern.h"

namespace ostra {

// A sample clip placement; it carries no content yet.
class SamplePattern : public Pattern {
public:
    using Pattern::Pattern;
    Pattern* Clone(ostra::Track&) const override { return nullptr; }
    int32_t GetComparisonHash(bool, ProjectBufferFlags) override { return 0; }
};

} // namespace ostra
