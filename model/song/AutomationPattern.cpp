/*
 * Keeps an automation pattern's vertices in tick order and fits their values to a parameter's
 * range. Lookups are binary searches, so they depend on that order: AddVertex maintains it, and
 * reading restores it with a sort. The editing methods change the vertex list only, while reading
 * with a track set also invalidates the track's cumulative cache and clamps the values. Code that
 * edits vertices must therefore see to the cache itself.
 */
#include "model/song/AutomationPattern.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "model/song/AutomationTrack.h"
#include "model/base/Fnv.h"
#include "model/parameters/ParameterInfo.h"
#include "model/project/ProjectBuffer.h"
#include "model/project/ProjectHashBuffer.h"

namespace ostra {

namespace {

float RoundHalfToEven(float value)
{
    const float floor = std::floor(value);
    const float fraction = value - floor;
    if (fraction > 0.5f)
        return floor + 1.0f;
    if (fraction < 0.5f)
        return floor;
    return std::fmod(floor, 2.0f) == 0.0f ? floor : floor + 1.0f;
}

} // namespace

int32_t AutomationPattern::GetVertexInsertionPoint(int32_t tick) const
{
    // The upper bound lies past vertices of the same tick, so AddVertex finds an existing one just
    // before the insertion point.
    const auto it = std::upper_bound(vertices_.begin(), vertices_.end(), tick,
                                     [](int32_t t, const AutomationVertex& v) { return t < v.Tick; });
    return int32_t(it - vertices_.begin());
}

int32_t AutomationPattern::FindVertexIndexAt(int32_t tick) const
{
    const auto it = std::lower_bound(vertices_.begin(), vertices_.end(), tick,
                                     [](const AutomationVertex& v, int32_t t) { return v.Tick < t; });
    return it != vertices_.end() && it->Tick == tick ? int32_t(it - vertices_.begin()) : -1;
}

int32_t AutomationPattern::AddVertex(int32_t tick, float value)
{
    const int32_t index = GetVertexInsertionPoint(tick);
    // With vertices at 0 and 96, adding 96 yields insertion point 2; element 1 has that tick, so
    // it is overwritten and 1 is returned.
    if (index > 0 && vertices_[size_t(index - 1)].Tick == tick) {
        vertices_[size_t(index - 1)] = {tick, value};
        return index - 1;
    }
    vertices_.insert(vertices_.begin() + index, AutomationVertex{tick, value});
    return index;
}

AutomationVertex& AutomationPattern::VertexAt(int32_t index)
{
    if (index < 0 || size_t(index) >= vertices_.size())
        throw std::out_of_range("automation vertex index");
    return vertices_[size_t(index)];
}

void AutomationPattern::SetVertex(int32_t index, int32_t tick, float value)
{
    VertexAt(index) = {tick, value};
}

void AutomationPattern::SetVertexValue(int32_t index, float value)
{
    VertexAt(index).Value = value;
}

void AutomationPattern::RemoveVertexAt(int32_t index)
{
    // Called for its range check alone, since erasing at an invalid position is undefined.
    VertexAt(index);
    vertices_.erase(vertices_.begin() + index);
}

void AutomationPattern::RemapParameterValues(const ParameterInfo* /*oldDescription*/,
                                             IParameterProvider* /*oldProvider*/, const ParameterInfo& newDescription,
                                             IParameterProvider* newProvider)
{
    const float minimum = newDescription.GetMinValue(newProvider);
    const float maximum = newDescription.GetMaxValue(newProvider);
    // Written as a negation so that a NaN bound throws too; std::clamp needs ordered bounds. No
    // vertex has been changed at this point.
    if (!(minimum <= maximum))
        throw std::invalid_argument("parameter range whose minimum lies above its maximum");
    const bool integer = newDescription.Type() == ParameterType::Integer;
    for (auto& vertex : vertices_) {
        // A NaN compares false both ways and would pass std::clamp.
        float value = std::isnan(vertex.Value) ? minimum : std::clamp(vertex.Value, minimum, maximum);
        // Rounding follows the clamp, so with whole-number bounds the result stays in range: 7.5
        // in 0 to 15 becomes 8.
        if (integer)
            value = RoundHalfToEven(value);
        vertex.Value = value;
    }
}

void AutomationPattern::ClampValues()
{
    AutomationTrack* track = Track() ? Track()->AsAutomation() : nullptr;
    const ParameterInfo* description = track ? track->Parameter() : nullptr;
    if (description)
        RemapParameterValues(description, track->ParameterProvider(), *description, track->ParameterProvider());
}

// Copies the vertices alone; the new pattern gets its identity from the target track. Null when
// that track cannot create another pattern. Values are not clamped to the target parameter's range
// here.
Pattern* AutomationPattern::Clone(ostra::Track& target) const
{
    AutomationTrack* track = target.AsAutomation();
    if (!track)
        throw std::invalid_argument("an automation pattern can only be cloned into an automation track");
    auto* copy = track->CreateAutomationPattern();
    if (copy)
        copy->vertices_ = vertices_;
    return copy;
}

int32_t AutomationPattern::GetComparisonHash(bool minimal, ProjectBufferFlags flags)
{
    // The minimal hash covers ticks and values in list order and leaves out the base class data,
    // so patterns with equal vertices hash alike.
    if (minimal) {
        uint32_t hash = fnv::Init32;
        for (const auto& vertex : vertices_) {
            hash = fnv::FNV32(vertex.Tick, hash);
            hash = fnv::FNV32(vertex.Value, hash);
        }
        return int32_t(hash);
    }
    ProjectHashBuffer& buffer = ProjectHashBuffer::GetThreadHashBuffer();
    // The buffer is shared within the thread, so it has to be reset before each use.
    buffer.Reset(flags);
    Serialize(buffer);
    return buffer.Hash();
}

void AutomationPattern::Serialize(ProjectBuffer& buffer)
{
    Pattern::Serialize(buffer);
    buffer.InitializeList(vertices_, [&](AutomationVertex& vertex) { vertex.Serialize(buffer); });
    if (!buffer.IsReading())
        return;
    // Searches assume the order; damaged data may not keep it.
    const auto byTick = [](const AutomationVertex& a, const AutomationVertex& b) { return a.Tick < b.Tick; };
    // The stable sort keeps vertices with equal ticks in their stored order; such duplicates are
    // not removed.
    if (!std::is_sorted(vertices_.begin(), vertices_.end(), byTick))
        std::stable_sort(vertices_.begin(), vertices_.end(), byTick);
    if (Track()) {
        Track()->InvalidateCumulativeCache(this);
        ClampValues();
    }
}

} // namespace ostra
