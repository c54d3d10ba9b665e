#include "editors/instrument/InstrumentEditorsRegistration.h"

#include "app/panes/PaneFactories.h"

namespace ostra {

void RegisterInstrumentEditors()
{
    // No instrument editor replaces its stand-in yet; the table is reached
    // here so that the entry point already calls the one place that will.
    [[maybe_unused]] PaneFactories& panes = Panes();
}

} // namespace ostra
