#pragma once
// The one value type of every generic parameter path: getters and setters
// of parameter descriptions, per-note values, automation and the clipboard.
// Numbers, booleans and colours share one 32-bit payload; the bytes a type
// does not use stay 0.
#include <cstdint>
#include <string>

#include "model/base/Color.h"
#include "model/parameters/ParameterType.h"

namespace ostra {

class ParameterValue {
public:
    ParameterValue() = default; // Float 0.0
    ParameterValue(int32_t value);
    ParameterValue(float value);
    ParameterValue(bool value);
    ParameterValue(ostra::Color value);
    ParameterValue(std::string value);
    ParameterValue(const char* value) : ParameterValue(std::string(value ? value : "")) {}

    ParameterType Type() const { return type_; }

    // A float rounds half away from zero and saturates (NaN gives 0); any
    // other type gives its payload as int32.
    int32_t Integer() const;
    // A boolean gives 1 or 0; integers and colours convert their payload.
    float Float() const;
    // The three readers below read the payload of their own type unconverted.
    bool Boolean() const { return (payload_ & 0xFFu) != 0; }
    ostra::Color Color() const { return Color::FromArgb(static_cast<int32_t>(payload_)); }
    const std::string& String() const { return text_; }

    operator int32_t() const { return Integer(); }
    operator float() const { return Float(); }
    operator bool() const { return Boolean(); }
    operator ostra::Color() const { return Color(); }
    operator const std::string&() const { return String(); }

    bool Equals(const ParameterValue& other) const;
    friend bool operator==(const ParameterValue& a, const ParameterValue& b) { return a.Equals(b); }
    friend bool operator!=(const ParameterValue& a, const ParameterValue& b) { return !a.Equals(b); }
    int32_t GetHashCode() const;
    std::string ToString() const;

private:
    ParameterType type_ = ParameterType::Float;
    uint32_t payload_ = 0;
    // Only String values hold text; an empty string allocates nothing, so
    // numeric values stay allocation-free on the audio path.
    std::string text_;
};

} // namespace ostra
