#pragma once
// The shared part of the one-row controls that edit one parameter value: the
// caption, base tooltip and accent colours, the optional enabled and default
// callbacks, the additional icons at both ends, and the four events of the
// edit protocol. A control never writes the model itself: every change runs
// TransactionStart, then per write PreValueChange, the subclass's value
// callback and PostValueChange, then TransactionEnd with whether the value
// read back differs; the host binds these to the undo history and the lock.
#include <climits>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "controls/Control.h"
#include "controls/menu/ContextMenuOption.h"
#include "platform/localization/LocalizedString.h"
#include "render/types/Color.h"

namespace ostra {

class Font;
class GraphicsBase;

class ParameterControlBase : public Control {
public:
    static constexpr int32_t NoIcon = INT32_MIN;

    static LocalizedString EnterValueContext;
    static LocalizedString ResetDefaultValueContext;
    static LocalizedString ChangeValueTooltip;
    static LocalizedString PreciseChangeValueTooltip;
    static LocalizedString MoreOptionsTooltip;

    using SenderHandler = std::function<void(Control*)>;
    using EndHandler = std::function<void(Control*, bool)>;

    ParameterControlBase(const ControlContext& ctx, std::string caption);

    // One row of parameter controls: ScaleForWindow(22) made odd.
    static int GetDefaultHeight(const DpiScaling& dpi);

    const std::string& Text() const { return caption; }
    void SetText(const std::string& value) { SetAndMarkDirtyString(caption, value); }
    const std::string& BaseToolTip() const { return baseTooltip; }
    void SetBaseToolTip(const std::string& value);
    Color AccentColor() const { return accentColor; }
    void SetAccentColor(Color value);
    Color AccentFillColor() const { return accentFillColor; }
    const ostra::Font* GetFont() const { return font; }
    void SetFont(const ostra::Font* value);
    float ImageScale() const { return imageScale; }
    void SetImageScale(float value) { SetAndMarkDirty(imageScale, value); }
    bool DontDrawIfTooSmall() const { return dontDrawIfTooSmall; }
    void SetDontDrawIfTooSmall(bool value) { dontDrawIfTooSmall = value; }
    bool HandlesContextMenu() const { return handlesContextMenu; }
    void SetHandlesContextMenu(bool value) { handlesContextMenu = value; }
    int32_t HoverAdditionalIconIndex() const { return hoverAdditionalIconIndex; }
    int32_t PressedAdditionalIconIndex() const { return pressedAdditionalIconIndex; }

    bool Enabled() const override;
    void SetEnabled(bool value) override;

    Color GetDrawLineColor() const;
    Color GetDrawFillColor() const;

    virtual Rectangle GetAdditionalIconRect(int index) const;
    // Calls f(index, icon, rectangle) per icon, left side then right side;
    // false from f stops the walk.
    void ForEachAdditionalIcon(const std::function<bool(int, const TextureAtlasRef&, Rectangle)>& f) const;
    int GetAdditionalIconIndexAtPosition(Point p) const;
    void GetAdditionalIconMinMaxX(int& minX, int& maxX) const;
    void RenderAdditionalIcons(GraphicsBase& g, bool forcePressed) const;

    void InvokeValueChangeStart();
    void InvokePreValueChange();
    void InvokePostValueChange();
    void InvokeValueChangeEnd(bool changed);
    bool GetDefaultValueInternal(float& value) const;
    // Host handlers attached after the builder's run first from now on.
    void ReverseTransactionEndInvocationList();

    virtual void GetContextMenuOptions(std::vector<ContextMenuOption>& options);

    void OnRender(GraphicsBase& g) override;

    // The protocol events, each a list run in the order attached.
    std::vector<SenderHandler> PreValueChange;
    std::vector<SenderHandler> PostValueChange;
    std::vector<SenderHandler> TransactionStart;
    std::vector<SenderHandler> Clicked;
    std::vector<EndHandler> TransactionEnd;
    std::function<bool(ParameterControlBase*)> EnabledEvent;
    std::function<float(ParameterControlBase*)> GetDefaultValue;
    std::function<TextureAtlasRef(ParameterControlBase*, int)> GetAdditionalIcon;
    std::function<void(ParameterControlBase*, int)> IconClicked;

protected:
    virtual void AccentColorChanged() {}
    virtual void BaseTooltipChanged() {}

    void OnPointerDown(PointerEventArgs& e) override;
    void OnPointerUp(PointerEventArgs& e) override;
    void OnPointerMove(PointerEventArgs& e) override;
    void OnPointerLeave() override;
    void OnTouchClick(PointerEventArgs& e) override;

    void ResetIconHoverAndPress();
    void RaiseClicked();

    std::string caption;
    std::string baseTooltip;
    Color accentColor;
    Color accentFillColor;
    const ostra::Font* font;
    float imageScale = 1.0f;
    bool dontDrawIfTooSmall = false;
    bool handlesContextMenu = true;
    int32_t hoverAdditionalIconIndex = NoIcon;
    int32_t pressedAdditionalIconIndex = NoIcon;
};

} // namespace ostra
