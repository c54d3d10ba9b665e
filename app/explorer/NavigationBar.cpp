/*
 * Lays out, draws and hit-tests a row of clickable links. AddLink and OnResize only set
 * needsRebuild; the next render or hit test then runs the layout through ConditionalBuildPath, so
 * several links can be added for the cost of one layout. The positions stored in each Link are
 * shared by OnRender and GetLinkAt, which keeps what is drawn and what can be clicked in step.
 * Clicks, tooltips and the cursor go through GetLinkAt.
 */
#include "app/explorer/NavigationBar.h"

#include <cmath>

#include "render/CommandList.h"
#include "render/DpiScaling.h"
#include "render/GraphicsBase.h"
#include "render/TextFlags.h"
#include "render/text/Fonts.h"

namespace ostra {

NavigationBar::NavigationBar(const ControlContext& ctx)
    : Control(ctx), spacing(Dpi().ScaleForWindow(1.0f)), font(GetFonts().FontMedium)
{
    Resize(width, Dpi().ScaleForWindow(20.0f), false);
}

// The returned reference points into the links vector, so the next AddLink or Clear can leave it
// dangling.
NavigationBar::Link& NavigationBar::AddLink(const std::string& icon, const std::string& label,
                                            const std::string& tooltip, Color color, std::function<void()> action)
{
    Link link;
    link.Icon = icon;
    link.Label = label;
    link.Tooltip = tooltip;
    link.Color = color;
    link.Action = std::move(action);
    links.push_back(std::move(link));
    needsRebuild = true;
    return links.back();
}

void NavigationBar::SetFont(const ostra::Font* value)
{
    font = value;
    BuildPath();
}

void NavigationBar::BuildPath()
{
    // Labels dropped by an earlier pass are restored first, so they come back when the bar has
    // grown wider.
    for (Link& link : links) {
        link.DisplayLabel = link.Label;
        link.IconRef = Graphics().GetTextureAtlasRef(link.Icon);
    }
    int total = BuildPathInternal();
    // Drops one label per round, from the left. With width 100, spacing 1, icons 16, labels 40 and
    // arrow 10, two links need 57 + 10 + 57 = 124; without the first label they need 17 + 10 + 57
    // = 84, which fits.
    for (size_t i = 0; total > width && i + 1 < links.size(); i++) {
        links[i].DisplayLabel.reset();
        total = BuildPathInternal();
    }
    MarkDirty();
}

void NavigationBar::ConditionalBuildPath()
{
    if (!needsRebuild)
        return;
    BuildPath();
    needsRebuild = false;
}

int NavigationBar::BuildPathInternal()
{
    int x = 0;
    for (size_t i = 0; i < links.size(); i++) {
        Link& link = links[i];
        // A link whose icon gives no atlas reference takes no space, and its -1 positions keep it
        // from being drawn or hit.
        if (!link.IconRef) {
            link.HitMinX = link.HitMaxX = -1;
            link.NextPosX = -1;
            continue;
        }
        link.HitMinX = x;
        const int iconWidth = int(std::lround(float(link.IconRef.Width()) * imageScale));
        const int iconHeight = int(std::lround(float(link.IconRef.Height()) * imageScale));
        link.IconPosX = x;
        link.IconPosY = (height - iconHeight) / 2;
        x += spacing + iconWidth;
        if (link.DisplayLabel) {
            link.LabelPosX = x;
            x += font->MeasureString(*link.DisplayLabel);
        } else {
            link.LabelPosX = -1;
        }
        link.HitMaxX = x;
        if (i + 1 == links.size()) {
            link.NextPosX = -1;
        } else {
            link.NextPosX = x;
            x += font->MeasureString(Arrow);
        }
    }
    return x;
}

int NavigationBar::GetLinkAt(int x)
{
    ConditionalBuildPath();
    // Both ends of a link's range are inclusive, and an x over an arrow belongs to no link. The
    // HitMinX >= 0 test keeps an x of -1 from matching a skipped link.
    for (size_t i = 0; i < links.size(); i++)
        if (links[i].HitMinX <= x && x <= links[i].HitMaxX && links[i].HitMinX >= 0)
            return int(i);
    return -1;
}

void NavigationBar::ClickLinkAt(int x)
{
    const int index = GetLinkAt(x);
    if (index < 0)
        return;
    // The action usually makes the explorer clear this bar; keep it alive.
    const std::function<void()> action = links[size_t(index)].Action;
    if (action)
        action();
}

void NavigationBar::OnResize(ResizeEventArgs&) { needsRebuild = true; }

void NavigationBar::OnPointerDown(PointerEventArgs& e)
{
    // A touch is left to OnTouchClick; acting here as well would run the link twice.
    if (!e.IsTouchEvent())
        ClickLinkAt(e.X());
}

void NavigationBar::OnTouchClick(PointerEventArgs& e) { ClickLinkAt(e.X()); }

void NavigationBar::OnPointerMove(PointerEventArgs& e)
{
    const int index = GetLinkAt(e.X());
    SetToolTip(index >= 0 ? "<MouseLeft> " + links[size_t(index)].Tooltip : std::string());
}

void NavigationBar::GetCursor(Point windowPos, CursorHandle& cursor)
{
    // The ancestors would put their own cursor back over a link.
    Control::GetCursor(windowPos, cursor);
    if (GetLinkAt(WindowToControl(windowPos).x) >= 0)
        cursor = Cursors::PointingHand;
}

void NavigationBar::OnRender(GraphicsBase& g)
{
    ConditionalBuildPath();
    CommandList& c = g.DefaultCommandList();
    for (size_t i = 0; i < links.size(); i++) {
        const Link& link = links[i];
        if (!link.IconRef)
            continue;
        c.DrawTextureAtlas(link.IconRef, float(link.IconPosX), float(link.IconPosY), imageScale, link.Color);
        if (link.DisplayLabel) {
            if (i + 1 < links.size()) {
                c.DrawText(*link.DisplayLabel, font, float(link.LabelPosX), 0.0f, link.Color, TextMiddleLeft, 0.0f,
                           float(height));
            } else if (width - link.LabelPosX > 0) {
                c.DrawText(*link.DisplayLabel, font, float(link.LabelPosX), 0.0f, link.Color,
                           TextMiddleLeft | TextEllipsis | TextClip, float(width - link.LabelPosX), float(height));
            }
        }
        if (link.NextPosX >= 0)
            c.DrawText(Arrow, font, float(link.NextPosX), 0.0f, link.Color, TextMiddleLeft, 0.0f, float(height));
    }
}

} // namespace ostra
