/*
 * The pane table receives a factory, not an editor: each call builds a new one, full or compact by
 * the flag.
 */
#include "editors/instrument/envelopes/AdsrEnvelopeEditorRegistration.h"

#include "app/panes/PaneFactories.h"
#include "editors/instrument/envelopes/AdsrEnvelopeEditor.h"

namespace ostra {

void RegisterAdsrEnvelopeEditors()
{
    Panes().adsrEnvelopeEditor = [](const ControlContext& ctx, bool compact) {
        return std::make_unique<AdsrEnvelopeEditor>(ctx, compact);
    };
}

} // namespace ostra
