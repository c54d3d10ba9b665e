#pragma once
// A parameter whose value is one item of a list, shown between a left and a
// right arrow. The arrows step and repeat while held (at once, after 0.35 s,
// then every 0.1 s), the wheel steps, a click on the item opens a menu of all
// items. Items starting with "img:" name an atlas image, "vec:" a vector icon.
#include <functional>
#include <string>
#include <vector>

#include "controls/parameters/ParameterControlBase.h"

namespace ostra {

class UndoRedoManager;

class ParameterList : public ParameterControlBase {
public:
    static constexpr int32_t NoButton = 2147483647;
    static LocalizedString InvalidItemLabel;
    static LocalizedString SelectValueTooltip;
    static LocalizedString PrevNextValueTooltip;

    ParameterList(const ControlContext& ctx, std::string caption, const std::vector<std::string>* items = nullptr);

    std::function<int(ParameterList*)> GetValue;
    std::function<std::vector<std::string>(ParameterList*)> GetListItems;
    std::function<void(ParameterList*, int)> ValueChanged;
    // Asked before a wheel step: an open undo transaction elsewhere refuses it.
    std::function<bool()> IsTransactionInProgress;

    bool AllowContextMenuList() const { return allowContextMenuList; }
    void SetAllowContextMenuList(bool value) { allowContextMenuList = value; }
    bool IsHoldingArrow() const { return capture; }

    Rectangle GetButtonRect(int index) const;
    int GetButtonIndex(Point p) const;
    int GetValueInternal() const;
    std::vector<std::string> GetListItemsInternal() const;
    void InvokeValueChanged(int index);
    void ChangeValue(int delta);
    void ChangeValueWithTransaction(int delta);
    void SetValueWithTransaction(int index);
    void ShowList();
    void UpdateTooltip(Point p, bool full);

    Rectangle GetAdditionalIconRect(int index) const override;
    void Tick(float delta) override;
    void OnRender(GraphicsBase& g) override;

protected:
    void OnMouseWheel(PointerEventArgs& e) override;
    void OnPointerMove(PointerEventArgs& e) override;
    void OnPointerLeave() override;
    void OnPointerDown(PointerEventArgs& e) override;
    void OnPointerUp(PointerEventArgs& e) override;
    void OnTouchClick(PointerEventArgs& e) override;
    void OnRemovingFromWindow() override;
    void OnPointerCaptureLost() override;
    void BaseTooltipChanged() override;

private:
    void EndHold();

    TextureAtlasRef bmpLeft;
    TextureAtlasRef bmpRight;
    int32_t buttonSizeX;
    int32_t buttonSizeY;
    int32_t cornerRadius;
    float bmpScale = 1.0f;
    bool allowContextMenuList = true;
    bool capture = false;
    int32_t captureButton = 0;
    int32_t captureValueStart = 0;
    int32_t hoverButtonIndex = NoButton;
    float changeDelay = 0.0f;
    std::vector<std::string> listItems;
    bool hasFixedItems = false;
};

} // namespace ostra
