/*
 * Implements a track whose patterns hold vertices for one target, a controller and parameter pair.
 * It supplies the pattern type, cache type and extra record fields that the base track asks for.
 * The cache holds no values, so updating it just moves the mark of how far it is valid.
 */
#include "model/AutomationTrack.h"

#include "model/AutomationCumulativeCache.h"
#include "model/AutomationPattern.h"
#include "model/ProjectBuffer.h"
#include "model/TrackPatternFactory.h"
#include "model/TrackType.h"

namespace ostra {

HashName AutomationTrack::TypeName() const
{
    return TrackType::Automation;
}

std::string AutomationTrack::LocalizedName() const
{
    return ctrlParamParamId_.ToString();
}

bool AutomationTrack::IsPatternCompatible(const Pattern& pattern) const
{
    // Compares exact types, so a class derived from AutomationPattern would be refused too.
    return typeid(pattern) == typeid(AutomationPattern);
}

bool AutomationTrack::IsPatternInstanceEmpty(int32_t index) const
{
    const PatternInstance& instance = PatternInstances().at(size_t(index));
    const auto* pattern = static_cast<const AutomationPattern*>(instance.Pattern);
    if (!pattern || pattern->Vertices().empty())
        return true;
    // Vertices are sorted, so the first one decides: if it lies at tick 400 in an instance 384
    // ticks long, none can sound within it.
    return pattern->Vertices().front().Tick >= GetPatternInstanceLengthInTick(index);
}

Pattern* AutomationTrack::CreatePattern()
{
    return CreateAutomationPattern();
}

AutomationPattern* AutomationTrack::CreateAutomationPattern()
{
    return AddNewPattern<AutomationPattern>();
}

std::unique_ptr<CumulativeCache> AutomationTrack::CreateCumulativeCache() const
{
    return std::make_unique<AutomationCumulativeCache>();
}

void AutomationTrack::UpdateCumulativeCache(int32_t index)
{
    SetMaxValidCachePatternIndex(index);
}

void AutomationTrack::SerializePrePattern(ProjectBuffer& buffer)
{
    buffer.Serialize(ctrlParamParamId_.ControllerId, true);
    buffer.Serialize(ctrlParamParamId_.ParamId);
}

void AutomationTrack::Serialize(ProjectBuffer& buffer)
{
    // The base record comes first and the switch follows it; reading and writing share this order,
    // so moving either line changes the stored layout.
    Track::Serialize(buffer);
    buffer.Serialize(interpolate_);
}

} // namespace ostra
