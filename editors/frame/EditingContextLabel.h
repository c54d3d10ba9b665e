#pragma once
// The caption an editor draws in a corner of its editing area: a caption,
// then the chain of edited objects, outermost first, each name in its
// object's colour.
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "platform/localization/LocalizedTexts.h"
#include "render/types/Color.h"

namespace ostra {

class Channel;
class Effect;
class Envelope;
class Generator;
class Instrument;
class Sample;
class SampleMap;
class Song;
class Track;
class WaveTableSet;

// One link of the chain of edited objects.
using EditedObject = std::variant<const Song*, const Instrument*, const Channel*, const Track*, const Envelope*,
                                  const WaveTableSet*, const Sample*, const SampleMap*, const Generator*,
                                  const Effect*>;

class EditingContextLabel {
public:
    static inline LocalizedString WaveTableLabel;
    static inline LocalizedString SampleMapLabel;
    static const LocalizedTexts Texts;

    EditingContextLabel() = default;
    EditingContextLabel(std::string label, bool bottomRight) : Label(std::move(label)), BottomRight(bottomRight) {}

    void Build(std::span<const EditedObject> chain);
    void Clear();

    std::string Label;
    bool BottomRight = false;
    std::vector<std::string> Names;
    std::vector<Color> Colors;
};

} // namespace ostra
