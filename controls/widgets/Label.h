/*
 * The wrapped lines are a cache built from the text, the font and the width, and in multiline mode
 * the height is an output of that cache rather than something the caller chooses.
 */
#pragma once
// Text on one line, or word-wrapped over as many lines as it needs (at
// least MinimumNumberOfLines), growing the label to fit.
#include <string>
#include <vector>

#include "controls/Control.h"
#include "render/types/Color.h"

namespace ostra {

class Font;

class Label : public Control {
public:
    Label(const ControlContext& ctx, const char* text, bool multiline = false);
    // Passing through c_str() means that text after an embedded null character is dropped.
    Label(const ControlContext& ctx, const std::string& text, bool multiline = false)
        : Label(ctx, text.c_str(), multiline)
    {
    }

    const std::string& Text() const { return text; }
    void SetText(const std::string& value);
    bool Multiline() const { return multiline; }
    void SetMultiline(bool value);
    int MinimumNumberOfLines() const { return minNumLines; }
    void SetMinimumNumberOfLines(int value);
    bool Centered() const { return centered; }
    void SetCentered(bool value) { SetAndMarkDirty(centered, value); }
    bool Ellipsis() const { return ellipsis; }
    void SetEllipsis(bool value) { SetAndMarkDirty(ellipsis, value); }
    bool UsesColorTags() const { return colored; }
    void SetUsesColorTags(bool value) { SetAndMarkDirty(colored, value); }
    const Font* GetFont() const { return font; }
    void SetFont(const Font* value);
    Color GetColor() const { return color; }
    void SetColor(Color value);
    // Empty while the label is in single-line mode.
    const std::vector<std::string>& Lines() const { return lines; }

    int AutosizeWidth();
    int MeasureWidth() const;
    void AutoSizeHeight();
    void OnRender(GraphicsBase& g) override;

protected:
    void OnResize(ResizeEventArgs& e) override;
    void AdjustHeightForMultiline();

    // Shifts the text right and narrows the wrapping width by the same amount. Nothing watches
    // this field, so a subclass that changes it must call AdjustHeightForMultiline itself.
    int labelOffsetX = 0;

private:
    // Counts in multiline mode only; zero sets no minimum.
    int minNumLines = 0;
    std::string text;
    std::vector<std::string> lines;
    bool multiline = false;
    bool centered = false;
    bool ellipsis = false;
    bool colored = false;
    // Not owned: the font must outlive the label, and it is used without a null check.
    const Font* font;
    Color color;
};

} // namespace ostra
