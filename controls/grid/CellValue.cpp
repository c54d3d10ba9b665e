/*
 * Names the type a cell value holds by indexing a table kept in the variant's own order.
 */
#include "controls/grid/CellValue.h"

namespace ostra {

const char* CellValueTypeName(const CellValue& v)
{
    static constexpr const char* names[] = {"none", "string", "int32", "float", "double", "bool", "Color"};
    return names[v.index()];
}

} // namespace ostra
