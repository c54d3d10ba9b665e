#include <algorithm>
#include <cstdio>

#include "editors/frame/EditorUtils.h"
#include "model/song/Channel.h"
#include "model/song/Song.h"
#include "model/song/Track.h"
#include "render/CommandList.h"
#include "render/DpiScaling.h"
#include "render/GraphicsBase.h"
#include "render/Theme.h"
#include "render/text/Fonts.h"
#include "render/window/ControlContext.h"

namespace ostra {

namespace {

constexpr Color OpaqueBlack = Color(0, 0, 0, 255);

std::string ThreeDigits(int32_t value)
{
    char text[16];
    std::snprintf(text, sizeof(text), "%03d", value);
    return text;
}

} // namespace

void EditorUtils::EnsureBeatLabelSizes(const ControlContext& ctx)
{
    if (beatLabelPosX >= 0)
        return;
    beatLabelPosX = ctx.Dpi->ScaleForWindow(3.0f);
    beatLabelSizeX = ctx.Fonts->FontSmall->MeasureString("88.88");
}

void EditorUtils::RenderTimelineBackgroundAndPatterns(const ControlContext& ctx, const Track& track,
                                                      int32_t firstBar, int32_t lastBar, int32_t width,
                                                      int32_t height, const TickToColumn& tickToColumn)
{
    EnsureBeatLabelSizes(ctx);
    const Song& song = *track.GetSong();
    const int32_t half = height / 2;
    const int32_t songLength = song.LengthInBars();
    const Font* font = ctx.Fonts->FontSmall;
    CommandList& lines = ctx.Graphics->DefaultCommandList();
    CommandList& blocks = ctx.Graphics->BackgroundCommandList();
    const Color black = Theme::BlackColor;
    const Color text = Theme::LightGreyColor1;

    scratchLongPatterns.assign(size_t(songLength) + 1, false);
    for (const PatternInstance& instance : track.PatternInstances())
        if (instance.Len >= 2)
            for (int32_t b = instance.Bar + 1; b < instance.Bar + instance.Len && b <= songLength; ++b)
                if (b >= 0)
                    scratchLongPatterns[size_t(b)] = true;

    for (int32_t bar = std::max(0, firstBar); bar <= lastBar && bar < songLength; ++bar) {
        const float x = tickToColumn(song.GetBarStartInTicks(bar), true);
        if (bar != 0)
            lines.DrawLine(x, 0.0f, x, float(scratchLongPatterns[size_t(bar)] ? half : height), black, 3);
        const TimeSignature ts = song.GetTimeSignatureForBar(bar);
        const int32_t beatTicks = 384 / ts.Lower();
        const float beatWidth = tickToColumn(beatTicks, false);
        if (float(beatLabelPosX) + beatWidth > float(beatLabelSizeX)) {
            for (int32_t beat = 0; beat < ts.Upper(); ++beat) {
                const std::string label = std::to_string(bar + 1) + "." + std::to_string(beat + 1);
                lines.DrawText(label, font, x + float(beatLabelPosX) + float(beat) * beatWidth, 1.0f, text,
                               TextMiddleLeft, 0.0f, float(half) - 1.0f);
            }
        } else {
            const float barWidth = tickToColumn(song.GetBarLengthInTicks(bar), false);
            lines.DrawText(std::to_string(bar + 1), font, x, 0.0f, text, TextMiddleCenter, barWidth, float(half));
        }
    }
    const float endX = tickToColumn(song.LengthInTicks(), true);
    lines.DrawLine(endX, 0.0f, endX, float(height), OpaqueBlack, 3);

    const Color channelColor = track.GetChannel() ? track.GetChannel()->GetColor() : Theme::LightGreyColor1;
    for (const PatternInstance& instance : track.PatternInstances()) {
        if (instance.Bar > lastBar || instance.BarPlusLen() <= firstBar || instance.Bar < 0 ||
            instance.BarPlusLen() > songLength)
            continue;
        const float x0 = tickToColumn(song.GetBarStartInTicks(instance.Bar), true);
        const float x1 = tickToColumn(song.GetBarStartInTicks(instance.BarPlusLen()), true);
        blocks.FillRectangle(x0, float(half), x1, float(height), channelColor);
        if (instance.Pattern)
            lines.DrawText(ThreeDigits(instance.Pattern->NameIndex()), font, x0, float(half), black,
                           TextMiddleCenter | TextClip, x1 - x0, float(height - half), x0, x1);
    }
    for (const int32_t y : {0, half, height})
        lines.DrawLine(0.0f, float(y), float(width), float(y), black, 1);
}

void EditorUtils::RenderPlayHead(CommandList& c, Color color, Color imageTint, const TextureAtlasRef& image,
                                 int32_t x, int32_t width, int32_t height, bool withImage, int32_t columnOffset)
{
    if (x < 0 || x >= width)
        return;
    const float column = float(x + columnOffset);
    if (!withImage) {
        c.DrawLine(column, 0.0f, column, float(height), color, 2);
        return;
    }
    const float centreY = float(height) / 2.0f;
    c.FillCircle(column, centreY, (height - 2) / 2, color, true);
    c.DrawLine(column, centreY, column, float(4 * height), color, 2);
    if (image)
        c.DrawTextureAtlasCentered(image, column - float(image.Width()) / 2.0f, 0.0f, float(image.Width()),
                                   float(height), 1.0f, imageTint);
}

void EditorUtils::RenderLoopReleaseLines(CommandList& c, const Theme& theme, bool showLoop, bool showRelease,
                                         int32_t loopX, int32_t releaseX, int32_t height, int32_t highlighted,
                                         bool thick)
{
    (void)theme;
    const int lineWidth = thick ? 3 : 1;
    if (showLoop)
        c.DrawLine(float(loopX), 0.0f, float(loopX), float(height),
                   highlighted == 0 ? Theme::WhiteColor : Theme::LightGreyColor1, lineWidth);
    if (showRelease)
        c.DrawLine(float(releaseX), 0.0f, float(releaseX), float(height),
                   highlighted == 1 ? Theme::WhiteColor : Theme::LightGreyColor1, lineWidth);
}

void EditorUtils::RenderLoopReleaseGizmos(CommandList& c, const Theme& theme, const TextureAtlasRef& loopImage,
                                          const TextureAtlasRef& releaseImage, bool showLoop, bool showRelease,
                                          int32_t loopX, int32_t releaseX, int32_t size, int32_t highlighted)
{
    (void)theme;
    auto draw = [&](const TextureAtlasRef& image, int32_t x, bool lit) {
        const Color color = lit ? Theme::WhiteColor : Theme::LightGreyColor1;
        c.FillCircle(float(x), float(size) / 2.0f, (size - 2) / 2, color, true);
        c.DrawLine(float(x), float(size) / 2.0f, float(x), float(2 * size), color, 3);
        if (image)
            c.DrawTextureAtlasCentered(image, float(x) - float(image.Width()) / 2.0f, 0.0f, float(image.Width()),
                                       float(size), 1.0f, Theme::DarkGreyColor1);
    };
    if (showLoop)
        draw(loopImage, loopX, highlighted == 0);
    if (showRelease)
        draw(releaseImage, releaseX, highlighted == 1);
}

} // namespace ostra
