#include "editors/pianoroll/PianoRollRegistration.h"

#include "app/panes/PaneFactories.h"
#include "editors/pianoroll/Piano.h"

namespace ostra {

void RegisterPianoRollEditors()
{
    PaneFactories& panes = Panes();
    panes.piano = [](const ControlContext& ctx) { return std::make_unique<Piano>(ctx); };
}

} // namespace ostra
