/*
 * Stores a factory in the pane table that builds a new automation editor for the context it is
 * given.
 */
#include "editors/instrument/automation/AutomationEditorRegistration.h"

#include "app/panes/PaneFactories.h"
#include "editors/instrument/automation/AutomationEditor.h"

namespace ostra {

void RegisterAutomationEditor()
{
    Panes().automationEditor = [](const ControlContext& ctx) { return std::make_unique<AutomationEditor>(ctx); };
}

} // namespace ostra
