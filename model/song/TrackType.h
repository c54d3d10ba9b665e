#pragma once
// The track kinds by their stored hash, with the pattern class of each.
// Rows are parallel arrays; a class is named by the factory that makes a
// new, empty object of it (for loading).
#include <array>
#include <memory>

#include "model/base/HashName.h"
#include "platform/localization/LocalizedTexts.h"

namespace ostra {

class Pattern;
class Track;

struct TrackType {
    using TrackFactory = std::unique_ptr<Track> (*)();
    using PatternFactory = std::unique_ptr<Pattern> (*)();

    static constexpr HashName Automation{"Automation"};
    static constexpr HashName PianoRoll{"PianoRoll"};
    static constexpr HashName Sample{"Sample"};
    static constexpr std::array<HashName, 3> Names{Automation, PianoRoll, Sample};
    static const std::array<TrackFactory, 3> Types;
    static const std::array<PatternFactory, 3> PatternTypes;
    static inline LocalizedString LocalizedNames[3];
    static const LocalizedTexts Texts;

    // An unknown hash throws CorruptedDataError: it only comes from files.
    static TrackFactory GetTrackTypeForName(HashName type);
    static PatternFactory GetPatternTypeForName(HashName type);
    static int GetIndexForName(HashName type);

    // A new, empty object of the kind; none for an unknown hash.
    static std::unique_ptr<Track> CreateTrackForName(HashName type);
    static std::unique_ptr<Pattern> CreatePatternForName(HashName type);
};

} // namespace ostra
