/*
 * Looks up a scope's name, used in step descriptions and error texts, by its numeric value, so the
 * table must keep the enum's order.
 */
#include "model/project/TransactionScope.h"

namespace ostra {

const char* TransactionScopeName(TransactionScope scope)
{
    static constexpr std::array<const char*, 15> Names{
        "Project", "Song",         "Application", "Instrument", "Channel",   "ChannelEffects", "Envelope", "ParameterController",
        "Track",   "Pattern",      "Sample",      "SampleMap",  "WaveTable", "WaveTableSet",   "Max",
    };
    // A negative value turns into a huge index and also yields "Unknown".
    const auto index = size_t(scope);
    return index < Names.size() ? Names[index] : "Unknown";
}

} // namespace ostra
