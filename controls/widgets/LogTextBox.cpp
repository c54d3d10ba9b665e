/*
 * Two lists are kept: the lines as added, which the copy command uses, and the wrapped rows, which
 * scrolling and drawing use. Scroll positions count wrapped rows, not pixels, and
 * UpdateScrollParams must run after the rows change so that maxScroll and scroll stay in range.
 * The scroll bar's position and size are computed from those values whenever needed, and dragging
 * turns the calculation round to get a row from a pointer position.
 */
#include "controls/widgets/LogTextBox.h"

#include <algorithm>
#include <cmath>

#include "controls/menu/ContextMenuOption.h"
#include "controls/window/ToolkitApplication.h"
#include "platform/Platform.h"
#include "platform/localization/LocalizedTexts.h"
#include "render/CommandList.h"
#include "render/DpiScaling.h"
#include "render/GraphicsBase.h"
#include "render/TextFlags.h"
#include "render/Theme.h"
#include "render/text/Fonts.h"

namespace ostra {

LocalizedString LogTextBox::CopyLogTextContext;
// Placed after the string's definition, so the string is constructed before the table that points
// to it.
static const LocalizedTexts LogTextBoxTexts{"LogTextBox", {{"CopyLogTextContext", &LogTextBox::CopyLogTextContext}}};

LogTextBox::LogTextBox(const ControlContext& ctx, int lineCount)
    : Control(ctx), numLines(lineCount), margin(Dpi().ScaleForWindow(4)), scrollBarWidth(Dpi().ScaleForWindow(10)),
      lineHeight(Dpi().ScaleForWindow(16))
{
    height = std::max(1, lineCount * lineHeight);
}

void LogTextBox::AddLine(const std::string& line)
{
    lines.push_back(line);
    MarkDirty();
    // At an unchanged width only the new line needs wrapping; the result is
    // the same as wrapping every line again.
    if (wrappedWidth == TextWidth()) {
        AppendWrapped(line);
        UpdateScrollParams();
    } else {
        // Wraps the whole log, including the line just stored, which is why the line is pushed
        // first.
        ConditionalUpdateWrappedLines();
    }
    // Comes after both branches, since each of them refreshes maxScroll.
    scroll = maxScroll;
}

void LogTextBox::Clear()
{
    if (lines.empty())
        return;
    lines.clear();
    // The recorded wrap width can stay: an empty list is right for any width.
    wrappedLines.clear();
    scroll = 0;
    UpdateScrollParams();
    MarkDirty();
}

void LogTextBox::AppendWrapped(const std::string& line)
{
    for (std::string& piece : GetFonts().FontMedium->SplitLongString(line, TextWidth()))
        wrappedLines.push_back(std::move(piece));
}

// Despite its name it tests nothing: each call wraps every line again and records the width used,
// which AddLine compares to decide whether its shortcut holds.
void LogTextBox::ConditionalUpdateWrappedLines()
{
    wrappedLines.clear();
    for (const std::string& line : lines)
        AppendWrapped(line);
    wrappedWidth = TextWidth();
    UpdateScrollParams();
}

void LogTextBox::UpdateScrollParams()
{
    // Twelve wrapped rows in a box of five give a maxScroll of 7; when everything fits it is 0.
    maxScroll = std::max(0, int(wrappedLines.size()) - numLines);
    // Pulls the position back if rows have gone, but does not move it forward.
    scroll = std::min(scroll, maxScroll);
}

bool LogTextBox::GetScrollBarParams(int& pos, int& size) const
{
    const int h = height;
    const int hidden = lineHeight * maxScroll;
    // The thumb takes the visible share of the content but at least a quarter of the height, so it
    // stays easy to grab. With height 80, rows of 16 and maxScroll 5, 80 pixels are hidden and the
    // thumb is 40 high.
    size = std::max(int(std::nearbyint(std::min(1.0, double(h) / (h + hidden)) * h)), h / 4);
    // In that example scroll 2 puts the thumb at 16 and scroll 5 at 40, flush with the bottom.
    // With nothing hidden the division is avoided and the thumb fills the bar.
    pos = hidden > 0 ? int(std::nearbyint(double(h - size) * scroll * lineHeight / hidden)) : 0;
    return true;
}

std::string LogTextBox::JoinedText() const
{
    std::string text;
    for (size_t i = 0; i < lines.size(); i++) {
        if (i > 0)
            text += "\r\n";
        text += lines[i];
    }
    return text;
}

void LogTextBox::OnResize(ResizeEventArgs&) { ConditionalUpdateWrappedLines(); }

void LogTextBox::OnPointerDown(PointerEventArgs& e)
{
    if (!e.Left() || e.X() <= width - scrollBarWidth)
        return;
    int pos = 0, size = 0;
    GetScrollBarParams(pos, size);
    if (e.Y() < pos) {
        // A press above or below the thumb moves three rows, the same step as the wheel.
        scroll = std::max(0, scroll - 3);
    } else if (e.Y() > pos + size) {
        scroll = std::min(maxScroll, scroll + 3);
    } else {
        CapturePointer();
        draggingScrollbars = true;
        // The thumb's and pointer's starting points are both kept, so the thumb does not jump to
        // the pointer when grabbed.
        captureScrollBarPos = pos;
        captureMouseY = e.Y();
    }
    MarkDirty();
}

void LogTextBox::OnPointerMove(PointerEventArgs& e)
{
    if (!draggingScrollbars)
        return;
    int pos = 0, size = 0;
    GetScrollBarParams(pos, size);
    const int track = height - size;
    int value = 0;
    // The inverse of the thumb calculation: with a track of 40, maxScroll 5 and a thumb grabbed at
    // 16, moving 8 pixels down gives 24 / 40 * 5, row 3.
    if (maxScroll > 0 && track > 0)
        value = int(std::nearbyint(double(captureScrollBarPos + e.Y() - captureMouseY) / track * maxScroll));
    SetAndMarkDirty(scroll, std::clamp(value, 0, maxScroll));
}

void LogTextBox::OnPointerUp(PointerEventArgs& e)
{
    // Any button release ends a drag, and the return keeps that release from also opening the
    // menu.
    if (draggingScrollbars) {
        draggingScrollbars = false;
        ReleasePointer();
        MarkDirty();
        return;
    }
    if (!e.Right())
        return;
    if (ToolkitApplication* app = App()) {
        std::vector<ContextMenuOption> options;
        // The text is joined when the menu opens and held by the option, so lines added while it
        // is open are not copied.
        options.emplace_back("MenuCopy", CopyLogTextContext.Value(),
                             [text = JoinedText()] { Platform::SetClipboardString(text); });
        app->ShowContextMenuAsync(std::move(options), ContextMenuFlags{}, Color());
    }
}

void LogTextBox::OnMouseWheel(PointerEventArgs& e)
{
    SetAndMarkDirty(scroll, std::clamp(e.ScrollY() < 0.0f ? scroll + 3 : scroll - 3, 0, maxScroll));
    e.MarkHandled();
}

void LogTextBox::OnRender(GraphicsBase& g)
{
    CommandList& c = g.DefaultCommandList();
    c.FillAndDrawRectangle(0.0f, 0.0f, float(width - 1), float(height), Theme::DarkGreyColor1, Theme::LightGreyColor1);
    // Stops at the box's row count or at the last wrapped row, whichever comes first.
    for (int j = 0; j < numLines && scroll + j < int(wrappedLines.size()); j++)
        c.DrawText(wrappedLines[size_t(scroll + j)], GetFonts().FontMedium, float(margin), float(j * lineHeight),
                   Theme::LightGreyColor1, TextMiddleLeft | TextClip, float(TextWidth()), float(lineHeight));
    const float x0 = float(width - scrollBarWidth), x1 = float(width - 1);
    c.FillAndDrawRectangle(x0, 0.0f, x1, float(height), Theme::DarkGreyColor3, Theme::LightGreyColor1);
    int pos = 0, size = 0;
    GetScrollBarParams(pos, size);
    c.FillAndDrawRectangle(x0, float(pos), x1, float(pos + size), Theme::MediumGreyColor1, Theme::LightGreyColor1);
}

} // namespace ostra
