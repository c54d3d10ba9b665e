#pragma once
// Base of every effect kind's parameter set, with the adders of the rows
// every kind is made of: sliders, lists, switches and custom controls.
#include <cstdint>
#include <span>
#include <string>
#include <type_traits>

#include "model/parameters/ParameterFlags.h"
#include "model/parameters/ParameterSet.h"
#include "platform/formatters/StringFormatter.h"
#include "platform/localization/LocalizedString.h"
#include "platform/localization/LocalizedTexts.h"

namespace ostra {

class EffectParameters : public ParameterSet {
public:
    explicit EffectParameters(int32_t setId) : ParameterSet(setId) {}

    // What may drive any effect slider: curves, sequences and automation,
    // with the channel's envelope style.
    static constexpr ParameterFlags SliderFlags = ParameterFlags::AllowCurveEnvelope |
                                                  ParameterFlags::AllowSequenceEnvelope |
                                                  ParameterFlags::AllowAutomationTrack |
                                                  ParameterFlags::EnvelopeStyleChannel;

    static inline LocalizedString GeneralTabLabel;
    static const LocalizedTexts Texts;

protected:
    // A float slider on the general tab with a fixed range.
    ParameterInfo& AddFloatSlider(int32_t id, const LocalizedString& label, const LocalizedString& tooltip,
                                  float defaultValue, float min, float max, const StringFormatter& formatter,
                                  uint32_t nativeParameter, int32_t column);
    // An integer slider on the general tab with a fixed range.
    ParameterInfo& AddIntegerSlider(int32_t id, const LocalizedString& label, const LocalizedString& tooltip,
                                    int32_t defaultValue, int32_t min, int32_t max, const StringFormatter& formatter,
                                    uint32_t nativeParameter, int32_t column);
    // An integer holding the index of one of `items`.
    ParameterInfo& AddList(int32_t id, const LocalizedString& label, const LocalizedString& tooltip,
                           int32_t defaultValue, std::span<const LocalizedString> items, uint32_t nativeParameter,
                           int32_t column);
    ParameterInfo& AddSwitch(int32_t id, const LocalizedString& label, const LocalizedString& tooltip,
                             bool defaultValue, uint32_t nativeParameter, int32_t column);
    // A nameless row that only places the custom control `controlName` in
    // the panel; it reads and writes nothing.
    ParameterInfo& AddCustomControl(int32_t id, const char* controlName, int32_t column);

    static void Place(ParameterInfo& info, const LocalizedString& tab, int32_t column);
    // Fixes the drawn scale where it differs from the range.
    static void SetGridRange(ParameterInfo& info, float min, float max);
    static void SetGridMin(ParameterInfo& info, float min);
    static void SetGridMax(ParameterInfo& info, float max);

    // Reads the value through `get` and writes it through `set` of the effect
    // kind T; an integer setter takes a float rounded half away from zero.
    template <class T, class V>
    static void Bind(ParameterInfo& info, V (T::*get)() const, void (T::*set)(V))
    {
        info.SetGetter([get](IParameterProvider* p) { return ParameterValue((static_cast<T*>(p)->*get)()); });
        info.SetSetter([set](IParameterProvider* p, ParameterValue v) {
            if constexpr (std::is_same_v<V, float>)
                (static_cast<T*>(p)->*set)(v.Float());
            else if constexpr (std::is_same_v<V, bool>)
                (static_cast<T*>(p)->*set)(v.Boolean());
            else
                (static_cast<T*>(p)->*set)(v.Integer());
        });
    }
};

} // namespace ostra
