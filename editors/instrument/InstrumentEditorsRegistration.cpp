#include "editors/instrument/InstrumentEditorsRegistration.h"

#include "editors/instrument/automation/AutomationEditorRegistration.h"
#include "editors/instrument/controls/CustomParameterControlsRegistration.h"
#include "editors/instrument/envelopes/AdsrEnvelopeEditorRegistration.h"
#include "editors/instrument/envelopes/CurveEnvelopeEditorRegistration.h"
#include "editors/instrument/envelopes/SequenceEnvelopeEditorRegistration.h"
#include "editors/instrument/samples/SampleEditorsRegistration.h"
#include "editors/instrument/wavetables/WaveTableEditorsRegistration.h"

namespace ostra {

// One line per editor kind; the envelope editors register their full and
// compact forms, so the parameter panels embed the real editors too.
void RegisterInstrumentEditors()
{
    RegisterAdsrEnvelopeEditors();
    RegisterCurveEnvelopeEditors();
    RegisterSequenceEnvelopeEditors();
    RegisterAutomationEditor();
    RegisterSampleEditors();
    RegisterCustomParameterControls();
    RegisterWaveTableEditors();
}

} // namespace ostra
