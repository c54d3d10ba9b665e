#pragma once
// What the shell asks of the curve envelope editor.
#include "app/panes/EnvelopeEditorPane.h"

namespace ostra {

class CurveEnvelope;

// The shared pane is a virtual base: the real editor also reaches it through
// its own editor base, and the most derived class constructs it.
class CurveEnvelopeEditorPane : public virtual EnvelopeEditorPane {
public:
    CurveEnvelopeEditorPane() = default;
    CurveEnvelopeEditorPane(const ControlContext& ctx, bool compact) : EnvelopeEditorPane(ctx, compact) {}

    std::string_view ClassName() const override { return "CurveEnvelopeEditor"; }

    virtual void StartEditEnvelope(CurveEnvelope* envelope) = 0;
};

} // namespace ostra
