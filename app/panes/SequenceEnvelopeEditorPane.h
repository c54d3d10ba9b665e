#pragma once
// What the shell asks of the sequence envelope editor.
#include "app/panes/EnvelopeEditorPane.h"

namespace ostra {

class SequenceEnvelope;

// The shared pane is a virtual base: the real editor also reaches it through
// its own editor base, and the most derived class constructs it.
class SequenceEnvelopeEditorPane : public virtual EnvelopeEditorPane {
public:
    SequenceEnvelopeEditorPane() = default;
    SequenceEnvelopeEditorPane(const ControlContext& ctx, bool compact) : EnvelopeEditorPane(ctx, compact) {}

    std::string_view ClassName() const override { return "SequenceEnvelopeEditor"; }

    virtual void StartEditEnvelope(SequenceEnvelope* envelope) = 0;
};

} // namespace ostra
