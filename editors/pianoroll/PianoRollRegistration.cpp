/*
 * Fills two slots of the pane table with factories, so no editor is constructed until its slot is
 * called with a context.
 */
#include "editors/pianoroll/PianoRollRegistration.h"

#include "app/panes/PaneFactories.h"
#include "editors/pianoroll/Piano.h"
#include "editors/pianoroll/PianoRoll.h"

namespace ostra {

void RegisterPianoRollEditors()
{
    PaneFactories& panes = Panes();
    panes.pianoRoll = [](const ControlContext& ctx) { return std::make_unique<PianoRoll>(ctx); };
    panes.piano = [](const ControlContext& ctx) { return std::make_unique<Piano>(ctx); };
}

} // namespace ostra
