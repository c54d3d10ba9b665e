#pragma once
// The compact envelope editor a parameter panel shows for a pinned
// envelope: the editor of the envelope's kind from the pane table, made
// compact and bound to the envelope.
#include <memory>

#include "app/panes/EnvelopeEditorPane.h"

namespace ostra {

class Envelope;

// None for an envelope of no known kind.
std::unique_ptr<EnvelopeEditorPane> MakeEmbeddedEnvelopeEditor(const ControlContext& ctx, Envelope& envelope);

} // namespace ostra
