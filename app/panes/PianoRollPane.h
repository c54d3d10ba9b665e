#pragma once
// What the shell asks of the note editor.
#include <cstdint>

#include "controls/EditorScrollContainer.h"

namespace ostra {

class PianoRollTrack;

class PianoRollPane : public EditorScrollContainer {
public:
    using EditorScrollContainer::EditorScrollContainer;

    std::string_view ClassName() const override { return "PianoRoll"; }

    // Shows the track (or nothing) from that bar, with the per-note
    // parameter of that id in its lane (0 for none).
    virtual void StartEditTrack(PianoRollTrack* track, int32_t barIndex, int32_t noteParamId) = 0;
};

} // namespace ostra
