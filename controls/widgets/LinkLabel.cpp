/*
 * The measured width of the text serves three ends: the control's initial size, the hover range
 * and the length of the underline. Hover in turn decides the cursor, and a left press hands the
 * URL to the platform.
 */
#include "controls/widgets/LinkLabel.h"

#include "platform/Platform.h"
#include "render/CommandList.h"
#include "render/DpiScaling.h"
#include "render/GraphicsBase.h"
#include "render/TextFlags.h"
#include "render/Theme.h"
#include "render/text/Fonts.h"

namespace ostra {

LinkLabel::LinkLabel(const ControlContext& ctx, const std::string& text, const std::string& url)
    : Control(ctx), text(text), url(url), lineOffset(Dpi().ScaleForFont(4))
{
    Resize(TextWidth(), Dpi().ScaleForFont(24), false);
}

int LinkLabel::TextWidth() const { return GetFonts().FontMedium->MeasureString(text); }

void LinkLabel::OnPointerDown(PointerEventArgs& e)
{
    if (e.Left())
        Platform::OpenUrl(url);
}

void LinkLabel::OnPointerMove(PointerEventArgs& e)
{
    // Tested against the text rather than the control, which may have been made wider; the range
    // is half-open.
    SetAndMarkDirty(hover, e.X() >= 0 && e.X() < TextWidth());
}

void LinkLabel::OnPointerLeave() { SetAndMarkDirty(hover, false); }

void LinkLabel::GetCursor(Point windowPos, CursorHandle& cursor)
{
    // The base class goes first so that the hand can replace its choice.
    Control::GetCursor(windowPos, cursor);
    if (hover)
        cursor = Cursors::PointingHand;
}

void LinkLabel::OnRender(GraphicsBase& g)
{
    CommandList& c = g.DefaultCommandList();
    c.DrawText(text, GetFonts().FontMedium, 0.0f, 0.0f, Theme::LightGreyColor1, TextMiddleLeft, 0.0f, float(height));
    // Measured up from the bottom: before scaling, height 24 and offset 4 put the line at 20.
    const float y = float(height - lineOffset);
    c.DrawLine(0.0f, y, float(TextWidth()), y, Theme::LightGreyColor1, 1);
}

} // namespace ostra
