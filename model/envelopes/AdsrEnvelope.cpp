/*
 * Maps envelope stages onto a five-vertex curve and keeps that shape valid while it is edited,
 * rebuilt from a preset or loaded. Vertex x values are absolute times, so a stage's length is the
 * difference between two neighbours, and changing one stage shifts the vertices after it. The
 * stage setters and the VertexChanging handler both go through OffsetAllVerticesStartingAt, which
 * keeps the times in order. The handler captures this, so the envelope must stay at its address
 * while subscribed.
 */
#include "model/envelopes/AdsrEnvelope.h"

#include <algorithm>

#include "model/base/CorruptedDataError.h"
#include "model/project/ProjectBuffer.h"

namespace ostra {

namespace {

struct PresetShape {
    HashName preset;
    PointF vertices[AdsrEnvelope::VertexCount];
};

constexpr PresetShape PresetShapes[] = {
    {AdsrEnvelopePreset::Lead, {{0, 0}, {0, 1}, {0, 1}, {0.5f, 1}, {0.6f, 0}}},
    {AdsrEnvelopePreset::Bell, {{0, 0}, {0, 1}, {0, 1}, {1, 0}, {3, 0}}},
    {AdsrEnvelopePreset::Piano, {{0, 0}, {0, 1}, {0, 1}, {1, 0}, {1.1f, 0}}},
    {AdsrEnvelopePreset::Pad, {{0, 0}, {0.5f, 1}, {0.5f, 1}, {1, 1}, {1.5f, 0}}},
    {AdsrEnvelopePreset::Sequence, {{0, 0}, {0, 1}, {0, 1}, {0.1f, 0}, {0.1f, 0}}},
};

} // namespace

AdsrEnvelope::AdsrEnvelope()
{
    curve_.VertexChanging.Subscribe([this](int32_t index, PointF& point) { OnVertexChanging(index, point); });
}

AdsrEnvelope::AdsrEnvelope(ostra::ParameterController* controller, int32_t id, const ParameterInfo* description)
    : CurveEnvelopeBase(controller, id, description)
{
    curve_.VertexChanging.Subscribe([this](int32_t index, PointF& point) { OnVertexChanging(index, point); });
    CreateDefaultEnvelope();
}

const std::string& AdsrEnvelope::LocalizedPresetName() const
{
    const int32_t index = AdsrEnvelopePreset::GetIndexForName(preset_);
    // A hash with no known index shows the last name in the list.
    return AdsrEnvelopePreset::LocalizedNames[index < 0 ? AdsrEnvelopePreset::Count - 1 : index].Value();
}

void AdsrEnvelope::SetSustainGain(float gain)
{
    curve_.SetVertex(SustainVertex, {X(SustainVertex), gain}, true);
}

void AdsrEnvelope::SetFromPreset(int32_t preset, bool /*validate*/)
{
    for (const auto& shape : PresetShapes) {
        if (shape.preset.hash != preset)
            continue;
        curve_.Clear();
        for (const PointF& vertex : shape.vertices)
            curve_.AddVertex(vertex, 0.0f);
        break;
    }
    // Set after the rebuild, so the requested preset stands even if changing the curve marked the
    // shape as custom.
    preset_ = preset;
}

// Goes forward because each clamp needs the already moved predecessor. On Pad (0, 0.5, 0.5, 1,
// 1.5), first = 3 and delta = -0.75 would put vertex 3 at 0.25, so it stops at 0.5; vertex 4 still
// moves to 0.75, which shortens the release to 0.25.
void AdsrEnvelope::OffsetAllVerticesStartingAt(int32_t first, float delta)
{
    auto& vertices = curve_.Vertices();
    for (size_t i = size_t(first); i < vertices.size(); ++i) {
        const float moved = vertices[i].x + delta;
        vertices[i].x = i == 0 ? moved : std::max(moved, vertices[i - 1].x);
    }
}

void AdsrEnvelope::OnVertexChanging(int32_t index, PointF& point)
{
    switch (index) {
    case AttackStartVertex:
        point = {0.0f, 0.0f};
        break;
    case AttackEndVertex:
    case HoldEndVertex:
    case SustainVertex:
        OffsetAllVerticesStartingAt(index, point.x - X(index));
        // The offset keeps the vertex after its predecessor; the stored
        // point takes that time rather than the raw dragged one.
        point.x = X(index);
        if (index != SustainVertex)
            point.y = 1.0f;
        break;
    case ReleaseEndVertex:
        // Dragging the last vertex has no effect on its time or level; the release length changes
        // through SetReleaseTime.
        point = {X(ReleaseEndVertex), 0.0f};
        break;
    default:
        break;
    }
}

void AdsrEnvelope::Serialize(ProjectBuffer& buffer)
{
    // The curve comes before the preset in the stored order. The vertex count is checked right
    // after it, because the accessors use at() and would otherwise fail later with out_of_range
    // instead of CorruptedDataError.
    CurveEnvelopeBase::Serialize(buffer);
    // Every stage reads a fixed vertex, so a damaged shape cannot be used.
    if (buffer.IsReading() && curve_.Vertices().size() != size_t(VertexCount))
        throw CorruptedDataError("ADSR envelope with " + std::to_string(curve_.Vertices().size()) + " vertices");
    buffer.Serialize(preset_);
    if (buffer.IsReading()) {
        // The stored preset is read after the curve: clamping the curve into
        // range (done while reading it) must still mark the shape as custom.
        if (curve_.ClampToRange(MinValue(), MaxValue()) || clampedWhileLoading_)
            MarkCustomPreset();
        EnforceEnvelopeStyle();
    }
}

} // namespace ostra
