/*
 * Turns a name hash into its position in a fixed table by linear search. The first match wins, and
 * an unlisted hash gives -1.
 */
#include "model/ExportKinds.h"

#include <algorithm>

namespace ostra {

template <size_t N>
static int IndexIn(const std::array<HashName, N>& names, HashName name)
{
    const auto it = std::ranges::find(names, name);
    return it == names.end() ? -1 : int(it - names.begin());
}

int AudioExportFormat::GetIndexForName(HashName name)
{
    return IndexIn(Names, name);
}

int ExportLoopMode::GetIndexForName(HashName name)
{
    return IndexIn(Names, name);
}

} // namespace ostra
