/*
 * Paints back to front inside one clip region: background, then line or trace, then the text. The
 * trace points stay in their unit ranges and a pushed transform stretches them to the panel, so
 * resizing needs no new geometry. Each pushed transform is popped before the text is drawn, which
 * therefore uses panel coordinates.
 */
#include "render/oscilloscope/OscilloscopeDrawing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "render/CommandList.h"
#include "render/DpiScaling.h"
#include "render/TextFlags.h"
#include "render/Theme.h"
#include "render/text/Fonts.h"
#include "render/types/Color.h"

namespace ostra {

namespace {

constexpr Color kClipColor = Color::FromArgb(240, 96, 96);

} // namespace

Color OscilloscopeDrawing::TraceColor(double lastClipTime, double now)
{
    // A clip 0.125 s ago gives 0.5, halfway to grey. The view's default clip time of -1000 with
    // now at 0 gives 4000, clamped to 1, so plain grey.
    const float fade = float(std::clamp((now - lastClipTime) * ClipFadeRate, 0.0, 1.0));
    return Color::Lerp(kClipColor, Theme::LightGreyColor1, fade);
}

std::string OscilloscopeDrawing::FormatCpuUsage(float usage)
{
    // One decimal rounded half away from zero, built from integers so the
    // process locale cannot change the separator.
    const long tenths = std::lround(double(usage) * 1000.0);
    char text[32];
    // The sign is printed apart because integer division drops it for small values: -4 tenths has
    // a whole part of 0. A usage of 0.125 gives 125 tenths and prints "CPU 12.5%".
    std::snprintf(text, sizeof text, "CPU %s%ld.%ld%%", tenths < 0 ? "-" : "", std::labs(tenths) / 10,
                  std::labs(tenths) % 10);
    return text;
}

void OscilloscopeDrawing::Draw(CommandList& list, const Fonts& fonts, const Theme& theme, const DpiScaling& dpi,
                               int width, int height, int cornerRadius, const OscilloscopeView& view)
{
    list.PushClipRegion(0.0f, 0.0f, float(width), float(height), 1.0f, cornerRadius, RoundedClipRegionOption::Outline,
                        theme.LightGreyColor1);
    list.FillRectangle(0.0f, 0.0f, float(width), float(height), theme.BlackColor);

    if (view.geometry.empty()) {
        list.PushTranslation(0.0f, float(height / 2));
        list.DrawLine(0.0f, 0.0f, float(width), 0.0f, theme.LightGreyColor1, 1, false, false);
        list.PopTransform();
    } else {
        // The negative vertical scale makes positive samples point up: at height 40, y = 1 lands
        // on 20 - 20 = 0, the top edge.
        list.PushTransform(0.0f, float(height / 2), float(width), -float(height / 2));
        list.DrawNiceSmoothLine(view.geometry, TraceColor(view.lastClipTime, view.now), 2, true, false, false);
        list.PopTransform();
    }

    if (view.cpuUsage >= 0.0f && fonts.FontVerySmall) {
        const float s = dpi.Window();
        list.DrawText(FormatCpuUsage(view.cpuUsage), fonts.FontVerySmall, s, s, theme.LightGreyColor1,
                      TextBottomLeft, 0.0f, float(height) - 2.0f * s);
    }
    list.PopClipRegion();
}

} // namespace ostra
