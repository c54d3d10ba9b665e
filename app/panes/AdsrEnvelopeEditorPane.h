#pragma once
// What the shell asks of the ADSR envelope editor.
#include "app/panes/EnvelopeEditorPane.h"

namespace ostra {

class AdsrEnvelope;

class AdsrEnvelopeEditorPane : public EnvelopeEditorPane {
public:
    using EnvelopeEditorPane::EnvelopeEditorPane;

    std::string_view ClassName() const override { return "AdsrEnvelopeEditor"; }

    virtual void StartEditEnvelope(AdsrEnvelope* envelope) = 0;
};

} // namespace ostra
