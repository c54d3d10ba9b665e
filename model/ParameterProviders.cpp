#include "model/ParameterProviders.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "model/Channel.h"
#include "model/ParameterInfo.h"

namespace ostra {

std::span<const ParameterProviderEntry> ParameterProviders()
{
    // Every provider kind adds one line here; the order is that of start-up.
    static const std::vector<ParameterProviderEntry> providers = {
        {"Channel", [] { Channel::BuildParameterTables(); }},
    };
    return providers;
}

void ParameterInfo::Initialize()
{
    Initialize(ParameterProviders());
}

void ParameterInfo::Initialize(std::span<const ParameterProviderEntry> providers)
{
    for (const auto& provider : providers) {
        try {
            provider.buildTables();
        } catch (const std::exception& error) {
            throw std::runtime_error(std::string("building the parameter tables of ") + provider.name +
                                     " failed: " + error.what());
        }
    }
}

} // namespace ostra
