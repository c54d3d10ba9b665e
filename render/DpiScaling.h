#pragma once
// Design sizes to pixels: every size on screen is a design value times the
// window (or font) factor, rounded to the nearest integer with ties to even.
#include <cstdint>
#include <span>

namespace ostra {

class DpiScaling {
public:
    DpiScaling() = default;
    DpiScaling(float windowScaling, float fontScaling) : windowScaling(windowScaling), fontScaling(fontScaling) {}
    // From the display's content scale, snapped to the supported factors,
    // unless Settings.DpiScalingDesktop picks a factor.
    explicit DpiScaling(float contentScale);

    float DetectedScaling() const { return detectedScaling; }

    float Window() const { return windowScaling; }
    float Font() const { return fontScaling; }

    int ScaleForWindow(float value) const { return ScaleCustom(value, windowScaling); }
    float ScaleForWindowFloat(float value) const { return value * windowScaling; }
    int ScaleForFont(float value) const { return ScaleCustom(value, fontScaling); }
    float ScaleForFontFloat(float value) const { return value * fontScaling; }
    // The single-precision product, rounded as a double: halves to even,
    // saturating at the 32-bit range, NaN giving 0.
    static int ScaleCustom(float value, float factor);
    static float ScaleCustomFloat(float value, float factor) { return value * factor; }
    static int RoundToInt(double value);

    // Supported factors in percent, for the configuration dialog.
    static std::span<const int> GetAvailableScalings();
    // The nearest supported factor; of two equally near, the smaller.
    static float SnapScalingToAvailableValues(float scaling);

private:
    float windowScaling = 1.0f;
    float fontScaling = 1.0f;
    float detectedScaling = 1.0f;
};

} // namespace ostra
