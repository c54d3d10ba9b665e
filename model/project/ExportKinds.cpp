/*
 * Turns the kind names of the export settings into table positions and display texts. In both
 * tables Names and LocalizedNames run in parallel, so a position found in one picks the entry of
 * the other. GetIndexForName reports an unknown name as -1, while the localized lookups throw.
 */
#include "model/project/ExportKinds.h"

#include <algorithm>
#include <stdexcept>

namespace ostra {

template <size_t N>
static int IndexIn(const std::array<HashName, N>& names, HashName name)
{
    const auto it = std::ranges::find(names, name);
    return it == names.end() ? -1 : int(it - names.begin());
}

const LocalizedTexts AudioExportFormat::Texts{"AudioExportFormat",
                                             {LocalizedArray("LocalizedNames", LocalizedNames, 2)}};
const LocalizedTexts ExportLoopMode::Texts{"ExportLoopMode", {LocalizedArray("LocalizedNames", LocalizedNames, 2)}};

template <size_t N>
static size_t RequireIndexIn(const std::array<HashName, N>& names, HashName name)
{
    const int index = IndexIn(names, name);
    // Cast to size_t, -1 would index far outside LocalizedNames, so it becomes an exception first.
    if (index < 0)
        throw std::out_of_range("name not in the table: " + name.ToString());
    return size_t(index);
}

const std::string& AudioExportFormat::GetLocalizedNameForName(HashName name)
{
    return LocalizedNames[RequireIndexIn(Names, name)].Value();
}

const std::string& ExportLoopMode::GetLocalizedNameForName(HashName name)
{
    return LocalizedNames[RequireIndexIn(Names, name)].Value();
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
