#pragma once
#include "model/ControllerParamId.h"
#include "model/Track.h"

namespace ostra {

class AutomationPattern;

// A track that drives one parameter of one controller over the song's time.
// Only what channels, files and the tempo lookup need so far: the target
// pair, the interpolation switch and vertex patterns; its caches hold
// nothing yet.
class AutomationTrack : public Track {
public:
    AutomationTrack() = default;
    AutomationTrack(Channel* channel, int32_t id, ostra::ControllerParamId target)
        : Track(channel, id), ctrlParamParamId_(target)
    {
    }

    HashName TypeName() const override;
    std::string LocalizedName() const override;
    bool IsPatternCompatible(const Pattern& pattern) const override;
    bool IsPatternInstanceEmpty(int32_t index) const override;
    Pattern* CreatePattern() override;
    AutomationPattern* CreateAutomationPattern();
    std::unique_ptr<CumulativeCache> CreateCumulativeCache() const override;
    void UpdateCumulativeCache(int32_t index) override;
    void SerializePrePattern(ProjectBuffer& buffer) override;
    void Serialize(ProjectBuffer& buffer) override;

    ostra::ControllerParamId ControllerParamId() const { return ctrlParamParamId_; }
    int32_t ControllerId() const { return ctrlParamParamId_.ControllerId; }
    int32_t ParameterId() const { return ctrlParamParamId_.ParamId; }
    bool Interpolate() const { return interpolate_; }
    void SetInterpolate(bool on) { interpolate_ = on; }

private:
    bool interpolate_ = true;
    ostra::ControllerParamId ctrlParamParamId_;
};

} // namespace ostra
