#include <algorithm>
#include <cmath>

#include "editors/frame/EditorUtils.h"
#include "editors/frame/SnapPreset.h"
#include "model/parameters/ParameterInfo.h"
#include "model/samples/WaveTableSet.h"
#include "model/song/Song.h"
#include "model/song/Track.h"
#include "render/CommandList.h"
#include "render/DpiScaling.h"
#include "render/GraphicsBase.h"
#include "render/Theme.h"
#include "render/text/Font.h"
#include "render/window/ControlContext.h"

namespace ostra {

namespace {

constexpr Color OpaqueBlack = Color(0, 0, 0, 255);

} // namespace

void EditorUtils::RenderParameterHorizontalGrid(CommandList& c, const Font* font, const ControlContext& ctx,
                                                const ParameterInfo& param, IParameterProvider* owner,
                                                int32_t width, int32_t height, bool showLabels, bool centerLabels,
                                                bool minorLines, bool edgeLines, const ValueToRow& valueToRow)
{
    RenderHorizontalGridInternal(c, font, ctx, width, height, showLabels, centerLabels, minorLines, edgeLines,
                                 valueToRow, param.GetGridMinValue(owner), param.GetGridRange(owner),
                                 param.MajorGrid(), param.MinorGrid(),
                                 [&param](float v) { return param.Format(ParameterValue(v), StringFormatMode::Display); });
}

void EditorUtils::RenderWaveTableHorizontalGrid(CommandList& c, const Font* font, const ControlContext& ctx,
                                                const WaveTableSet& set, int32_t width, int32_t height,
                                                bool showLabels, bool centerLabels, bool minorLines, bool edgeLines,
                                                const ValueToRow& valueToRow)
{
    RenderHorizontalGridInternal(c, font, ctx, width, height, showLabels, centerLabels, minorLines, edgeLines,
                                 valueToRow, 0.0f, float(set.GridRange()), float(set.MajorGrid()), 1.0f,
                                 [](float v) { return std::to_string(int64_t(v)); });
}

void EditorUtils::RenderHorizontalGridInternal(CommandList& c, const Font* font, const ControlContext& ctx,
                                               int32_t width, int32_t height, bool showLabels, bool centerLabels,
                                               bool minorLines, bool edgeLines, const ValueToRow& valueToRow,
                                               float minimum, float range, float majorStep, float minorStep,
                                               const LabelFormatter& format)
{
    // Small ranges round these counts to 0; both divide below.
    const int32_t numMajor = std::max(1, Nearest(range / majorStep));
    const int32_t minorPerMajor = std::max(1, Nearest(majorStep / minorStep));
    const int64_t majorSpacing = height / numMajor;
    const int64_t minorSpacing = height / (int64_t(numMajor) * minorPerMajor);
    const bool drawMinor = minorLines && ctx.Dpi->ScaleForWindow(4.0f) < minorSpacing;
    const int32_t digitHeight = font ? font->ZeroHeight() : 0;
    const bool majorLabels = showLabels && font && majorSpacing >= 2 * digitHeight;
    const bool minorLabels = showLabels && font && minorSpacing >= 2 * digitHeight;
    const int32_t labelRise = ctx.Graphics->LineWidthBias() + digitHeight + 2;
    const Color labelColor = Theme::LightGreyColor1;
    auto drawLabel = [&](float v, float y) {
        const int flags = centerLabels ? TextCenter : TextLeft;
        c.DrawText(format(v), font, 0.0f, y - labelRise, labelColor, flags, float(width));
    };
    for (int32_t i = 0; i <= numMajor; ++i) {
        const float v = minimum + float(i) * majorStep;
        const float y = valueToRow(v);
        const bool edge = i == 0 || i == numMajor;
        if (!edge || edgeLines)
            c.DrawLine(0.0f, y, float(width), y, OpaqueBlack, edge && minorLines ? 3 : 1);
        if (majorLabels)
            drawLabel(v, y);
        if (i == numMajor || !drawMinor)
            continue;
        const Color minorColor = numMajor <= 1 ? OpaqueBlack : Color(0, 0, 0, 0x5C);
        for (int32_t j = 1; j < minorPerMajor; ++j) {
            const float mv = v + float(j) * minorStep;
            const float my = valueToRow(mv);
            c.DrawLine(0.0f, my, float(width), my, minorColor, 1);
            if (minorLabels)
                drawLabel(mv, my);
        }
    }
}

void EditorUtils::RenderPianoRollVerticalGrid(CommandList& c, const Theme& theme, const Track& track,
                                              const SnapPreset& preset, const TickToColumn& tickToColumn,
                                              int32_t firstBar, int32_t lastBar, int32_t height)
{
    const Song& song = *track.GetSong();
    const int32_t songLength = song.LengthInBars();
    for (int32_t bar = std::max(0, firstBar); bar <= lastBar && bar < songLength; ++bar) {
        const TimeSignature ts = song.GetTimeSignatureForBar(bar);
        const int32_t beatLength = 384 / ts.Lower();
        const int32_t barLength = song.GetBarLengthInTicks(bar);
        const int32_t beats = (barLength + beatLength - 1) / beatLength;
        const int32_t barStart = song.GetBarStartInTicks(bar);
        const int32_t instanceIndex = track.FindPatternInstanceIndexAtBar(bar);
        const bool insideInstance =
            instanceIndex >= 0 && track.PatternInstances()[size_t(instanceIndex)].Bar < bar;
        for (int32_t beat = 0; beat < beats; ++beat) {
            const int32_t beatStart = barStart + beat * beatLength;
            const float x = tickToColumn(beatStart, true);
            if (beatStart != 0) {
                if (beat == 0)
                    c.DrawLine(x, 0.0f, x, float(height), insideInstance ? Color(0, 0, 0, 108) : OpaqueBlack, 3);
                else
                    c.DrawLine(x, 0.0f, x, float(height), OpaqueBlack, 1);
            }
            if (preset.Unit == SnapUnit::Bar)
                continue;
            const int32_t parts = preset.Resolution.Denominator;
            for (int32_t i = 1; i < parts; ++i) {
                const float xi = tickToColumn(beatStart + beatLength * i / parts, true);
                c.DrawLine(xi, 0.0f, xi, float(height), theme.BlackColor.Transparent(0x5C), 1);
            }
        }
    }
    const float endX = tickToColumn(song.LengthInTicks(), true);
    c.DrawLine(endX, 0.0f, endX, float(height), OpaqueBlack, 3);
}

} // namespace ostra
