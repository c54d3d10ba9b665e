#include "app/toolbar/Timecode.h"

#include <cstdint>
#include <cstdio>

#include "app/OstraStudio.h"
#include "render/CommandList.h"
#include "render/DpiScaling.h"
#include "render/GraphicsBase.h"
#include "render/TextFlags.h"
#include "render/Theme.h"
#include "render/text/Fonts.h"

namespace ostra {

Timecode::Timecode(const ControlContext& ctx) : Control(ctx), cornerRadius(Dpi().ScaleForWindow(4))
{
    SetSupportsDoubleClick(false);
    UpdateFont();
}

std::string Timecode::Format(double seconds)
{
    const auto ms = int32_t(seconds * 1000.0);
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%03d", (ms / 60000) % 60, (ms / 1000) % 60, ms % 1000);
    return text;
}

void Timecode::UpdateFont()
{
    if (Width() == lastWidth && font)
        return;
    font = GetFonts().GetBestMatchingFontByWidth("00:00:000", Width(), false);
    if (!font)
        font = GetFonts().FontMedium;
    lastWidth = Width();
}

void Timecode::OnResize(ResizeEventArgs&) { UpdateFont(); }

void Timecode::OnRender(GraphicsBase& g)
{
    CommandList& c = g.DefaultCommandList();
    c.FillAndDrawRoundedRectangle(0.0f, 0.0f, float(Width()), float(Height()), cornerRadius,
                                  Color(0xFF000000u), Theme::LightGreyColor1);
    if (!font)
        return;
    const double t = OstraStudio::StaticInstance ? OstraStudio::StaticInstance->SongPlayerTimeSeconds() : 0.0;
    const std::string text = Format(t);
    const int digitWidth = font->MeasureString("0");
    const int colonWidth = font->MeasureString(":");
    int x = Width() / 2 - (2 * colonWidth + 7 * digitWidth) / 2;
    for (char ch : text) {
        const int cell = ch == ':' ? colonWidth : digitWidth;
        c.DrawText(std::string_view(&ch, 1), font, float(x), 0.0f, Theme::LightGreyColor1, TextMiddleCenter,
                   float(cell), float(Height()));
        x += cell;
    }
}

} // namespace ostra
