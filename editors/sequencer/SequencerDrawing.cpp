/*
 * Draws the striped bars, with labels on request, and the playhead. Positions are found by
 * dividing ticks by the zoom's ticks per pixel and subtracting the horizontal scroll. Fills and
 * lines, labels, and the playhead go into three separate command lists.
 */
#include "editors/sequencer/Sequencer.h"
#include "editors/frame/EditorUtils.h"
#include "model/song/Song.h"
#include "render/CommandList.h"
#include "render/GraphicsBase.h"
#include "render/Theme.h"
#include "render/text/Fonts.h"

namespace ostra {

void Sequencer::RenderBackground(GraphicsBase& g, int32_t firstBar, int32_t lastBar, int32_t height,
                                 bool drawLabels) const
{
    if (!song)
        return;
    CommandList& background = g.BackgroundCommandList();
    CommandList& labels = g.DefaultCommandList();
    const Font* font = GetFonts().FontSmall;
    // The last bar is included, and the range is trimmed to the bars that the song has.
    for (int32_t i = std::max(0, firstBar); i <= lastBar && i < song->LengthInBars(); ++i) {
        const int32_t start = song->GetBarStartInTicks(i);
        const int32_t ticks = song->GetBarLengthInTicks(i);
        const int32_t x0 = int32_t(start / ticksPerPixel) - ScrollX();
        // Computed from the end tick rather than from a rounded width, so that neighbours share an
        // edge. At 3 ticks per pixel, bars of 100 ticks end at 33, 66 and 100, without gaps.
        const int32_t x1 = int32_t((start + ticks) / ticksPerPixel) - ScrollX();
        // Zoomed far out, a bar can shrink to no pixels and is then left out.
        if (x1 == x0)
            continue;
        background.FillRectangle(float(x0), 0.0f, float(x1), float(height),
                                 (i & 1) ? Theme::DarkGreyColor2 : Theme::DarkGreyColor3);
        background.DrawLine(float(x1), 0.0f, float(x1), float(height), Theme::BlackColor);
        if (!drawLabels)
            continue;
        std::string label = std::to_string(i + 1);
        if (song->BarHasCustomTimeSignature(i)) {
            const std::string longLabel = label + " (" + song->GetTimeSignatureForBar(i).ToString() + ")";
            // The signature is added only if the longer text fits; otherwise the bar number stands
            // alone.
            if (font->MeasureString(longLabel) < x1 - x0)
                label = longLabel;
        }
        labels.PushTranslation(float(x0), 0.0f);
        labels.DrawText(label, font, 0.0f, 0.0f, Theme::LightGreyColor1, TextMiddleCenter | TextClip, float(x1 - x0),
                        float(rulerSizeY), 0.0f, float(x1 - x0));
        if (i == song->LoopPointBar() && bmpLoopPoint)
            labels.DrawTextureAtlas(bmpLoopPoint, float(GetTheme().MarginSmall),
                                    std::floor((float(height) - float(bmpLoopPoint.Height()) * imageScale) * 0.5f),
                                    imageScale, Theme::LightGreyColor1);
        labels.PopTransform();
    }
}

void Sequencer::RenderPlayHead(GraphicsBase& g, bool withImage, int32_t height, int32_t columnOffset) const
{
    const Color color = hoverPlayHead ? Theme::WhiteColor : Theme::LightGreyColor1;
    // While the playhead is being dragged this is the dragged tick, not the playing one.
    const int32_t x = int32_t(GetPlayheadRenderTick() / ticksPerPixel) - ScrollX();
    EditorUtils::RenderPlayHead(g.ForegroundCommandList(), color, Theme::DarkGreyColor1, bmpPlayHead, x, Width(), height,
                                withImage, columnOffset);
}

} // namespace ostra
