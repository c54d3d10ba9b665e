#pragma once
// What the shell asks of the sequence envelope editor.
#include "app/panes/EnvelopeEditorPane.h"

namespace ostra {

class SequenceEnvelope;

class SequenceEnvelopeEditorPane : public EnvelopeEditorPane {
public:
    using EnvelopeEditorPane::EnvelopeEditorPane;

    std::string_view ClassName() const override { return "SequenceEnvelopeEditor"; }

    virtual void StartEditEnvelope(SequenceEnvelope* envelope) = 0;
};

} // namespace ostra
