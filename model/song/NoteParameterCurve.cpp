/*
 * Prints, compares, trims and serializes the values and curves that notes hold for their
 * parameters. Serialize reads and writes through the same calls, so the order of the fields is the
 * stored layout.
 */
#include "model/song/NoteParameterCurve.h"

#include <cmath>

#include "model/project/ProjectBuffer.h"
#include <cstdio>

namespace ostra {

namespace {

std::string FloatText(float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", double(value));
    return text;
}

} // namespace

std::string NoteParameterVertex::ToString() const
{
    return "Tick=" + std::to_string(TickOffset) + " Value=" + FloatText(Value);
}

void NoteParameterValue::Serialize(ProjectBuffer& buffer)
{
    buffer.Serialize(ParamId);
    buffer.Serialize(Value);
}

std::string NoteParameterValue::ToString() const
{
    return "ParamId=" + std::to_string(ParamId) + " Value=" + FloatText(Value);
}

// Each vertex is compared with the point before it, within a tolerance of 0.0001. A curve without
// vertices is useless.
bool NoteParameterCurve::IsUseless(float value) const
{
    float running = value;
    for (const auto& vertex : Vertices) {
        if (std::fabs(vertex.Value - running) > 1e-4f)
            return false;
        running = vertex.Value;
    }
    return true;
}

void NoteParameterCurve::AdjustToNoteDuration(int32_t duration)
{
    if (Vertices.empty())
        return;
    // The last vertex moves first so that the erase keeps it. With offsets 10, 50 and 100 and a
    // duration of 40, this leaves 10 and 40.
    Vertices.back().TickOffset = uint16_t(duration);
    std::erase_if(Vertices, [duration](const NoteParameterVertex& v) { return v.TickOffset > duration; });
}

void NoteParameterCurve::Serialize(ProjectBuffer& buffer)
{
    buffer.Serialize(ParamId);
    buffer.Serialize(Interpolated);
    buffer.InitializeList(Vertices, [&](NoteParameterVertex& vertex) {
        buffer.Serialize(vertex.TickOffset);
        buffer.Serialize(vertex.Value);
    });
}

} // namespace ostra
