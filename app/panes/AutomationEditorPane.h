#pragma once
// What the shell asks of the automation editor.
#include <cstdint>

#include "controls/EditorScrollContainer.h"

namespace ostra {

class AutomationTrack;

class AutomationEditorPane : public EditorScrollContainer {
public:
    using EditorScrollContainer::EditorScrollContainer;

    std::string_view ClassName() const override { return "AutomationEditor"; }

    // A sample track opens the editor with no track.
    virtual void StartEditTrack(AutomationTrack* track, int32_t barIndex) = 0;
};

} // namespace ostra
