/*
 * Carries out a parameter's reads, writes and text formatting by calling the installed delegate,
 * with a neutral result when there is none. The public constructors settle the type and formatter
 * and pass them to one private constructor. Display text runs from GetValue through Format, which
 * branches on the declared type. The provider pointer is handed on unexamined, so coping with null
 * is up to each delegate.
 */
#include "model/parameters/ParameterInfo.h"

#include <algorithm>

#include "platform/formatters/StringFormatters.h"

namespace ostra {

ParameterInfo::ParameterInfo(int32_t id, std::string name, ParameterType type, ParameterValue defaultValue,
                             const StringFormatter* formatter)
    : paramId_(id), name_(std::move(name)), defaultValue_(std::move(defaultValue)), type_(type), formatter_(formatter)
{
}

ParameterInfo::ParameterInfo(int32_t id, std::string name, int32_t defaultValue)
    : ParameterInfo(id, std::move(name), ParameterType::Integer, defaultValue, &StringFormatters::FloatFormatter0)
{
}

ParameterInfo::ParameterInfo(int32_t id, std::string name, float defaultValue)
    : ParameterInfo(id, std::move(name), ParameterType::Float, defaultValue, &StringFormatters::FloatFormatter3)
{
}

ParameterInfo::ParameterInfo(int32_t id, std::string name, std::string defaultValue)
    : ParameterInfo(id, std::move(name), ParameterType::String, ParameterValue(std::move(defaultValue)), nullptr)
{
}

ParameterInfo::ParameterInfo(int32_t id, std::string name, bool defaultValue)
    : ParameterInfo(id, std::move(name), ParameterType::Boolean, defaultValue, nullptr)
{
}

ParameterInfo::ParameterInfo(int32_t id, std::string name, ostra::Color defaultValue)
    : ParameterInfo(id, std::move(name), ParameterType::Color, defaultValue, nullptr)
{
}

// With no formatter, Format falls back to the value's own text, so the default 1.0f reads as "1".
ParameterInfo::ParameterInfo(int32_t id, std::string name)
    : ParameterInfo(id, std::move(name), ParameterType::Float, 1.0f, nullptr)
{
}

ParameterValue ParameterInfo::GetValue(IParameterProvider* provider) const
{
    // Without a getter the result is an Integer 0 even for a Float or String parameter; HasGetter
    // tells this apart from a stored 0.
    return getter_ ? getter_(provider) : ParameterValue(int32_t(0));
}

// The value reaches the setter as given: QuantizeValue, the range and IsEditable are not consulted
// here.
void ParameterInfo::SetValue(IParameterProvider* provider, const ParameterValue& value)
{
    if (!setter_)
        return;
    // The setter runs before the event so that handlers find the write already made. The event
    // carries the passed value, not one read back, so a setter that adjusts its input leaves the
    // two different.
    setter_(provider, value);
    ValueChanged.Raise(provider, *this, value);
}

ParameterValue ParameterInfo::QuantizeValue(IParameterProvider* provider, const ParameterValue& value) const
{
    return quantize_ ? quantize_(provider, value) : value;
}

bool ParameterInfo::IsEditable(IParameterProvider* provider) const
{
    return editable_ ? editable_(provider) : true;
}

std::string ParameterInfo::GetValueString(IParameterProvider* provider) const
{
    return Format(GetValue(provider), StringFormatMode::Display);
}

// The description's type decides the text, not the value's. Boolean and Color parameters reach the
// default case and give an empty string.
std::string ParameterInfo::Format(const ParameterValue& value, StringFormatMode mode) const
{
    switch (type_) {
    case ParameterType::Float:
    case ParameterType::Integer:
        // A formatter gets integers as floats, so beyond 16777216 (2^24) neighbours can share one
        // text: 16777217 arrives as 16777216.
        return formatter_ ? formatter_->Format(value.Float(), mode) : value.ToString();
    case ParameterType::String:
        return value.String();
    default:
        return {};
    }
}

std::vector<std::string> ParameterInfo::GetListItems(IParameterProvider* provider) const
{
    return getListItems_ ? getListItems_(provider) : std::vector<std::string>();
}

std::vector<std::string> ParameterInfo::GetWarnings(IParameterProvider* provider) const
{
    return getWarnings_ ? getWarnings_(provider) : std::vector<std::string>();
}

std::any ParameterInfo::GetCustomActionArg(IParameterProvider* provider) const
{
    return getCustomActionArg_ ? getCustomActionArg_(provider) : std::any();
}

std::string ParameterInfo::GetIcon(IParameterProvider* provider) const
{
    return getIcon_ ? getIcon_(provider) : std::string();
}

float ParameterInfo::GetGridMinValue(IParameterProvider* provider) const
{
    // Each grid end falls back on its own: with only a grid maximum installed, the lower end is
    // still GetMinValue.
    if (getGridMin_)
        return getGridMin_(provider);
    return GetMinValue(provider);
}

float ParameterInfo::GetGridMaxValue(IParameterProvider* provider) const
{
    if (getGridMax_)
        return getGridMax_(provider);
    return GetMaxValue(provider);
}

std::string ParameterInfo::ToString() const
{
    // Index 0 is a real element: the name "X" gives "X[0]", while the default index -1 gives plain
    // "X".
    if (arrayIndex_ < 0)
        return name_;
    return name_ + "[" + std::to_string(arrayIndex_) + "]";
}

// Runs the range delegates alone; the getter, setter and list delegates are not exercised. An
// exception from a delegate ends the check and reaches the caller.
void ParameterInfo::ValidateIntegrity(IParameterProvider* provider) const
{
    // Evaluating the range delegates is the check: a delegate that cannot
    // handle its provider fails here rather than in a panel.
    if (!std::isnan(minGridValue_) || !std::isnan(maxGridValue_)) {
        GetGridMinValue(nullptr);
        GetGridMaxValue(nullptr);
    }
    GetMinValue(provider);
    GetMaxValue(provider);
    GetGridMinValue(provider);
    GetGridMaxValue(provider);
}

} // namespace ostra
