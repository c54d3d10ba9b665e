/*
 * Keeps two lengths for one bar: the reported progress and the one drawn. SetProgress stores the
 * target, Tick moves the drawn value towards it, and OnRender fills from the drawn value alone.
 */
#include "controls/dialogs/ProgressBar.h"

#include <algorithm>
#include <cmath>

#include "render/CommandList.h"
#include "render/DpiScaling.h"
#include "render/GraphicsBase.h"
#include "render/Theme.h"

namespace ostra {

ProgressBar::ProgressBar(const ControlContext& ctx) : ClippedControl(ctx)
{
    height = Dpi().ScaleForWindow(16);
    clipRegion = true;
    SetClipRegionRoundedCorners(GetTheme().CornerRadius, RoundedRectangleSides::AllSides,
                                RoundedCornerColors(Theme::LightGreyColor1), RoundedClipRegionOption::Outline);
    RequestTickEnabled(true);
}

void ProgressBar::SetProgress(float value)
{
    // std::clamp passes NaN through, so it is turned into 0 first.
    value = std::clamp(std::isnan(value) ? 0.0f : value, 0.0f, 1.0f);
    if (value == progress)
        return;
    if (value < progress || value == 1.0f)
        visibleProgress = value;
    progress = value;
    MarkDirty();
}

// Eased per frame, not per second, so the drawn length moves in whole pixels.
void ProgressBar::Tick(float delta)
{
    Control::Tick(delta);
    if (width <= 0)
        return;
    // Covers a tenth of the gap per tick, rounded to a pixel: at width 300, from 0 towards 0.5,
    // the first step is 0.05, or 15 pixels. A width of 0 would divide by zero here.
    const float eased = std::round((visibleProgress * 0.9f + progress * 0.1f) * float(width)) / float(width);
    SetAndMarkDirty(visibleProgress, eased);
}

void ProgressBar::OnRender(GraphicsBase& g)
{
    if (!Rendering.Empty())
        Rendering.Raise(g);
    CommandList& c = g.DefaultCommandList();
    c.FillClipRegion(Theme::DarkGreyColor1);
    if (visibleProgress > 0.0f)
        c.FillRectangle(0.0f, 0.0f, std::round(visibleProgress * float(width)), float(height),
                        Color::Lerp(Theme::DarkGreyColor2, Theme::LightGreyColor1, 50));
}

} // namespace ostra
