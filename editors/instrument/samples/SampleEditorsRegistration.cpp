/*
 * Fills two slots of Panes() with factories for the sample and sample map editors; each call
 * builds a new editor owned by the caller.
 */
#include "editors/instrument/samples/SampleEditorsRegistration.h"

#include "app/panes/PaneFactories.h"
#include "editors/instrument/samples/SampleEditor.h"
#include "editors/instrument/samples/SampleMapEditor.h"

namespace ostra {

void RegisterSampleEditors()
{
    Panes().sampleEditor = [](const ControlContext& ctx) { return std::make_unique<SampleEditor>(ctx); };
    Panes().sampleMapEditor = [](const ControlContext& ctx) { return std::make_unique<SampleMapEditor>(ctx); };
}

} // namespace ostra
