/*
 * Fills, edits and stores a list of step values together with its loop point, release point and
 * play mode. Presets are computed as positions from 0 to 1 and then scaled into the parameter's
 * range, and the preset with its bounds is remembered so that a length change can compute it
 * again. Style rules from the parameter override the mode and points. After a load they are
 * applied first, then the values are clamped to the range.
 */
#include "model/envelopes/SequenceEnvelope.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "model/parameters/ParameterInfo.h"
#include "model/project/ProjectBuffer.h"

namespace ostra {

namespace {

constexpr float Pi = 3.1415927f;

// The upper bound is applied last, so reversed bounds give hi, where std::clamp would be
// undefined.
float ClampTo(float value, float lo, float hi)
{
    return std::min(hi, std::max(lo, value));
}

// Position k (0..1) of every step of a preset; the step value is
// k * max + (1 - k) * min. Unknown presets give no positions.
bool FillPresetPositions(int32_t preset, std::vector<float>& k)
{
    const int32_t n = static_cast<int32_t>(k.size());
    const float count = static_cast<float>(n);
    // A ramp over one step has no length: it holds its starting level.
    const auto ramp = [](int32_t j, int32_t last) { return last > 0 ? float(j) / float(last) : 0.0f; };

    if (preset == CurveEnvelopePreset::Sine) {
        // Dividing by the count rather than count - 1 leaves out the repeated end point, so a loop
        // closes smoothly. Four steps give 0, 0.5, 1, 0.5.
        for (int32_t j = 0; j < n; ++j)
            k[j] = std::sin((2.0f * float(j) / count + 0.5f) * Pi) * -0.5f + 0.5f;
    } else if (preset == CurveEnvelopePreset::SineCenter || preset == CurveEnvelopePreset::FMSine) {
        // This one starts in the middle and falls first: four steps give 0.5, 0, 0.5, 1.
        for (int32_t j = 0; j < n; ++j)
            k[j] = std::sin(2.0f * float(j) * Pi / count) * -0.5f + 0.5f;
    } else if (preset == CurveEnvelopePreset::Triangle) {
        // Rounding up lets an odd count have a single peak: five steps give 0, 0.5, 1, 0.5, 0,
        // while four give 0, 1, 1, 0.
        const int32_t half = (n + 1) / 2;
        for (int32_t j = 0; j < half; ++j)
            k[j] = k[n - 1 - j] = ramp(j, half - 1);
    } else if (preset == CurveEnvelopePreset::SawUp) {
        for (int32_t j = 0; j < n; ++j)
            k[j] = ramp(j, n - 1);
    } else if (preset == CurveEnvelopePreset::SawDown) {
        for (int32_t j = 0; j < n; ++j)
            k[j] = 1.0f - ramp(j, n - 1);
    } else if (preset == CurveEnvelopePreset::Square50) {
        for (int32_t j = 0; j < n; ++j)
            k[j] = j < n / 2 ? 0.0f : 1.0f;
    } else if (preset == CurveEnvelopePreset::Square25) {
        // Integer division rounds the low part down: eight steps give two low and six high, and
        // three steps are all high.
        for (int32_t j = 0; j < n; ++j)
            k[j] = j < n / 4 ? 0.0f : 1.0f;
    } else {
        return false;
    }
    return true;
}

} // namespace

SequenceEnvelope::SequenceEnvelope(ostra::ParameterController* controller, int32_t id,
                                   const ParameterInfo* description)
    : Envelope(controller, id, description)
{
    // The base constructor ran the style rule before this kind existed.
    EnforceEnvelopeStyle();
    // Needs the description stored by the base constructor, as the range comes from it.
    SetFromPreset(CurveEnvelopePreset::Sine, DefaultLength, MinValue(), MaxValue());
}

void SequenceEnvelope::SetMode(int32_t mode)
{
    if (IsChannelStyle() || IsVolumeStyle())
        return;
    mode_ = mode;
    // Switching to Sync drops both points, and going back to Trigger does not restore them.
    if (mode_ == EnvelopeMode::Sync) {
        loop_ = -1;
        release_ = -1;
    }
}

void SequenceEnvelope::SetAdvanceRate(int32_t updatesPerStep)
{
    rate_ = std::clamp(updatesPerStep, MinAdvanceRate, MaxAdvanceRate);
}

void SequenceEnvelope::EnableLoopPoint()
{
    if (!HasLoopPoint())
        loop_ = 0;
}

void SequenceEnvelope::EnableReleasePoint()
{
    // The release starts one past the last step, so no step lies behind it.
    if (!HasReleasePoint())
        release_ = Length();
}

void SequenceEnvelope::SetLoopAndRelease(int32_t loop, int32_t release)
{
    const int32_t count = Length();
    if (loop >= 0 && count == 0)
        throw std::invalid_argument("loop point on a sequence envelope without steps");
    // A loop beyond the end moves to the last step. With 8 steps, loop 10 and release 3 become 7
    // and 8, because the release has to follow the loop.
    const int32_t newLoop = loop < 0 ? -1 : std::min(loop, count - 1);
    if (release >= 0 && newLoop + 1 > count)
        throw std::invalid_argument("release point after the last step of a sequence envelope");
    loop_ = newLoop;
    release_ = release < 0 ? -1 : std::clamp(release, loop_ + 1, count);
}

float SequenceEnvelope::DefaultStepValue() const
{
    const ParameterInfo* description = Parameter();
    return description ? description->DefaultValue().Float() : 0.0f;
}

void SequenceEnvelope::SetLength(int32_t count)
{
    // A preset is recomputed over its remembered bounds, so its whole shape stretches or shrinks
    // instead of being cut.
    if (!IsCustomPreset()) {
        SetFromPreset(preset_, count, presetMin_, presetMax_);
        return;
    }
    if (count < 0)
        throw std::invalid_argument("negative sequence envelope length");
    values_.resize(size_t(count), DefaultStepValue());
}

void SequenceEnvelope::SetFromPreset(int32_t preset, int32_t count, float min, float max, bool /*validate*/)
{
    if (preset != CurveEnvelopePreset::Custom.hash) {
        const float lo = MinValue();
        const float hi = MaxValue();
        // Both checks come before any member changes, so a throw leaves the old steps and preset
        // intact.
        if (lo > hi)
            throw std::invalid_argument("sequence envelope preset over a range whose minimum exceeds its maximum");
        if (count < 0)
            throw std::invalid_argument("negative sequence envelope length");
        min = ClampTo(min, lo, hi);
        // A maximum below the minimum is raised to it: over 0..1, a request for 0.8 to 0.3 gives a
        // flat 0.8.
        max = ClampTo(ClampTo(max, lo, hi), min, hi);

        std::vector<float> k(size_t(count), 0.0f);
        values_.assign(size_t(count), 0.0f);
        if (FillPresetPositions(preset, k))
            for (size_t j = 0; j < k.size(); ++j)
                values_[j] = k[j] * max + (1.0f - k[j]) * min;
    }
    preset_ = preset;
    presetMin_ = min;
    presetMax_ = max;
}

void SequenceEnvelope::EnforceEnvelopeStyle()
{
    Envelope::EnforceEnvelopeStyle();
    // These parameters run through all steps from the first one in step with the song, with no
    // delay and no release.
    if (IsChannelStyle() || NoTimeControl()) {
        loop_ = 0;
        release_ = -1;
        SetDelayTime(0.0f);
        mode_ = EnvelopeMode::Sync;
    } else if (IsVolumeStyle()) {
        mode_ = EnvelopeMode::Trigger;
    }
}

bool SequenceEnvelope::ClampValuesToRange()
{
    const float lo = MinValue();
    const float hi = MaxValue();
    bool changed = false;
    const auto clamp = [&](float& value) {
        const float clamped = ClampTo(value, lo, hi);
        changed |= clamped != value;
        value = clamped;
    };
    clamp(presetMin_);
    clamp(presetMax_);
    for (float& value : values_)
        clamp(value);
    // Clamped steps may no longer match the preset's formula. Marking them Custom makes a later
    // SetLength keep them rather than rebuild the shape.
    if (changed)
        MarkCustomPreset();
    return changed;
}

void SequenceEnvelope::Serialize(ProjectBuffer& buffer)
{
    // The base part goes first because it restores the parameter, which the style rules and range
    // below depend on.
    Envelope::Serialize(buffer);
    buffer.Serialize(loop_);
    buffer.Serialize(release_);
    buffer.Serialize(mode_);
    buffer.Serialize(preset_);
    buffer.Serialize(presetMin_);
    buffer.Serialize(presetMax_);
    buffer.Serialize(rate_);
    buffer.InitializeList(values_, [&](float& value) { buffer.Serialize(value); });
    if (buffer.IsReading()) {
        EnforceEnvelopeStyle();
        ClampValuesToRange();
    }
}

} // namespace ostra
