/*
 * Turns a stored kind name into a new track or pattern. GetIndexForName finds the name's position
 * in Names, and that position selects the creator in Types or PatternTypes, so the three lists
 * must keep the same order.
 */
#include "model/song/TrackType.h"

#include "model/song/AutomationPattern.h"
#include "model/song/AutomationTrack.h"
#include "model/base/CorruptedDataError.h"
#include "model/song/PianoRollPattern.h"
#include "model/song/PianoRollTrack.h"
#include "model/song/SamplePattern.h"
#include "model/song/SampleTrack.h"

namespace ostra {

namespace {

// Returning the base pointer gives every kind the same function signature, which lets the creators
// share one array.
template <typename Base, typename T>
std::unique_ptr<Base> Make()
{
    return std::make_unique<T>();
}

} // namespace

const LocalizedTexts TrackType::Texts{"TrackType", {LocalizedArray("LocalizedNames", LocalizedNames, 3)}};

const std::array<TrackType::TrackFactory, 3> TrackType::Types{
    &Make<Track, AutomationTrack>, &Make<Track, PianoRollTrack>, &Make<Track, SampleTrack>};
const std::array<TrackType::PatternFactory, 3> TrackType::PatternTypes{
    &Make<Pattern, AutomationPattern>, &Make<Pattern, PianoRollPattern>, &Make<Pattern, SamplePattern>};

int TrackType::GetIndexForName(HashName type)
{
    for (size_t i = 0; i < Names.size(); ++i)
        if (Names[i] == type)
            return int(i);
    return -1;
}

// An unknown name throws here and in GetPatternTypeForName, whereas the two Create methods report
// it with null, which their callers must check.
TrackType::TrackFactory TrackType::GetTrackTypeForName(HashName type)
{
    const int index = GetIndexForName(type);
    if (index < 0)
        throw CorruptedDataError("unknown track kind " + type.ToString());
    return Types[size_t(index)];
}

TrackType::PatternFactory TrackType::GetPatternTypeForName(HashName type)
{
    const int index = GetIndexForName(type);
    if (index < 0)
        throw CorruptedDataError("unknown pattern kind " + type.ToString());
    return PatternTypes[size_t(index)];
}

// Each call makes a new default-constructed track with no channel and id -1 until it is loaded or
// assigned.
std::unique_ptr<Track> TrackType::CreateTrackForName(HashName type)
{
    const int index = GetIndexForName(type);
    return index < 0 ? nullptr : Types[size_t(index)]();
}

std::unique_ptr<Pattern> TrackType::CreatePatternForName(HashName type)
{
    const int index = GetIndexForName(type);
    return index < 0 ? nullptr : PatternTypes[size_t(index)]();
}

} // namespace ostra
