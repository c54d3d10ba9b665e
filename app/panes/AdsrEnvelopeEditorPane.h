#pragma once
// What the shell asks of the ADSR envelope editor.
#include "app/panes/EnvelopeEditorPane.h"

namespace ostra {

class AdsrEnvelope;

// The shared pane is a virtual base: the real editor also reaches it through
// its own editor base, and the most derived class constructs it.
class AdsrEnvelopeEditorPane : public virtual EnvelopeEditorPane {
public:
    AdsrEnvelopeEditorPane() = default;
    AdsrEnvelopeEditorPane(const ControlContext& ctx, bool compact) : EnvelopeEditorPane(ctx, compact) {}

    std::string_view ClassName() const override { return "AdsrEnvelopeEditor"; }

    virtual void StartEditEnvelope(AdsrEnvelope* envelope) = 0;
};

} // namespace ostra
