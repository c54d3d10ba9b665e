#pragma once
// A numeric parameter as a one-row bar: the fill shows where the value lies
// in its range, the caption and the formatted value are written across it.
// Press and drag sets it (Ctrl: eight times finer, anchored where Ctrl went
// down), double click or Tab types it in place, the menu resets it. A whole
// drag is one transaction.
#include <functional>
#include <span>
#include <string>

#include "controls/parameters/ParameterControlBase.h"
#include "controls/text/TextBoxHandler.h"

namespace ostra {

class StringFormatter;

class ParameterSlider : public ParameterControlBase {
public:
    ParameterSlider(const ControlContext& ctx, std::string caption, float min, float max,
                    const StringFormatter* formatter);

    std::function<float(ParameterSlider*)> GetValue;
    std::function<float(ParameterSlider*)> GetMin;
    std::function<float(ParameterSlider*)> GetMax;
    std::function<const StringFormatter*(ParameterSlider*)> GetFormatter;
    std::function<std::string(ParameterSlider*, float)> GetDisplayString;
    std::function<bool(ParameterSlider*)> GetSliderVisible;
    // Fills up to three values and sets the count.
    std::function<void(ParameterSlider*, std::span<float>, int&)> GetPreviewValues;
    std::function<void(ParameterSlider*, float)> ValueChanged;
    std::function<float(ParameterSlider*, float)> QuantizeValue;
    std::function<void(ParameterSlider*, PointerEventArgs&, bool)> ShowContextMenuEvent;

    // An empty or inverted range reads as min..min.
    void GetMinMaxInternal(float& min, float& max) const;
    const StringFormatter* GetFormatterInternal() const;
    float GetValueInternal() const;
    bool ShouldDrawSlider() const;
    float QuantizeValueInternal(float v) const;
    std::string FormatValueInternal(float v, bool forEditing) const;
    float GetSliderValueAtPixelX(int x) const;
    void InvokeValueChange(float v);
    void SetValueWithTransaction(float v);
    bool StopChanging();
    void StartEditText();
    void StopEditText(bool accept);
    void EnterParamValue() { StartEditText(); }
    void ResetParamDefaultValue();
    void UpdateTooltip(bool full);
    void ShowContextMenu(PointerEventArgs& e, bool b);
    void GetContextMenuOptions(std::vector<ContextMenuOption>& options) override;

    bool IsChanging() const { return changing; }
    bool IsEditing() const { return handler.Focused(); }
    const TextBoxHandler& Editor() const { return handler; }
    TextBoxHandler& Editor() { return handler; }
    bool CanFocus() const override;
    void Tick(float delta) override;
    void OnRender(GraphicsBase& g) override;

protected:
    void OnPointerDown(PointerEventArgs& e) override;
    void OnPointerUp(PointerEventArgs& e) override;
    void OnMouseDoubleClick(PointerEventArgs& e) override;
    void OnPointerMove(PointerEventArgs& e) override;
    void OnKeyDown(KeyEventArgs& e) override;
    void OnTouchClick(PointerEventArgs& e) override;
    void OnLostKeyboardFocus(bool tab) override;
    void OnAcquiredKeyboardFocus(bool tab) override;
    void OnResize(ResizeEventArgs& e) override;
    void OnRemovingFromWindow() override;
    void OnPointerCaptureLost() override;
    void AccentColorChanged() override;
    void BaseTooltipChanged() override;

public:
    void OnChar(CharEventArgs& e) override;

private:
    void TouchMove(PointerEventArgs& e);
    void RenderBar(CommandList& c, float t, bool shown) const;

    int32_t touchSlop;
    float fixedMin;
    float fixedMax;
    const StringFormatter* formatter;
    int32_t textSideMarginX;
    int32_t captureX = 0;
    int32_t captureDivisor = 1;
    float captureVal = 0.0f;
    float captureValueTransactionStart = 0.0f;
    bool changing = false;
    bool pointerDown = false;
    TextBoxHandler handler;
};

} // namespace ostra
