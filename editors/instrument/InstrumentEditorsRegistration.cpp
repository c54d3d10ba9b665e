#include "editors/instrument/InstrumentEditorsRegistration.h"

#include "editors/instrument/envelopes/SequenceEnvelopeEditorRegistration.h"

namespace ostra {

void RegisterInstrumentEditors()
{
    RegisterSequenceEnvelopeEditors();
}

} // namespace ostra
