/*
 * Converts grid cell values into row values and names the type a row value holds.
 */
#include "controls/forms/PropertyValue.h"

namespace ostra {

PropertyValue ToPropertyValue(const CellValue& v)
{
    return std::visit([](const auto& x) { return PropertyValue(x); }, v);
}

const char* PropertyValueTypeName(const PropertyValue& v)
{
    // Follows the order of the PropertyValue alternatives: index 0 is none, 4 is double.
    static const char* const names[] = {"none", "string", "int32", "float", "double",
                                        "bool", "Color",  "bool array", "grid table"};
    return names[v.index()];
}

} // namespace ostra
