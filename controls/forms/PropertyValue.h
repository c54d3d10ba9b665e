#pragma once
// The value of a property-page row: one of the types a row can answer or
// take, or none.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "controls/grid/CellValue.h"
#include "render/types/Color.h"

namespace ostra {

using PropertyValue =
    std::variant<std::monostate, std::string, int32_t, float, double, bool, Color, std::vector<bool>, GridTable>;

// A grid cell's value as a row value.
PropertyValue ToPropertyValue(const CellValue& v);

// The type's name, for error messages.
const char* PropertyValueTypeName(const PropertyValue& v);

template <typename T>
const char* PropertyValueTypeNameOf()
{
    return PropertyValueTypeName(PropertyValue(std::in_place_type<T>));
}

} // namespace ostra
