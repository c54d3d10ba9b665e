/*
 * Converts, compares and prints a tagged value. Numbers, booleans and colours are stored as raw
 * bits, and the type tag decides how the readers interpret them. Equals and GetHashCode must
 * change together, because values that compare equal need equal hashes.
 */
#include "model/parameters/ParameterValue.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <functional>

namespace ostra {

namespace {

// The largest float below one half: adding it with the value's sign and
// truncating rounds halves away from zero without pushing 0.49999997 up.
constexpr float JustBelowHalf = 0.49999997f;

// Casting NaN or an out-of-range float to int32_t is undefined in C++, hence the tests before the
// cast. INT32_MAX has no exact float, so the upper test starts at 2^31; -2^31 itself fits, so the
// lower test excludes it.
int32_t SaturatingTruncate(float value)
{
    if (std::isnan(value))
        return 0;
    if (value >= 2147483648.0f)
        return INT32_MAX;
    if (value < -2147483648.0f)
        return INT32_MIN;
    return static_cast<int32_t>(value);
}

} // namespace

ParameterValue::ParameterValue(int32_t value) : type_(ParameterType::Integer), payload_(static_cast<uint32_t>(value)) {}

ParameterValue::ParameterValue(float value) : type_(ParameterType::Float), payload_(std::bit_cast<uint32_t>(value)) {}

ParameterValue::ParameterValue(bool value) : type_(ParameterType::Boolean), payload_(value ? 1u : 0u) {}

ParameterValue::ParameterValue(ostra::Color value)
    : type_(ParameterType::Color), payload_(static_cast<uint32_t>(value.ToArgb()))
{
}

ParameterValue::ParameterValue(std::string value) : type_(ParameterType::String), text_(std::move(value)) {}

int32_t ParameterValue::Integer() const
{
    if (type_ != ParameterType::Float)
        return static_cast<int32_t>(payload_);
    const float value = std::bit_cast<float>(payload_);
    // 2.5 becomes 3 and -2.5 becomes -3, while 2.4 sums to about 2.9 and truncates to 2.
    const float rounded = value + std::copysign(JustBelowHalf, value);
    return SaturatingTruncate(std::trunc(rounded));
}

float ParameterValue::Float() const
{
    switch (type_) {
    case ParameterType::Float:
        return std::bit_cast<float>(payload_);
    case ParameterType::Boolean:
        return Boolean() ? 1.0f : 0.0f;
    default:
        // A String value has payload 0 and so reads as 0.0 whatever its text.
        return static_cast<float>(static_cast<int32_t>(payload_));
    }
}

bool ParameterValue::Equals(const ParameterValue& other) const
{
    // Nothing is converted across types: Integer 1 and Float 1.0 are unequal.
    if (type_ != other.type_)
        return false;
    switch (type_) {
    case ParameterType::Float:
        return Float() == other.Float();
    case ParameterType::String:
        return text_ == other.text_;
    default:
        return payload_ == other.payload_;
    }
}

int32_t ParameterValue::GetHashCode() const
{
    switch (type_) {
    case ParameterType::Float: {
        const float value = Float();
        if (std::isnan(value))
            return 0x7FC00000;
        // 0.0 and -0.0 compare equal but differ in their bits, so both must hash to 0.
        if (value == 0.0f)
            return 0;
        return static_cast<int32_t>(payload_);
    }
    case ParameterType::String:
        return static_cast<int32_t>(std::hash<std::string>{}(text_));
    default:
        return static_cast<int32_t>(payload_);
    }
}

std::string ParameterValue::ToString() const
{
    switch (type_) {
    case ParameterType::Float: {
        char text[32];
        // to_chars writes the shortest text that reads back as the same float and adds no
        // terminator, so the string ends at result.ptr.
        const auto result = std::to_chars(text, text + sizeof text, Float());
        return std::string(text, result.ptr);
    }
    case ParameterType::Integer:
        return std::to_string(Integer());
    case ParameterType::Boolean:
        return Boolean() ? "True" : "False";
    case ParameterType::Color:
        return Color().ToString();
    case ParameterType::String:
        return text_;
    }
    return {};
}

} // namespace ostra
