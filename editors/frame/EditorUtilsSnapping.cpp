#include <algorithm>
#include <cmath>
#include <limits>

#include "controls/events/KeyEventArgs.h"
#include "editors/frame/EditorUtils.h"
#include "editors/frame/ParameterValueRows.h"
#include "editors/frame/ShortcutMatch.h"
#include "editors/frame/SnapPreset.h"
#include "model/parameters/ParameterInfo.h"
#include "model/song/Song.h"
#include "platform/Utils.h"
#include "platform/settings/Settings.h"
#include "render/DpiScaling.h"
#include "render/window/ControlContext.h"

namespace ostra {

namespace {

int32_t ReducedNumerator(int32_t numerator, int32_t denominator)
{
    Utils::SimplifyFraction(numerator, denominator);
    return numerator;
}

// Counts of a value grid. Small ranges round these to 0, and both divide
// later, so each is at least 1.
struct GridCounts {
    int32_t numMajor;
    int32_t minorPerMajor;
};

GridCounts CountGrid(float range, float majorStep, float minorStep)
{
    return {std::max(1, EditorUtils::Nearest(range / majorStep)),
            std::max(1, EditorUtils::Nearest(majorStep / minorStep))};
}

} // namespace

int32_t EditorUtils::Nearest(float x)
{
    if (std::isnan(x))
        return 0;
    const float shifted = x + std::copysign(0.49999997f, x);
    return SaturatingInt(std::trunc(shifted));
}

int32_t EditorUtils::SaturatingInt(double x)
{
    if (std::isnan(x))
        return 0;
    if (x >= 2147483647.0)
        return std::numeric_limits<int32_t>::max();
    if (x <= -2147483648.0)
        return std::numeric_limits<int32_t>::min();
    return int32_t(x);
}

int32_t EditorUtils::GetSnapSizeAtTick(const Song& song, int32_t tick, const SnapPreset& preset)
{
    const int32_t bar = std::clamp(song.GetBarAtTick(tick), 0, std::max(0, song.LengthInBars() - 1));
    const TimeSignature ts = song.GetTimeSignatureForBar(bar);
    switch (preset.Unit) {
    case SnapUnit::QuarterNote:
        return ReducedNumerator(96 * preset.Resolution.Numerator, preset.Resolution.Denominator);
    case SnapUnit::Bar:
        return ts.Upper() * 384 / ts.Lower();
    default:
        return ReducedNumerator(384 / ts.Lower() * preset.Resolution.Numerator, preset.Resolution.Denominator);
    }
}

int32_t EditorUtils::SnapTick(const Song& song, int32_t tick, const SnapPreset& preset, SnapMode mode)
{
    if (mode == SnapMode::Off)
        return tick;
    int32_t added = 0;
    if (tick < 0) {
        const int32_t firstBar = std::max(1, song.GetBarLengthInTicks(0));
        const int32_t bars = (-tick + firstBar - 1) / firstBar;
        added = bars * firstBar;
        tick += added;
    }
    int32_t offset = 0;
    const int32_t bar = song.GetBarAtTick(tick, offset);
    const int32_t m = std::max(1, GetSnapSizeAtTick(song, tick, preset));
    const int32_t down = offset / m;
    const int32_t up = (offset + m - 1) / m;
    int32_t chosen = down;
    if (mode == SnapMode::Up)
        chosen = up;
    else if (mode == SnapMode::Auto)
        chosen = std::abs(m * down - offset) >= std::abs(m * up - offset) ? up : down;
    const int32_t barStart = bar >= 0 && bar < int32_t(song.BarInfos().size()) ? song.GetBarStartInTicks(bar) : 0;
    return barStart + m * chosen - added;
}

bool EditorUtils::IsParameterHorizontalMinorGridVisible(const ControlContext& ctx, const ParameterInfo& param,
                                                        IParameterProvider* owner, int32_t height)
{
    const GridCounts g = CountGrid(param.GetGridRange(owner), param.MajorGrid(), param.MinorGrid());
    const int64_t divisions = int64_t(g.numMajor) * g.minorPerMajor;
    const int64_t spacing = height / divisions;
    return ctx.Dpi->ScaleForWindow(4.0f) < spacing;
}

float EditorUtils::SnapParameterValue(const ControlContext& ctx, const ParameterInfo& param,
                                      IParameterProvider* owner, int32_t height, float value,
                                      const ValueToRow& valueToRow, bool& snapped, SnapMode mode)
{
    if (paramValueSnapDistanceY < 0)
        paramValueSnapDistanceY = std::numeric_limits<int32_t>::max();
    snapped = false;
    const float gridMin = param.GetGridMinValue(owner);
    const float range = param.GetGridRange(owner);
    const float valueMin = param.GetMinValue(owner);
    const float valueMax = param.GetMaxValue(owner);
    auto clampToRange = [&](float v) { return std::clamp(v, std::min(valueMin, valueMax), std::max(valueMin, valueMax)); };
    if (range == 0.0f) {
        snapped = true;
        return clampToRange(gridMin);
    }
    const GridCounts g = CountGrid(range, param.MajorGrid(), param.MinorGrid());
    const int64_t divisions = IsParameterHorizontalMinorGridVisible(ctx, param, owner, height)
                                  ? int64_t(g.numMajor) * g.minorPerMajor
                                  : int64_t(g.numMajor);
    const double t = double(value - gridMin) / range * double(divisions);
    const float down = float(std::floor(t) / double(divisions) * range + gridMin);
    const float up = float(std::ceil(t) / double(divisions) * range + gridMin);
    if (mode == SnapMode::Down || mode == SnapMode::Up) {
        snapped = true;
        return clampToRange(mode == SnapMode::Down ? down : up);
    }
    const float row = valueToRow(value);
    const float downDistance = std::abs(row - valueToRow(down));
    const float upDistance = std::abs(row - valueToRow(up));
    const float limit = float(paramValueSnapDistanceY);
    if (downDistance <= upDistance && downDistance < limit) {
        snapped = true;
        return clampToRange(down);
    }
    if (upDistance < downDistance && upDistance < limit) {
        snapped = true;
        return clampToRange(up);
    }
    return value;
}

float EditorUtils::ParameterValueToPixelY(const ParameterInfo& param, IParameterProvider* owner, float value,
                                          int32_t height, int32_t scrollY, float zoomY, int32_t margin)
{
    return ParameterValueRows::For(param, owner, height, scrollY, zoomY, margin).Row(value);
}

float EditorUtils::PixelYToParameterValue(const ParameterInfo& param, IParameterProvider* owner, float row,
                                          int32_t height, int32_t scrollY, float zoomY, int32_t margin, bool clamp)
{
    const float gridMin = param.GetGridMinValue(owner);
    const float range = param.GetGridRange(owner);
    const double span = (height - 2.0 * margin) * double(zoomY);
    const double fraction = span == 0.0 ? 1.0 : 1.0 - (row - margin + scrollY) / span;
    float value = float(fraction * range + gridMin);
    if (clamp) {
        const float lo = param.GetMinValue(owner), hi = param.GetMaxValue(owner);
        value = std::clamp(value, std::min(lo, hi), std::max(lo, hi));
    }
    return value;
}

int32_t EditorUtils::MatchesSnapPresetShortcut(const KeyEventArgs& e)
{
    const std::pair<Shortcut*, int32_t> table[] = {
        {Settings::SnapGrid11Shortcut, SnapPreset::OneBeat},       {Settings::SnapGrid12Shortcut, SnapPreset::OneHalfBeat},
        {Settings::SnapGrid13Shortcut, SnapPreset::OneThirdBeat},  {Settings::SnapGrid14Shortcut, SnapPreset::OneQuarterBeat},
        {Settings::SnapGrid16Shortcut, SnapPreset::OneSixthBeat},  {Settings::SnapGrid18Shortcut, SnapPreset::OneEightBeat},
    };
    for (const auto& [shortcut, preset] : table)
        if (shortcut && ShortcutMatches(*shortcut, e))
            return preset;
    return -1;
}

} // namespace ostra
