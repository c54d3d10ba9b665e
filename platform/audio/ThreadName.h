#pragma once
// Names the calling thread for debuggers and system tools. Linux keeps at
// most 15 characters, so longer names are cut there.
#include <string_view>

namespace ostra {

void SetCurrentThreadName(std::string_view name);

} // namespace ostra
