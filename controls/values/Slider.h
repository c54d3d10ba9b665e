#pragma once
// A value between a minimum and a maximum set by dragging across a bar that
// shows the formatted value; the part left of the value is filled.
#include <functional>
#include <string>

#include "controls/Control.h"

namespace ostra {

class Slider : public Control {
public:
    using ValueChangedDelegate = Event<Control*, double>;
    using FormatFunction = std::function<std::string(double)>;

    Slider(const ControlContext& ctx, double value, double minValue, double maxValue, FormatFunction fmt = nullptr);

    ValueChangedDelegate ValueChanged;

    double Value() const { return val; }
    void SetValue(double value);
    double Min() const { return min; }
    void SetMin(double value) { SetAndMarkDirty(min, value); }
    double Max() const { return max; }
    void SetMax(double value) { SetAndMarkDirty(max, value); }
    const FormatFunction& Format() const { return format; }
    void SetFormat(FormatFunction value);
    // Pixels of the filled part; 0 when the range is empty.
    int FilledWidth() const;

    void OnRender(GraphicsBase& g) override;

protected:
    void OnPointerDown(PointerEventArgs& e) override;
    void OnPointerUp(PointerEventArgs& e) override;
    void OnPointerMove(PointerEventArgs& e) override;
    void OnTouchClick(PointerEventArgs& e) override;

private:
    void SetValueFromX(int x);

    int touchSlop;
    double min;
    double max;
    double val;
    int captureX = 0;
    FormatFunction format;
    bool changing = false;
    bool dragging = false;
};

} // namespace ostra
