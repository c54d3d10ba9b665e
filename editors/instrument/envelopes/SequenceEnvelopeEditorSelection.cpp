/*
 * Keeps the selected frames, the range shown during a drag and the frame of the touch handle. A
 * drag passes through UpdateSelection to SetSelectionRect, which replaces the selection with the
 * dragged range.
 */
#include "editors/instrument/envelopes/SequenceEnvelopeEditor.h"

#include <algorithm>
#include <cmath>

#include "editors/instrument/envelopes/SequenceViewport.h"
#include "model/envelopes/SequenceEnvelope.h"

namespace ostra {

void SequenceEnvelopeEditor::ClearSelection()
{
    selectedFrames.Clear();
    MarkDirty();
}

void SequenceEnvelopeEditor::SelectAll()
{
    selectedFrames.Clear();
    const int length = seqEnvelope ? seqEnvelope->Length() : 0;
    for (int i = 0; i < length; i++)
        selectedFrames.Set(i, true);
    MarkDirty();
    CenterMobileValueGizmo();
}

// With 16 frames, frame 20 becomes 15, or 16 when the end position is allowed. An empty envelope
// gives 0.
int SequenceEnvelopeEditor::ClampEnvelopeFrame(int frame, bool allowEnd) const
{
    const int length = seqEnvelope ? seqEnvelope->Length() : 1;
    return std::clamp(frame, 0, allowEnd ? length : std::max(0, length - 1));
}

void SequenceEnvelopeEditor::ResizeSelectionArray()
{
    selectedFrames.Resize(seqEnvelope ? seqEnvelope->Length() : 32);
}

void SequenceEnvelopeEditor::ClearSelectionRect()
{
    const bool changed = selectionMin != -1 || selectionMax != -1;
    selectionMin = selectionMax = -1;
    if (changed)
        MarkDirty();
}

void SequenceEnvelopeEditor::SetSelectionRect(int first, int last, bool updateSelection)
{
    // A reversed range means no range: the band goes, but the selected frames stay as they are.
    if (last < first) {
        ClearSelectionRect();
        return;
    }
    if (first != selectionMin || last != selectionMax) {
        selectionMin = first;
        selectionMax = last;
        MarkDirty();
    }
    if (!updateSelection)
        return;
    selectedFrames.Clear();
    for (int i = first; i <= last; i++)
        selectedFrames.Set(i, true);
}

void SequenceEnvelopeEditor::UpdateSelection(int x, int anchorFrame)
{
    const int frame = SequenceEditor().FrameAtPixelX(x);
    // Sorting the ends lets a drag go either way: from anchor 8 back to frame 3 selects 3 to 8.
    SetSelectionRect(std::min(frame, anchorFrame), std::max(frame, anchorFrame), true);
}

void SequenceEnvelopeEditor::CenterMobileValueGizmo()
{
    const int first = selectedFrames.GetFirstSetBit();
    const int last = selectedFrames.GetLastSetBit();
    // Frames 4 to 9 give 6, rounded down; with nothing selected it is -1.
    SetMobileGizmoCenterFrame(first < 0 ? -1 : (first + last) / 2);
}

void SequenceEnvelopeEditor::SetMobileGizmoCenterFrame(int frame) { SetAndMarkDirty(mobileGizmoCenterFrame, frame); }

} // namespace ostra
