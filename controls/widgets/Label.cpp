/*
 * Changes to the text, the line mode, the minimum line count or the size lead to
 * AdjustHeightForMultiline, which rewraps the text and sets the height from the result. Rendering
 * then draws the stored lines, or the raw text in single-line mode, without measuring anything
 * again.
 */
#include "controls/widgets/Label.h"

#include <algorithm>

#include "render/CommandList.h"
#include "render/DpiScaling.h"
#include "render/GraphicsBase.h"
#include "render/TextFlags.h"
#include "render/Theme.h"
#include "render/text/Fonts.h"

namespace ostra {

// A null text is taken as an empty one.
Label::Label(const ControlContext& ctx, const char* text, bool multiline)
    : Control(ctx), text(text ? text : ""), multiline(multiline), font(GetFonts().FontMedium),
      color(Theme::LightGreyColor1)
{
    height = Dpi().ScaleForWindow(24);
    AdjustHeightForMultiline();
}

void Label::SetText(const std::string& value)
{
    if (SetAndMarkDirtyString(text, value))
        AdjustHeightForMultiline();
}

void Label::SetMultiline(bool value)
{
    if (SetAndMarkDirty(multiline, value))
        AdjustHeightForMultiline();
}

void Label::SetMinimumNumberOfLines(int value)
{
    if (SetAndMarkDirty(minNumLines, value))
        AdjustHeightForMultiline();
}

void Label::SetFont(const Font* value)
{
    font = value;
    MarkDirty();
}

void Label::SetColor(Color value)
{
    color = value;
    MarkDirty();
}

int Label::MeasureWidth() const { return font->MeasureString(text); }

int Label::AutosizeWidth()
{
    Resize(MeasureWidth(), height);
    return width;
}

void Label::AutoSizeHeight()
{
    // A multiline label already gets its height from its wrapped lines, so this acts on
    // single-line labels alone.
    if (!multiline)
        Resize(width, font->LineHeight());
}

void Label::OnResize(ResizeEventArgs&) { AdjustHeightForMultiline(); }

void Label::AdjustHeightForMultiline()
{
    if (!multiline) {
        // Single-line drawing reads text itself, so no wrapped lines are kept and the height is
        // left alone.
        lines.clear();
        return;
    }
    lines = font->SplitLongString(text, width - labelOffsetX, colored);
    // Two wrapped lines with a minimum of three and a line height of 16 give a height of 48. The
    // max below keeps the height at 1 or more when there are no lines.
    const int count = std::max(minNumLines, int(lines.size()));
    // Set directly: a resize notification here would wrap again.
    SetAndMarkDirty(height, std::max(1, font->LineHeight() * count));
    // The direct height change skips Resize, so the anchors are brought up to date here.
    UpdateAnchors();
}

void Label::OnRender(GraphicsBase& g)
{
    CommandList& c = g.DefaultCommandList();
    const Color shown = Enabled() ? color : Color::Lerp(color, Theme::DarkGreyColor2, 128);
    const int tags = colored ? TextColorTags : 0;
    if (multiline) {
        for (size_t i = 0; i < lines.size(); i++)
            c.DrawText(lines[i], font, float(labelOffsetX), float(int(i) * font->LineHeight()), shown,
                       TextTop | TextLeft | tags, 0.0f, float(height));
        return;
    }
    const int flags = (centered ? TextMiddleCenter : TextMiddleLeft) | (ellipsis ? TextEllipsis : 0) | tags;
    // The width is passed when centring or cutting with an ellipsis needs it; otherwise it is 0.
    c.DrawText(text, font, float(labelOffsetX), 0.0f, shown, flags, centered || ellipsis ? float(width) : 0.0f,
               float(height));
}

} // namespace ostra
