#include "app/root/Toast.h"

#include <algorithm>
#include <cmath>

#include "controls/window/ControlWindow.h"
#include "controls/window/TopContainer.h"
#include "render/CommandList.h"
#include "render/DpiScaling.h"
#include "render/text/Font.h"
#include "render/text/Fonts.h"
#include "render/GraphicsBase.h"
#include "render/TextFlags.h"
#include "render/Theme.h"

namespace ostra {

namespace {

std::vector<std::string> SplitNonEmptyLines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = std::min(text.find('\n', start), text.size());
        if (end > start)
            lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

} // namespace

Toast::Toast(const ControlContext& ctx) : Container(ctx)
{
    visible = false;
    clipLayer = 2000;
}

void Toast::Initialize(const std::string& text, ToastFlags f, std::function<void()> click)
{
    flags = f;
    originalText = text;
    action = std::move(click);
    lines = SplitNonEmptyLines(text);
    alpha = 0.0f;
    SetVisible(true);
    clipRegion = true;
    SetClipRegionRoundedCorners(GetTheme().CornerRadius, RoundedRectangleSides::AllSides,
                                RoundedCornerColors(Theme::LightGreyColor1), RoundedClipRegionOption::Outline);
    SetDurationFromFlags();
    springTime = 0.0f;
    timer = duration;
    font = GetFonts().FontMedium;
    pad = Dpi().ScaleForWindow(DefaultPad);
    posFromBottom = Dpi().ScaleForWindow(DefaultPositionFromBottom);
    Reposition();
    MarkDirty();
    if (!ticking) {
        ticking = true;
        RequestTickEnabled(true);
    }
}

void Toast::SetDurationFromFlags()
{
    duration = (flags & ToastExtraLongDuration) ? 7.0f
               : (flags & ToastLongDuration)    ? 5.0f
               : (flags & ToastSticky)          ? 10000.0f
                                                : 2.5f;
}

void Toast::ResetDuration()
{
    SetDurationFromFlags();
    timer = std::max(timer, duration);
    springTime = 0.0f;
    alpha = 1.0f;
    MarkDirty();
}

void Toast::Reposition()
{
    if (lines.empty() || !font)
        return;
    int textWidth = 0;
    for (const std::string& line : lines)
        textWidth = std::max(textWidth, font->MeasureString(line));
    const int lineHeight = font->LineHeight();
    TopContainer* root = window ? window->Root() : nullptr;
    const Rectangle r = root ? root->ToastWindowRectangle() : Rectangle(0, 0, width, height);
    const int w = textWidth + 2 * pad;
    const int h = int(lines.size()) * lineHeight + 2 * pad;
    basePosX = r.x + (r.width - textWidth - 2 * pad) / 2;
    Move(basePosX, r.y + r.height - h - posFromBottom, w, h, true, false, false);
}

float Toast::CalculateAlpha() const
{
    return std::min(std::clamp((duration - timer) * 4.0f, 0.0f, 1.0f), std::clamp(timer * 4.0f, 0.0f, 1.0f));
}

float Toast::Spring(float t, float amplitude, float damping, float frequency, float chirp)
{
    return std::sin((chirp * t + frequency) * t) * std::exp(-damping * t) * amplitude;
}

void Toast::Tick(float dt)
{
    Container::Tick(dt);
    if (timer > 0.0f) {
        timer = std::max(0.0f, timer - dt);
        if (timer == 0.0f) {
            lines.clear();
            action = nullptr;
            duration = 0.0f;
            SetVisible(false);
            ticking = false;
            RequestTickEnabled(false);
        }
        SetAndMarkDirty(alpha, CalculateAlpha());
        if (flags & ToastShake)
            Move(basePosX + int(Spring(springTime, 100.0f * Dpi().Font(), 5.0f, 20.0f, 40.0f)), top, false);
    }
    springTime += dt;
}

void Toast::Render(GraphicsBase& g)
{
    clipAlpha = std::max(alpha, 0.001f);
    Container::Render(g);
}

void Toast::OnRender(GraphicsBase& g)
{
    CommandList& list = g.GetCommandList(GraphicsLayer::Default);
    if (clipRegion)
        list.FillClipRegion(Theme::DarkGreyColor1);
    const int lineHeight = font ? font->LineHeight() : 0;
    for (size_t i = 0; i < lines.size(); i++)
        list.DrawText(lines[i], font, 0, float(pad + int(i) * lineHeight), Theme::LightGreyColor1, TextMiddleCenter,
                      float(width), float(lineHeight));
}

// A click runs the action; it neither hides nor shortens the notice.
void Toast::OnPointerDown(PointerEventArgs&)
{
    if (action)
        action();
}

} // namespace ostra
