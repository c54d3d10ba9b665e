/*
 * Manages the loop, release, mode and preset that surround an envelope's curve, where -1 stands
 * for an absent loop or release. SetFromPreset rebuilds the curve from a table whose levels are
 * roles, resolved against the requested range. Edits that could take away a volume envelope's
 * release end in KeepVolumeRelease. Loading reads the fields in a fixed order, then clamps the
 * levels and the preset range, then applies the style.
 */
#include "model/envelopes/CurveEnvelope.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "model/envelopes/CurvePresetFamily.h"
#include "model/parameters/ParameterInfo.h"
#include "model/project/ProjectBuffer.h"

namespace ostra {

namespace {

// Where a preset vertex's level comes from.
enum class Level { Min, Mid, Max };

struct PresetVertex {
    float x;
    Level level;
    // Shapes the segment that ends at this vertex; the first has none.
    float power;
};

// The negated float nearest 2*sqrt(2) - 2: the power with which a quarter
// of a sine wave is closest to its powered segment.
constexpr float P = -0.8284271f;

struct CurvePresetShape {
    HashName preset;
    bool smoothStep;
    std::vector<PresetVertex> vertices;
};

// SetFromPreset searches this table by hash, so the order of entries does not matter, but the
// order of vertices does: they are appended as listed. Two vertices with the same x make a
// vertical jump, as at 0.5 in Square50. In the sine shapes P bulges the half wave above the
// middle, and -P sags the one below it.
const CurvePresetShape PresetShapes[] = {
    {CurveEnvelopePreset::Sine, true, {{0, Level::Min, 0}, {0.5f, Level::Max, 0}, {1, Level::Min, 0}}},
    {CurveEnvelopePreset::SineCenter,
     false,
     {{0, Level::Mid, 0}, {0.25f, Level::Max, P}, {0.5f, Level::Mid, P}, {0.75f, Level::Min, -P}, {1, Level::Mid, -P}}},
    {CurveEnvelopePreset::FMSine,
     false,
     {{0, Level::Mid, 0}, {0.25f, Level::Max, P}, {0.5f, Level::Mid, P}, {0.75f, Level::Min, -P}, {1, Level::Mid, -P}}},
    {CurveEnvelopePreset::Triangle, false, {{0, Level::Min, 0}, {0.5f, Level::Max, 0}, {1, Level::Min, 0}}},
    {CurveEnvelopePreset::SawUp, false, {{0, Level::Min, 0}, {1, Level::Max, 0}, {1, Level::Min, 0}}},
    {CurveEnvelopePreset::SawDown, false, {{0, Level::Max, 0}, {1, Level::Min, 0}, {1, Level::Max, 0}}},
    {CurveEnvelopePreset::Square50,
     false,
     {{0, Level::Min, 0}, {0.5f, Level::Min, 0}, {0.5f, Level::Max, 0}, {1, Level::Max, 0}, {1, Level::Min, 0}}},
    {CurveEnvelopePreset::Square25,
     false,
     {{0, Level::Min, 0}, {0.25f, Level::Min, 0}, {0.25f, Level::Max, 0}, {1, Level::Max, 0}, {1, Level::Min, 0}}},
    {CurveEnvelopePreset::FMSineClamp,
     false,
     {{0, Level::Mid, 0}, {0.25f, Level::Max, P}, {0.5f, Level::Mid, P}, {1, Level::Mid, 0}}},
    {CurveEnvelopePreset::FMSineAbs,
     false,
     {{0, Level::Mid, 0}, {0.25f, Level::Max, P}, {0.5f, Level::Mid, P}, {0.75f, Level::Max, P}, {1, Level::Mid, P}}},
    {CurveEnvelopePreset::FMSineHalfAbs,
     false,
     {{0, Level::Mid, 0},
      {0.25f, Level::Max, P},
      {0.25f, Level::Mid, 0},
      {0.5f, Level::Mid, 0},
      {0.75f, Level::Max, P},
      {0.75f, Level::Mid, 0},
      {1, Level::Mid, 0}}},
    {CurveEnvelopePreset::FMSine2x,
     false,
     {{0, Level::Mid, 0},
      {0.125f, Level::Max, P},
      {0.25f, Level::Mid, P},
      {0.375f, Level::Min, -P},
      {0.5f, Level::Mid, -P},
      {1, Level::Mid, 0}}},
    {CurveEnvelopePreset::FMSineAbs2x,
     false,
     {{0, Level::Mid, 0},
      {0.125f, Level::Max, P},
      {0.25f, Level::Mid, P},
      {0.375f, Level::Max, P},
      {0.5f, Level::Mid, P},
      {1, Level::Mid, 0}}},
    {CurveEnvelopePreset::FMSquare50,
     false,
     {{0, Level::Max, 0}, {0.5f, Level::Max, 0}, {0.5f, Level::Min, 0}, {1, Level::Min, 0}}},
};

// Unlike std::clamp, this has a defined result when lo exceeds hi, namely hi. ClampPresetRange
// relies on that, as it does not check the order of the parameter's limits.
float ClampTo(float value, float lo, float hi)
{
    return std::min(hi, std::max(lo, value));
}

} // namespace

CurveEnvelope::CurveEnvelope()
{
    AttachVertexRule();
}

CurveEnvelope::CurveEnvelope(ostra::ParameterController* controller, int32_t id, const ParameterInfo* description)
    : CurveEnvelopeBase(controller, id, description)
{
    AttachVertexRule();
    // The base constructor ran the style rule before this kind existed.
    EnforceEnvelopeStyle();
    const HashName first = PresetFamily() == CurvePresetFamily::FM ? CurveEnvelopePreset::FMSine
                                                                     : CurveEnvelopePreset::Sine;
    SetFromPreset(first, MinValue(), MaxValue());
}

// The handler runs for a notifying SetVertex. Curve::AddVertex does not raise the event, so
// inserted points, including those of a preset, keep the time they are given.
void CurveEnvelope::AttachVertexRule()
{
    // The time axis is normalized: the ends stay at 0 and 1, levels are free.
    curve_.VertexChanging.Subscribe([this](int32_t index, PointF& point) {
        // Index 0 is tested first, so a lone vertex, which is both first and last, goes to 0.
        if (index == 0)
            point.x = 0.0f;
        else if (index == static_cast<int32_t>(curve_.Vertices().size()) - 1)
            point.x = 1.0f;
    });
}

int32_t CurveEnvelope::PresetFamily() const
{
    // Without a parameter the default family applies.
    const ParameterInfo* description = Parameter();
    return description && description->HasFlag(ParameterFlags::EnvelopeFamilyFM) ? CurvePresetFamily::FM
                                                                                  : CurvePresetFamily::Default;
}

void CurveEnvelope::SetGridX(int32_t divisions)
{
    gridX_ = std::clamp(divisions, MinGridX, MaxGridX);
}

void CurveEnvelope::SetMode(int32_t mode)
{
    // The style dictates the mode of these envelopes, so the request is ignored.
    if (IsChannelStyle() || IsVolumeStyle())
        return;
    mode_ = mode;
    if (mode_ != EnvelopeMode::Sync)
        return;
    // Sync runs without loop, release or delay. Leaving Sync later does not bring the cleared
    // values back.
    loop_ = -1.0f;
    release_ = -1.0f;
    scaleRelease_ = false;
    SetDelayTime(0.0f);
}

void CurveEnvelope::SetScaleRelease(bool scale)
{
    if (!IsChannelStyle())
        scaleRelease_ = scale;
    // Turns the flag back on if a volume envelope was just given false.
    KeepVolumeRelease();
}

// A volume envelope always has a scaled release, as loading gives it one;
// the edits keep to that, so that what an undo step redoes (a load of its
// snapshot) is what the edit made.
void CurveEnvelope::KeepVolumeRelease()
{
    if (!IsVolumeStyle() || IsChannelStyle())
        return;
    scaleRelease_ = true;
    // The negated test replaces a NaN as well as a negative value.
    if (!(release_ >= 0.0f))
        release_ = 1.0f;
}

void CurveEnvelope::EnableLoopPoint()
{
    // An existing point keeps its place. A new one starts at 0, where it cannot come after the
    // release.
    if (!HasLoopPoint())
        loop_ = 0.0f;
}

void CurveEnvelope::EnableReleasePoint()
{
    // A new release starts at the end, where it cannot come before the loop.
    if (!HasReleasePoint())
        release_ = 1.0f;
}

void CurveEnvelope::ClearReleasePoint()
{
    release_ = -1.0f;
    scaleRelease_ = false;
    // For a volume envelope this undoes the removal: the release ends up at 1, scaled.
    KeepVolumeRelease();
}

void CurveEnvelope::SetLoopAndRelease(float loop, float release)
{
    loop_ = loop < 0.0f ? -1.0f : std::min(1.0f, std::max(0.0f, loop));
    if (release < 0.0f) {
        release_ = -1.0f;
        scaleRelease_ = false;
    } else {
        // The loop is stored first because it is the lower bound here: loop 0.6 with release 0.4
        // gives 0.6 for both. An absent loop of -1 counts as 0.
        release_ = std::min(1.0f, std::max(release, std::max(loop_, 0.0f)));
    }
    KeepVolumeRelease();
}

void CurveEnvelope::EnforceEnvelopeStyle()
{
    CurveEnvelopeBase::EnforceEnvelopeStyle();
    // Channel style is tested first, so it wins when both styles apply.
    if (IsChannelStyle()) {
        loop_ = 0.0f;
        release_ = -1.0f;
        mode_ = EnvelopeMode::Sync;
    } else if (IsVolumeStyle()) {
        mode_ = EnvelopeMode::Trigger;
        scaleRelease_ = true;
        if (!(release_ >= 0.0f))
            release_ = 1.0f;
    }
    // Tested after the style has set the mode, so a channel envelope loses its delay here too.
    if (mode_ == EnvelopeMode::Sync)
        SetDelayTime(0.0f);
}

void CurveEnvelope::SetFromPreset(int32_t preset, float min, float max, bool /*validate*/)
{
    const float lo = MinValue();
    const float hi = MaxValue();
    if (lo > hi)
        throw std::invalid_argument("curve envelope preset over a range whose minimum exceeds its maximum");
    min = ClampTo(min, lo, hi);
    // The maximum is also held at or above the minimum: over a range 0..1, a request for 0.8 and
    // 0.3 gives 0.8 for both, a flat shape.
    max = ClampTo(ClampTo(max, lo, hi), min, hi);
    const float mid = (min + max) * 0.5f;

    for (const CurvePresetShape& shape : PresetShapes) {
        if (shape.preset.hash != preset)
            continue;
        // AddVertex appends below, so the old shape has to go first.
        curve_.Clear();
        curve_.SetSmoothStep(shape.smoothStep);
        for (const PresetVertex& vertex : shape.vertices) {
            const float y = vertex.level == Level::Min ? min : vertex.level == Level::Max ? max : mid;
            curve_.AddVertex({vertex.x, y}, vertex.power);
        }
        break;
    }
    // Stored even when no table entry matched; only the curve is left alone then.
    preset_ = preset;
    presetMin_ = min;
    presetMax_ = max;
}

bool CurveEnvelope::ClampPresetRange()
{
    const float min = ClampTo(presetMin_, MinValue(), MaxValue());
    const float max = ClampTo(presetMax_, MinValue(), MaxValue());
    const bool changed = min != presetMin_ || max != presetMax_;
    presetMin_ = min;
    presetMax_ = max;
    return changed;
}

bool CurveEnvelope::ClampValuesToRange()
{
    // Both clamps run before the results are combined; joining the calls with || would skip the
    // second whenever the first changed something. The base has already marked its own change as
    // custom.
    const bool curveChanged = CurveEnvelopeBase::ClampValuesToRange();
    const bool rangeChanged = ClampPresetRange();
    if (rangeChanged)
        MarkCustomPreset();
    return curveChanged || rangeChanged;
}

void CurveEnvelope::Serialize(ProjectBuffer& buffer)
{
    // The curve's load-time clamp waits until the preset fields are read,
    // so that a clamped shape stays marked "Custom" and the preset range is
    // clamped as well; the layout is that of every curve kind.
    Envelope::Serialize(buffer);
    curve_.Serialize(buffer);
    buffer.Serialize(loop_);
    buffer.Serialize(release_);
    buffer.Serialize(gridX_);
    buffer.Serialize(mode_);
    buffer.Serialize(units_);
    buffer.Serialize(preset_);
    buffer.Serialize(presetMin_);
    buffer.Serialize(presetMax_);
    buffer.Serialize(durationBeat_);
    buffer.Serialize(durationTime_);
    buffer.Serialize(smooth_);
    if (buffer.IsReading()) {
        ClampValuesToRange();
        // Comes last so that the style overrides the loop, release and mode just read.
        EnforceEnvelopeStyle();
    }
}

} // namespace ostra
