/*
 * Draws a tooltip from the right edge leftwards, using a table of special names that the
 * constructor fills once with scaled sizes. OnRender splits the text into lines and each line at
 * the angle brackets, then looks every piece up in that table. A hit with a texture becomes an
 * image, a hit without one a key cap, and a miss plain text.
 */
#include "controls/TooltipLabel.h"

#include <cmath>
#include <string_view>
#include <vector>

#include "render/CommandList.h"
#include "render/DpiScaling.h"
#include "render/GraphicsBase.h"
#include "render/TextFlags.h"
#include "render/Theme.h"
#include "render/text/Fonts.h"

namespace ostra {

namespace {

// Treats each character of separators as a separator of its own and keeps only non-empty runs:
// "<Ctrl><Z> Undo" split at "<>" gives "Ctrl", "Z" and " Undo", with the space kept.
std::vector<std::string> SplitDroppingEmpty(const std::string& text, std::string_view separators)
{
    std::vector<std::string> pieces;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = text.find_first_of(separators, start);
        const size_t stop = end == std::string::npos ? text.size() : end;
        if (stop > start)
            pieces.push_back(text.substr(start, stop - start));
        // Has to leave before the increment below: npos + 1 wraps to 0 and the loop would start
        // over.
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return pieces;
}

} // namespace

TooltipLabel::TooltipLabel(const ControlContext& ctx)
    : Control(ctx), tooltipSingleLinePosY(Dpi().ScaleForWindow(12)), tooltipMultiLinePosY(Dpi().ScaleForWindow(4)),
      tooltipLineSizeY(Dpi().ScaleForWindow(17)), tooltipSpecialCharSizeX(Dpi().ScaleForWindow(16)),
      tooltipSpecialCharSizeY(Dpi().ScaleForWindow(15))
{
    AddKeyCap("Shift", 32);
    AddKeyCap("Space", 38);
    AddKeyCap("Home", 38);
    AddKeyCap("Ctrl", 28);
    AddKeyCap("ForceCtrl", 28);
    AddKeyCap("Alt", 24);
    AddKeyCap("Tab", 24);
    AddKeyCap("Enter", 38);
    AddKeyCap("Esc", 24);
    AddKeyCap("Del", 24);
    for (int i = 1; i <= 9; i++)
        AddKeyCap("F" + std::to_string(i), 18);
    for (int i = 10; i <= 12; i++)
        AddKeyCap("F" + std::to_string(i), 24);
    for (const char* image : {"Drag", "MouseLeft", "MouseRight", "MouseWheel"})
        AddImage(image, 2.0f);
    AddImage("Warning", 0.0f);
    for (char c = 'A'; c <= 'Z'; c++)
        specialCharacters[std::string(1, c)] = {TextureAtlasRef(), tooltipSpecialCharSizeX, 0, 0.0f};
    for (char c = '0'; c <= '9'; c++)
        specialCharacters[std::string(1, c)] = {TextureAtlasRef(), tooltipSpecialCharSizeX, 0, 0.0f};
    specialCharacters["~"] = {TextureAtlasRef(), tooltipSpecialCharSizeX, 0, 0.0f};
    // Second pass over the table: images were entered with width 0 and take it from their texture
    // here, while key caps keep the width they were given. The height is the same for both.
    for (auto& [name, special] : specialCharacters) {
        if (special.Texture)
            special.Width = special.Texture.Width();
        special.Height = tooltipSpecialCharSizeY;
    }
}

void TooltipLabel::AddKeyCap(const std::string& name, int widthUnits)
{
    // The empty texture reference is what marks an entry as a key cap for OnRender.
    specialCharacters[name] = {TextureAtlasRef(), Dpi().ScaleForWindow(float(widthUnits)), 0, 0.0f};
}

void TooltipLabel::AddImage(const std::string& name, float offsetUnits)
{
    specialCharacters[name] = {Graphics().GetTextureAtlasRef(name), 0, 0, float(Dpi().ScaleForWindow(offsetUnits))};
}

void TooltipLabel::OnRender(GraphicsBase& g)
{
    const std::string text = ToolTip();
    // Returns before the clip region is pushed, so that each push keeps its pop.
    if (text.empty() || Width() < 2)
        return;
    CommandList& c = g.DefaultCommandList();
    const Font* font = GetFonts().FontMedium;
    const float scaling = Dpi().Window();
    c.PushClipRegion(0.0f, 0.0f, float(Width()), float(Height()), 1.0f);
    c.FillRectangle(0.0f, 0.0f, float(Width()), float(Height()), Theme::DarkGreyColor2);
    const std::vector<std::string> lines = SplitDroppingEmpty(text, "\n");
    // Empty lines are already dropped, so "Play" followed by a line break still counts as a single
    // line and gets the single-line position.
    int y = lines.size() == 1 ? tooltipSingleLinePosY : tooltipMultiLinePosY;
    // Not reset between lines: a line's rightmost cap counts the line above's
    // leftmost piece as its neighbour.
    bool previousWasKeyCap = false;
    for (const std::string& line : lines) {
        const std::vector<std::string> pieces = SplitDroppingEmpty(line, "<>");
        // x is the left edge of the piece last drawn; each piece moves it left by its own width
        // before drawing. In a strip 200 wide, " Play" measuring 30 lands at 170 and a 16 wide
        // image before it at 154.
        int x = Width();
        for (auto it = pieces.rbegin(); it != pieces.rend(); ++it) {
            // The match is exact, including case and spaces. As the brackets are gone by now, a
            // piece that is just "A" becomes a key cap even if it stood without them.
            const auto found = specialCharacters.find(*it);
            if (found == specialCharacters.end()) {
                x -= font->MeasureString(*it);
                c.DrawText(*it, font, float(x), float(y), Theme::LightGreyColor1);
                previousWasKeyCap = false;
                continue;
            }
            const TooltipSpecialCharacter& special = found->second;
            x -= special.Width;
            if (special.Texture) {
                c.DrawTextureAtlas(special.Texture, float(x), float(y) + special.OffsetY, 1.0f, Theme::LightGreyColor1);
                previousWasKeyCap = false;
                continue;
            }
            // Keeps neighbouring caps apart by one scaled pixel. At scaling 1 and x = 100, the "Z"
            // of "<Ctrl><Z>" (16 wide) goes to 84 and "Ctrl" (28 wide) to 84 - 28 - 1 = 55.
            if (previousWasKeyCap)
                x -= int(std::lround(scaling));
            const float top = float(y) + special.OffsetY;
            c.DrawRoundedRectangle(float(x), top, float(x + special.Width - int(scaling)), top + float(special.Height),
                                   GetTheme().CornerRadius / 2, 1, Theme::LightGreyColor1);
            c.DrawText(*it, font, float(x), float(y), Theme::LightGreyColor1, TextCenter, float(special.Width));
            previousWasKeyCap = true;
        }
        // Nothing stops at the bottom edge; lines beyond it are cut by the clip region.
        y += tooltipLineSizeY;
    }
    c.PopClipRegion();
}

} // namespace ostra
