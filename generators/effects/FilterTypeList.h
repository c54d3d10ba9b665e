#pragma once
// The filter list of the kinds that pick a FilterType: the list works with
// positions while the kind keeps the filter's name, so a stored hash that
// names no filter stays as it is.
#include <cstdint>

#include "generators/effects/FilterType.h"
#include "model/parameters/ParameterInfo.h"
#include "model/parameters/ParameterValue.h"

namespace ostra {

// T has FilterMode() and SetFilterMode(HashName).
template <class T>
void BindFilterTypePosition(ParameterInfo& info)
{
    info.SetGetter([](IParameterProvider* p) {
        return ParameterValue(FilterType::GetIndexForName(static_cast<T*>(p)->FilterMode()));
    });
    info.SetSetter([](IParameterProvider* p, ParameterValue v) {
        const int32_t index = v.Integer();
        // Only the list's own items name a filter.
        if (index >= 0 && index < FilterType::Count)
            static_cast<T*>(p)->SetFilterMode(FilterType::Names[index]);
    });
}

} // namespace ostra
