#pragma once
// What the shell asks of the curve envelope editor.
#include "app/panes/EnvelopeEditorPane.h"

namespace ostra {

class CurveEnvelope;

class CurveEnvelopeEditorPane : public EnvelopeEditorPane {
public:
    using EnvelopeEditorPane::EnvelopeEditorPane;

    std::string_view ClassName() const override { return "CurveEnvelopeEditor"; }

    virtual void StartEditEnvelope(CurveEnvelope* envelope) = 0;
};

} // namespace ostra
