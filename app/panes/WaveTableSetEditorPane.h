#pragma once
// What the shell asks of the wave-table set editor.
#include "controls/EditorScrollContainer.h"

namespace ostra {

class WaveTableSet;

class WaveTableSetEditorPane : public EditorScrollContainer {
public:
    using EditorScrollContainer::EditorScrollContainer;

    std::string_view ClassName() const override { return "WaveTableSetEditor"; }

    virtual void StartEditWaveTableSet(WaveTableSet* set, bool preserveZoom) = 0;
};

} // namespace ostra
