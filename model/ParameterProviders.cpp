/*
 * Lists the kinds that have parameter tables and builds them in list order. Each entry pairs a
 * name, used in error messages, with a function that makes the kind set up its tables.
 * ParameterInfo::Initialize runs these functions one by one and stops at the first that throws.
 */
#include "model/ParameterProviders.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "model/Channel.h"
#include "model/Instrument.h"
#include "model/InstrumentParameters.h"
#include "model/SawGenerator.h"
#include "model/SineGenerator.h"
#include "model/SquareGenerator.h"
#include "model/TriangleGenerator.h"
#include "model/Dpcm1BitSampleData.h"
#include "model/GenericWaveTableSet.h"
#include "model/Pcm7BitSampleData.h"
#include "model/PcmFloatSampleData.h"
#include "model/Sample.h"
#include "model/ParameterInfo.h"

namespace ostra {

std::span<const ParameterProviderEntry> ParameterProviders()
{
    // Every provider kind adds one line here; the order is that of start-up.
    static const std::vector<ParameterProviderEntry> providers = {
        {"Channel", [] { Channel::BuildParameterTables(); }},
        {"Sample", [] { Sample::StaticParameters(); }},
        {"PcmFloatSampleData", [] { PcmFloatSampleData::InputParameters(), PcmFloatSampleData::OutputParameters(); }},
        {"Pcm7BitSampleData", [] { Pcm7BitSampleData::InputParameters(), Pcm7BitSampleData::OutputParameters(); }},
        {"Dpcm1BitSampleData", [] { Dpcm1BitSampleData::InputParameters(), Dpcm1BitSampleData::OutputParameters(); }},
        {"GenericWaveTableSet", [] { GenericWaveTableSet::StaticParameters(); }},
        {"Instrument", [] { Instrument::StaticParameters(); }},
        {"SawGenerator", [] { SawGenerator::StaticParameters(); }},
        {"SquareGenerator", [] { SquareGenerator::StaticParameters(); }},
        {"TriangleGenerator", [] { TriangleGenerator::StaticParameters(); }},
        {"SineGenerator", [] { SineGenerator::StaticParameters(); }},
    };
    // The returned span only points at the entries; the vector is static so that they outlive this
    // call.
    return providers;
}

void ParameterInfo::Initialize()
{
    Initialize(ParameterProviders());
}

// Takes the list as an argument, so it can also run with entries other than the standard ones. An
// empty list does nothing.
void ParameterInfo::Initialize(std::span<const ParameterProviderEntry> providers)
{
    // After a failure the later entries are not run, and what the earlier ones built is not
    // undone.
    for (const auto& provider : providers) {
        try {
            provider.buildTables();
        } catch (const std::exception& error) {
            // The original exception type is replaced by runtime_error and only its text is kept.
            // If the Sample entry throws "x", the message reads "building the parameter tables of
            // Sample failed: x". Exceptions not derived from std::exception pass through without
            // the name.
            throw std::runtime_error(std::string("building the parameter tables of ") + provider.name +
                                     " failed: " + error.what());
        }
    }
}

} // namespace ostra
