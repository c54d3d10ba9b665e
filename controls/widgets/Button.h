/*
 * Declares a button whose content and state come from stored fields, each with a setter, and from
 * optional callbacks. Where a callback is set, its answer is used in place of the stored field, so
 * a button can follow state kept elsewhere. Click and RightClick report the pointer actions back
 * to the owner.
 */
#pragma once
// A push button showing a text, an atlas image or both; transparent buttons
// show their state through the alpha of the content.
#include <functional>
#include <string>

#include "controls/Control.h"
#include "render/types/Color.h"

namespace ostra {

class Font;

class Button : public Control {
public:
    using ImageDelegate = std::function<std::string(Control*, Color&)>;
    using BoolDelegate = std::function<bool(Control*)>;
    using DimmingDelegate = std::function<int(Control*)>;
    using StringDelegate = std::function<std::string(Control*)>;

    Button(const ControlContext& ctx, const std::string& imageName, const std::string& text);

    ControlEvent Click;
    ControlEvent RightClick;
    // Asked at each draw. It returns the image name, which replaces the stored one, and may alter
    // the tint through the colour reference.
    ImageDelegate ImageEvent;
    BoolDelegate EnabledEvent;
    // The result is an upper limit for the content's alpha: 255 leaves it alone and lower numbers
    // fade the content.
    DimmingDelegate DimmingEvent;
    // Replaces the text for drawing only; AutosizeWidth and ToString use the stored text.
    StringDelegate TextEvent;

    const std::string& Text() const { return text; }
    void SetText(const std::string& value) { SetAndMarkDirtyString(text, value); }
    const std::string& ImageName() const { return imageName; }
    void SetImageName(const std::string& value);
    float ImageScale() const { return imageScale; }
    void SetImageScale(float value);
    bool Ellipsis() const { return ellipsis; }
    void SetEllipsis(bool value) { SetAndMarkDirty(ellipsis, value); }
    bool Transparent() const { return transparent; }
    void SetTransparent(bool value) { SetAndMarkDirty(transparent, value); }
    int Dimming() const { return dimming; }
    // Pass 0 to 255: the cast keeps the low eight bits, so 256 would become 0.
    void SetDimming(int value) { SetAndMarkDirty(dimming, uint8_t(value)); }
    bool BottomText() const { return bottomText; }
    void SetBottomText(bool value) { SetAndMarkDirty(bottomText, value); }
    bool RoundedTop() const { return roundedTop; }
    void SetRoundedTop(bool value) { SetAndMarkDirty(roundedTop, value); }
    bool RoundedBottom() const { return roundedBottom; }
    void SetRoundedBottom(bool value) { SetAndMarkDirty(roundedBottom, value); }
    bool ClickOnMouseUp() const { return clickOnMouseUp; }
    // Needs no redraw, as it changes only when a click is raised and not how the button looks.
    void SetClickOnMouseUp(bool value) { clickOnMouseUp = value; }
    bool MarkHandledOnClick() const { return handleOnClick; }
    void SetMarkHandledOnClick(bool value) { handleOnClick = value; }
    // Stored only: there is no vibration on this platform.
    void SetVibrateOnClick(bool value) { vibrateOnClick = value; }
    void SetVibrateOnRightClick(bool value) { vibrateOnRightClick = value; }
    Color ForegroundColor() const { return foreColor; }
    void SetForegroundColor(Color value) { foreColor = value; }
    Color BackgroundColor() const { return backColor; }
    void SetBackgroundColor(Color value) { backColor = value; }
    Color BorderColor() const { return borderColor; }
    void SetBorderColor(Color value) { borderColor = value; }
    const Font* GetFontInternal() const;
    // The font is not owned and must outlive its use here; null selects the default medium font.
    void SetFont(const Font* value);
    const TextureAtlasRef& Image() const { return bmp; }
    Point ScaledImageSize() const { return scaledImageSize; }
    bool IsHovered() const { return hover; }
    bool IsPressed() const { return press; }
    int Margin() const { return margin; }

    void AutoSizeToImage();
    // Sets the width from the stored text and image, times the scale, and returns the new width.
    int AutosizeWidth(float scale = 1.0f);
    void TriggerClick() { InvokeClick(); }
    // Raises Click from code, with no pointer event to mark as handled.
    void InvokeClick();
    std::string ToString() const override;
    bool Enabled() const override;
    void SetEnabled(bool value) override;
    void OnRender(GraphicsBase& g) override;

protected:
    void OnPointerDown(PointerEventArgs& e) override;
    void OnPointerUp(PointerEventArgs& e) override;
    void OnPointerEnter() override;
    void OnPointerLeave() override;
    void OnTouchClick(PointerEventArgs& e) override;

private:
    void UpdateAtlasBitmap();
    void TriggerClickEvent(PointerEventArgs& e, bool left);
    void RenderContent(CommandList& c, const std::string& shownText, Color tint, Color textColor);

    std::string text;
    std::string imageName;
    float imageScale = 1.0f;
    bool ellipsis = false;
    bool hover = false;
    bool press = false;
    // When true, hover and disabled show in the content's alpha; when false, they change the
    // background fill.
    bool transparent = true;
    bool clickOnMouseUp = false;
    // When false, clicks still reach the subscribers, but the pointer event is not marked handled
    // by the button.
    bool handleOnClick = true;
    bool vibrateOnClick = true;
    bool vibrateOnRightClick = true;
    bool bottomText = false;
    uint8_t dimming = 255;
    // Padding scaled for the window, used where image and text stand side by side.
    int margin;
    bool roundedTop = false;
    bool roundedBottom = false;
    const Font* font;
    // Pixel size of bmp at imageScale, rounded to whole pixels. It must be worked out again when
    // either changes, because centring and autosizing read it instead of the bitmap.
    Point scaledImageSize;
    TextureAtlasRef bmp;
    Color foreColor;
    Color backColor;
    Color borderColor;
};

} // namespace ostra
