/*
 * Stores a factory in the pane table; each call makes a new editor and hands its ownership to the
 * caller.
 */
#include "editors/instrument/envelopes/CurveEnvelopeEditorRegistration.h"

#include "app/panes/PaneFactories.h"
#include "editors/instrument/envelopes/CurveEnvelopeEditor.h"

namespace ostra {

void RegisterCurveEnvelopeEditors()
{
    Panes().curveEnvelopeEditor = [](const ControlContext& ctx, bool compact) {
        return std::make_unique<CurveEnvelopeEditor>(ctx, compact);
    };
}

} // namespace ostra
