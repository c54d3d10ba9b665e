/*
 * Builds the rows of an effect kind's parameter set. A derived set calls the adders, which create
 * a ParameterInfo with a typed default, give it to the set through Add and fill in its place and
 * whatever else the kind of row needs. The returned reference lets the caller finish the row, for
 * instance with SetGridRange or with Bind for the getter and setter, which the adders leave unset.
 * Labels and tooltips are read while the row is built; list items are read on demand.
 */
#include "model/instruments/EffectParameters.h"

#include <memory>

#include "platform/formatters/StringFormatters.h"

namespace ostra {

// 526 is 14 + 512: curve, sequence and automation make up 14, and the channel envelope style adds
// 512. A change to the combined value stops the build.
static_assert(EffectParameters::SliderFlags == ParameterFlags(526));

const LocalizedTexts EffectParameters::Texts{"EffectParameters", {{"GeneralTabLabel", &GeneralTabLabel}}};

ParameterInfo& EffectParameters::AddFloatSlider(int32_t id, const LocalizedString& label,
                                                const LocalizedString& tooltip, float defaultValue, float min,
                                                float max, const StringFormatter& formatter,
                                                uint32_t nativeParameter, int32_t column)
{
    auto& info = Add(std::make_unique<ParameterInfo>(id, label.Value(), defaultValue));
    // The limits are captured by value and ignore the provider, so the range is the same for
    // effects that use this row.
    info.SetMinValue([min](IParameterProvider*) { return min; });
    info.SetMaxValue([max](IParameterProvider*) { return max; });
    Place(info, GeneralTabLabel, column);
    info.SetLocalizedTooltip(tooltip.Value());
    info.SetFormatter(&formatter);
    info.SetNativeParameter(int32_t(nativeParameter));
    info.SetFlags(SliderFlags);
    return info;
}

ParameterInfo& EffectParameters::AddIntegerSlider(int32_t id, const LocalizedString& label,
                                                  const LocalizedString& tooltip, int32_t defaultValue, int32_t min,
                                                  int32_t max, const StringFormatter& formatter,
                                                  uint32_t nativeParameter, int32_t column)
{
    // The int32_t default makes this an integer parameter, while the limits still travel as
    // floats.
    auto& info = Add(std::make_unique<ParameterInfo>(id, label.Value(), defaultValue));
    info.SetMinValue([min](IParameterProvider*) { return float(min); });
    info.SetMaxValue([max](IParameterProvider*) { return float(max); });
    Place(info, GeneralTabLabel, column);
    info.SetLocalizedTooltip(tooltip.Value());
    info.SetFormatter(&formatter);
    info.SetNativeParameter(int32_t(nativeParameter));
    info.SetFlags(SliderFlags);
    return info;
}

// The span is captured, not the strings, so the array behind `items` must outlive the row.
ParameterInfo& EffectParameters::AddList(int32_t id, const LocalizedString& label, const LocalizedString& tooltip,
                                         int32_t defaultValue, std::span<const LocalizedString> items,
                                         uint32_t nativeParameter, int32_t column)
{
    auto& info = Add(std::make_unique<ParameterInfo>(id, label.Value(), defaultValue));
    // Converted before subtracting: five items give a last index of 4, and an empty span gives -1
    // instead of a wrapped unsigned size.
    const float last = float(items.size()) - 1.0f;
    info.SetMinValue([](IParameterProvider*) { return 0.0f; });
    info.SetMaxValue([last](IParameterProvider*) { return last; });
    Place(info, GeneralTabLabel, column);
    info.SetLocalizedTooltip(tooltip.Value());
    info.SetFormatter(&StringFormatters::FloatFormatter0);
    info.SetNativeParameter(int32_t(nativeParameter));
    // The texts are read when asked, so a language loaded later shows.
    info.SetListItems([items](IParameterProvider*) {
        std::vector<std::string> texts;
        for (const auto& item : items)
            texts.push_back(item.Value());
        return texts;
    });
    return info;
}

// Sets no range, formatter or flags; the bool default is what makes the row a switch.
ParameterInfo& EffectParameters::AddSwitch(int32_t id, const LocalizedString& label, const LocalizedString& tooltip,
                                           bool defaultValue, uint32_t nativeParameter, int32_t column)
{
    auto& info = Add(std::make_unique<ParameterInfo>(id, label.Value(), defaultValue));
    Place(info, GeneralTabLabel, column);
    info.SetLocalizedTooltip(tooltip.Value());
    info.SetNativeParameter(int32_t(nativeParameter));
    return info;
}

ParameterInfo& EffectParameters::AddCustomControl(int32_t id, const char* controlName, int32_t column)
{
    auto& info = Add(std::make_unique<ParameterInfo>(id, std::string(), int32_t(0)));
    Place(info, GeneralTabLabel, column);
    info.SetCustomControl(controlName);
    return info;
}

void EffectParameters::Place(ParameterInfo& info, const LocalizedString& tab, int32_t column)
{
    info.SetTabName(tab.Value());
    info.SetColumn(column);
}

// Changes only the drawn scale; the limits given to SetMinValue and SetMaxValue stay as they were.
void EffectParameters::SetGridRange(ParameterInfo& info, float min, float max)
{
    SetGridMin(info, min);
    SetGridMax(info, max);
}

void EffectParameters::SetGridMin(ParameterInfo& info, float min)
{
    info.SetMinGridValue([min](IParameterProvider*) { return min; });
}

void EffectParameters::SetGridMax(ParameterInfo& info, float max)
{
    info.SetMaxGridValue([max](IParameterProvider*) { return max; });
}

} // namespace ostra
