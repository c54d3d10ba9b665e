#pragma once
#include "model/song/Track.h"
#include "platform/localization/LocalizedTexts.h"

namespace ostra {

class SamplePattern;

// A sample channel's track. Its patterns carry no content yet, so its
// instances are never empty and need no cumulative cache.
class SampleTrack : public Track {
public:
    static inline LocalizedString TrackNameLabel;
    static const LocalizedTexts Texts;

    using Track::Track;
    HashName TypeName() const override;
    std::string LocalizedName() const override;
    bool IsPatternCompatible(const Pattern& pattern) const override;
    bool IsPatternInstanceEmpty(int32_t) const override { return false; }
    Pattern* CreatePattern() override;
    SamplePattern* CreateSamplePattern();
    std::unique_ptr<CumulativeCache> CreateCumulativeCache() const override { return nullptr; }
    void UpdateCumulativeCache(int32_t) override {}
};

} // namespace ostra
