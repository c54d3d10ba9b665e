/*
 * Installs a factory in the shared pane factories, so that the shell can create the set editor on
 * demand.
 */
#include "editors/instrument/wavetables/WaveTableEditorsRegistration.h"

#include "app/panes/PaneFactories.h"
#include "editors/instrument/wavetables/WaveTableSetEditor.h"

namespace ostra {

void RegisterWaveTableEditors()
{
    Panes().waveTableSetEditor = [](const ControlContext& ctx) { return std::make_unique<WaveTableSetEditor>(ctx); };
}

} // namespace ostra
