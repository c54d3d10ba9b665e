#pragma once
// Turns a parameter value into the text of a slider, grid cell or edit box,
// and typed text back into a value.
#include <string>
#include <string_view>

namespace ostra {

enum class StringFormatMode : int {
    Display = 0, // slider and label text, with units
    Edit = 1,    // the bare number placed in an edit box
    Grid = 2,    // compact text for grid cells
};

class StringFormatter {
public:
    virtual ~StringFormatter() = default;

    virtual std::string Format(float value, StringFormatMode mode) const = 0;
    // Reads a typed number or a fraction "a/b" (when decimals are allowed),
    // scales it by the input scale and quantizes it. Any unreadable or
    // non-finite input gives false and a value of 0.
    virtual bool TryParse(std::string_view text, float& value) const;
    virtual float Quantize(float value) const { return value; }

    float InputScale() const { return inputScale_; }
    bool AllowDecimals() const { return allowDecimals_; }
    bool Numeric() const { return numeric_; }

protected:
    // round(value x 10^digits) / 10^digits with halves to even, for values
    // small enough to carry that many decimals.
    static float QuantizeToDecimals(float value, int digits);
    // Percent values keep three decimals of their percentage.
    static float QuantizePercent(float value);

    float inputScale_ = 1.0f;
    bool allowDecimals_ = true;
    bool numeric_ = true;
};

} // namespace ostra
