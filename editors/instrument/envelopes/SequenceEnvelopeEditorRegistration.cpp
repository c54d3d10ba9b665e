/*
 * Installs the factory that makes sequence envelope editors, so it must run before the first one
 * is requested through the table.
 */
#include "editors/instrument/envelopes/SequenceEnvelopeEditorRegistration.h"

#include "app/panes/PaneFactories.h"
#include "editors/instrument/envelopes/SequenceEnvelopeEditor.h"

namespace ostra {

void RegisterSequenceEnvelopeEditors()
{
    Panes().sequenceEnvelopeEditor = [](const ControlContext& ctx, bool compact) {
        return std::make_unique<SequenceEnvelopeEditor>(ctx, compact);
    };
}

} // namespace ostra
