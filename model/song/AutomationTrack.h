#pragma once
#include "model/song/AutomationVertex.h"
#include "model/parameters/ControllerParamId.h"
#include "model/song/PatternVertexIndex.h"
#include "model/song/Track.h"

namespace ostra {

class AutomationPattern;
class IParameterProvider;
class ParameterInfo;

// A track that drives one parameter of one controller (the channel, one of
// its effects, its instrument or one of the instrument's generators) over
// the song's time. Between vertices the players follow a straight line or
// hold the previous value, as `Interpolate` says.
class AutomationTrack : public Track {
public:
    AutomationTrack() = default;
    AutomationTrack(Channel* channel, int32_t id, ostra::ControllerParamId target)
        : Track(channel, id), ctrlParamParamId_(target)
    {
    }

    HashName TypeName() const override;
    // The driven parameter's name (the target pair when it has none).
    std::string LocalizedName() const override;
    bool IsPatternCompatible(const Pattern& pattern) const override;
    // No vertices, or the first lies at or after the instance's end.
    bool IsPatternInstanceEmpty(int32_t index) const override;
    // None when the track already holds the most patterns it may.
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

    // The driven controller as parameter provider, and the parameter's
    // description; none when the channel no longer has them.
    IParameterProvider* ParameterProvider() const;
    ParameterInfo* Parameter() const;
    // The description's range for the provider (0 and 1 without one).
    float MinValue() const;
    float MaxValue() const;
    // The parameter's current value on its controller: what applies before
    // the first vertex (0 without a parameter).
    float GetDefaultParameterValue() const;
    // The value in force at the end of an instance and the song tick of the
    // vertex that set it (0 when none did); a negative index gives the
    // parameter's current value.
    float GetCachedFinalValue(int32_t index, int32_t& tick);
    AutomationVertex GetVertexAt(PatternVertexIndex index) const;

private:
    const AutomationPattern* InstancePattern(int32_t index) const;

    bool interpolate_ = true;
    ostra::ControllerParamId ctrlParamParamId_;
};

} // namespace ostra
