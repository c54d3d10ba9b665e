#pragma once
// The value of one grid cell and the table of them; the column kind decides
// which alternative a cell holds (bool, int or string).
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "render/types/Color.h"

namespace ostra {

using CellValue = std::variant<std::monostate, std::string, int32_t, float, double, bool, Color>;
using GridTable = std::vector<std::vector<CellValue>>;

// The type's name, for error messages.
const char* CellValueTypeName(const CellValue& v);

} // namespace ostra
