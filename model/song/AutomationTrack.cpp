/*
 * Links a track to one parameter through a pair of ids and works out which automation value holds
 * at the end of each pattern instance. The parameter is looked up through the channel on each
 * call, and without it the accessors fall back to fixed values. Cumulative caches are filled from
 * the first instance onwards, each starting from its predecessor's result, so a change to one
 * instance makes the later ones stale as well. GetCachedFinalValue brings the caches up to date
 * before reading them.
 */
#include "model/song/AutomationTrack.h"

#include <stdexcept>

#include "model/song/AutomationCumulativeCache.h"
#include "model/song/AutomationPattern.h"
#include "model/song/Channel.h"
#include "model/base/CorruptedDataError.h"
#include "model/parameters/ParameterInfo.h"
#include "model/parameters/ParameterSet.h"
#include "model/project/Project.h"
#include "model/project/ProjectBuffer.h"
#include "model/song/TrackPatternFactory.h"
#include "model/song/TrackType.h"

namespace ostra {

HashName AutomationTrack::TypeName() const
{
    return TrackType::Automation;
}

std::string AutomationTrack::LocalizedName() const
{
    const ParameterInfo* description = Parameter();
    return description ? description->LocalizedName() : ctrlParamParamId_.ToString();
}

bool AutomationTrack::IsPatternCompatible(const Pattern& pattern) const
{
    // An exact type match, which a derived class would fail. InstancePattern casts statically and
    // relies on the track holding only this type.
    return typeid(pattern) == typeid(AutomationPattern);
}

const AutomationPattern* AutomationTrack::InstancePattern(int32_t index) const
{
    // A bad index throws, negative ones included, as they turn into huge unsigned values. An
    // instance without a pattern gives null, which callers must check.
    return static_cast<const AutomationPattern*>(PatternInstances().at(size_t(index)).Pattern);
}

bool AutomationTrack::IsPatternInstanceEmpty(int32_t index) const
{
    const AutomationPattern* pattern = InstancePattern(index);
    if (!pattern || pattern->Vertices().empty())
        return true;
    // Ticks are sorted, so the front vertex decides: in an instance 100 ticks long, a first vertex
    // at 100 is never reached.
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

IParameterProvider* AutomationTrack::ParameterProvider() const
{
    // No pointer is kept between calls, so a controller removed from the channel yields null here
    // instead of a dangling pointer.
    Channel* channel = GetChannel();
    return channel ? channel->FindParameterProvider(ControllerId()) : nullptr;
}

ParameterInfo* AutomationTrack::Parameter() const
{
    IParameterProvider* provider = ParameterProvider();
    return provider ? provider->Parameters().Find(ParameterId(), true) : nullptr;
}

float AutomationTrack::MinValue() const
{
    const ParameterInfo* description = Parameter();
    return description ? description->GetMinValue(ParameterProvider()) : 0.0f;
}

float AutomationTrack::MaxValue() const
{
    const ParameterInfo* description = Parameter();
    return description ? description->GetMaxValue(ParameterProvider()) : 1.0f;
}

float AutomationTrack::GetDefaultParameterValue() const
{
    const ParameterInfo* description = Parameter();
    return description ? description->GetValue(ParameterProvider()).Float() : 0.0f;
}

AutomationVertex AutomationTrack::GetVertexAt(PatternVertexIndex index) const
{
    const AutomationPattern* pattern = InstancePattern(index.PatternInstanceIndex);
    if (!pattern)
        throw std::out_of_range("pattern instance without a pattern");
    return pattern->Vertices().at(size_t(index.VertexIndex));
}

// Resumes after the last valid cache and does nothing in the loop when the caches already reach
// the index. An index past the end is limited to the last instance for the loop.
void AutomationTrack::UpdateCumulativeCache(int32_t index)
{
    const int32_t last = std::min(index, int32_t(PatternInstances().size()) - 1);
    for (int32_t i = MaxValidCachePatternIndex() + 1; i <= last; ++i) {
        const PatternInstance& instance = PatternInstances()[size_t(i)];
        auto& cache = static_cast<AutomationCumulativeCache&>(*instance.Cache);
        if (i > 0) {
            // An instance with no vertex that applies keeps both the value and the vertex index
            // carried over from here.
            cache.CopyFrom(*PatternInstances()[size_t(i - 1)].Cache);
        } else {
            // Nothing precedes the first instance, so it starts from the parameter's current value
            // with no vertex to its name.
            cache.Invalidate();
            cache.LastValue = GetDefaultParameterValue();
        }
        const AutomationPattern* pattern = InstancePattern(i);
        if (!pattern || pattern->Vertices().empty())
            continue;
        const auto& vertices = pattern->Vertices();
        const int32_t length = GetPatternInstanceLengthInTick(i);
        // A vertex exactly at the end counts only when it is the last one.
        if (vertices.back().Tick <= length) {
            cache.LastValue = vertices.back().Value;
            cache.LastVertexIndex = {i, int32_t(vertices.size()) - 1};
            continue;
        }
        for (size_t v = 0; v < vertices.size() && vertices[v].Tick < length; ++v) {
            cache.LastValue = vertices[v].Value;
            cache.LastVertexIndex = {i, int32_t(v)};
        }
    }
    SetMaxValidCachePatternIndex(index);
}

float AutomationTrack::GetCachedFinalValue(int32_t index, int32_t& tick)
{
    // A negative index stands for the time before the first instance.
    if (index < 0) {
        tick = 0;
        return GetDefaultParameterValue();
    }
    if (size_t(index) >= PatternInstances().size())
        throw std::out_of_range("pattern instance index");
    ConditionalUpdateCumulativeCache(index);
    const auto& cache = static_cast<const AutomationCumulativeCache&>(*PatternInstances()[size_t(index)].Cache);
    const PatternVertexIndex last = cache.LastVertexIndex;
    // Vertex ticks count from the pattern's start, so the instance's start is added: a start of
    // 768 and a vertex at 96 give 864. The vertex may belong to an earlier instance than the one
    // asked for.
    tick = last.IsValid() ? GetPatternInstanceStartTick(last.PatternInstanceIndex) + GetVertexAt(last).Tick : 0;
    return cache.LastValue;
}

void AutomationTrack::SerializePrePattern(ProjectBuffer& buffer)
{
    buffer.Serialize(ctrlParamParamId_.ControllerId, true);
    buffer.Serialize(ctrlParamParamId_.ParamId);
    // The lookup needs a project, so it is skipped when writing or when the buffer has none. The
    // controller may be found through the project or the track's own channel, which Channel sets
    // before it reads a track.
    if (!buffer.IsReading() || !buffer.Project())
        return;
    // The players would drive a controller that does not exist.
    const bool found = buffer.Project()->FindParameterController(ControllerId()) != nullptr ||
                       (GetChannel() && GetChannel()->FindParameterController(ControllerId()) != nullptr);
    if (!found)
        throw CorruptedDataError("automation track of a controller the project does not have");
}

void AutomationTrack::Serialize(ProjectBuffer& buffer)
{
    Track::Serialize(buffer);
    buffer.Serialize(interpolate_);
}

} // namespace ostra
