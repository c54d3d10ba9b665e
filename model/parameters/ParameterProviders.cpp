/*
 * Lists the model classes that own parameter tables and has each build its tables in turn.
 * ParameterInfo::Initialize takes this list, or one supplied by the caller, and stops at the first
 * failure.
 */
#include "model/parameters/ParameterProviders.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "model/song/Channel.h"
#include "model/instruments/Instrument.h"
#include "model/instruments/InstrumentParameters.h"
#include "model/samples/GenericWaveTableSet.h"
#include "model/samples/PcmFloatSampleData.h"
#include "model/samples/Sample.h"
#include "model/parameters/ParameterInfo.h"

namespace ostra {

std::span<const ParameterProviderEntry> ParameterProviders()
{
    // Every provider kind adds one line here; the order is that of start-up.
    static const std::vector<ParameterProviderEntry> providers = {
        {"Channel", [] { Channel::BuildParameterTables(); }},
        {"Sample", [] { Sample::StaticParameters(); }},
        {"PcmFloatSampleData", [] { PcmFloatSampleData::InputParameters(), PcmFloatSampleData::OutputParameters(); }},
        {"GenericWaveTableSet", [] { GenericWaveTableSet::StaticParameters(); }},
        {"Instrument", [] { Instrument::StaticParameters(); }},
    };
    // The span refers to the static vector, built on the first call, so it stays valid after the
    // return.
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
            // Adds the provider's name to the cause, since a message about a duplicate id alone
            // would not tell which class was being built. Exceptions not derived from
            // std::exception pass through unchanged.
            throw std::runtime_error(std::string("building the parameter tables of ") + provider.name +
                                     " failed: " + error.what());
        }
    }
}

} // namespace ostra
