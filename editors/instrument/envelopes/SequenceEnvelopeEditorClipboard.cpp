#include "editors/instrument/envelopes/SequenceEnvelopeEditor.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "controls/window/ToolkitApplication.h"
#include "model/envelopes/SequenceEnvelope.h"
#include "model/project/Clipboard.h"

namespace ostra {

// The values from the first to the last selected frame; the unselected
// frames between them are holes (NaN) that a paste leaves alone.
void SequenceEnvelopeEditor::Copy()
{
    if (!seqEnvelope || !AnyFramesSelected())
        return;
    const int first = selectedFrames.GetFirstSetBit();
    const int last = std::min(selectedFrames.GetLastSetBit(), seqEnvelope->Length() - 1);
    std::vector<float> values;
    values.reserve(size_t(std::max(0, last - first + 1)));
    for (int i = first; i <= last; i++)
        values.push_back(IsFrameSelected(i) ? seqEnvelope->Values()[size_t(i)]
                                            : std::numeric_limits<float>::quiet_NaN());
    Clipboard::SaveSequenceEnvelopeValues(values);
    if (ToolkitApplication* app = App())
        app->DisplayNotification(ValuesCopiedToast.Value(), ToastNone, {});
}

// The copied pattern lands at the first selected frame, cut at the end of
// the envelope, and becomes the selection.
void SequenceEnvelopeEditor::Paste()
{
    if (!seqEnvelope || !AnyFramesSelected())
        return;
    const std::optional<std::vector<float>> values = Clipboard::LoadSequenceEnvelopeValues();
    if (!values || values->empty())
        return;
    const bool pasted = EditEnvelopeAsOneStep(*seqEnvelope, [this, &values] {
        const int destination = selectedFrames.GetFirstSetBit();
        selectedFrames.Clear();
        const float min = MinValue(), max = MaxValue();
        for (size_t i = 0; i < values->size(); i++) {
            const int frame = destination + int(i);
            if (frame >= seqEnvelope->Length())
                break;
            const float value = (*values)[i];
            if (std::isnan(value))
                continue;
            seqEnvelope->Values()[size_t(frame)] = std::clamp(value, min, max);
            selectedFrames.Set(frame, true);
        }
        seqEnvelope->MarkCustomPreset();
    });
    if (pasted)
        MarkDirty();
}

} // namespace ostra
