// The frame selection of a wave-table editor: a bit per frame, sized to the
// table whenever it is read, so a table that grew or shrank never indexes
// past its bits.
#include <algorithm>

#include "editors/frame/ShortcutMatch.h"
#include "editors/instrument/wavetables/WaveTableEditor.h"
#include "editors/instrument/wavetables/WaveTableSetEditor.h"
#include "editors/instrument/wavetables/WaveTableViewport.h"
#include "model/samples/WaveTable.h"
#include "platform/settings/Settings.h"

namespace ostra {

// Without a table the bits keep the size they last had, so callers that need a valid range check
// wt or FrameCount() themselves.
FastBitArray& WaveTableEditor::GetSelectedFrames()
{
    if (wt)
        selectedFrames.Resize(wt->WaveSizeTimesCount());
    return selectedFrames;
}

// The range test has to come before Get(), since pointer positions can give frames outside the
// table.
bool WaveTableEditor::IsFrameSelected(int32_t frame)
{
    return wt && frame >= 0 && frame < FrameCount() && GetSelectedFrames().Get(frame);
}

bool WaveTableEditor::AnyFramesSelected() { return wt && GetSelectedFrames().AnyBitSet(); }

void WaveTableEditor::SelectAll()
{
    FastBitArray& bits = GetSelectedFrames();
    for (int32_t i = 0; i < FrameCount(); i++)
        bits.Set(i, true);
    CenterMobileValueGizmo();
    MarkDirty();
}

void WaveTableEditor::ClearSelection()
{
    GetSelectedFrames().Clear();
    MarkDirty();
}

// A frame outside the table still clears the old selection and leaves nothing selected.
void WaveTableEditor::SelectSingleFrame(int32_t frame)
{
    FastBitArray& bits = GetSelectedFrames();
    bits.Clear();
    if (frame >= 0 && frame < FrameCount())
        bits.Set(frame, true);
    MarkDirty();
}

// The rectangle is stored as given, while the bits are clamped to the table: min -3 and max 5
// select frames 0 to 5. With select false only the rectangle moves and the selected frames stay as
// they are.
void WaveTableEditor::SetSelectionRect(int32_t min, int32_t max, bool select)
{
    if (min != selectionMin || max != selectionMax) {
        selectionMin = min;
        selectionMax = max;
        MarkDirty();
    }
    if (!select)
        return;
    FastBitArray& bits = GetSelectedFrames();
    bits.Clear();
    for (int32_t i = std::max(min, 0); i <= std::min(max, FrameCount() - 1); i++)
        bits.Set(i, true);
}

void WaveTableEditor::ClearSelectionRect()
{
    selectionMin = -1;
    selectionMax = -1;
    MarkDirty();
}

// Sorting the two ends lets a drag run either way: from frame 40 back to 12 it selects 12 to 40,
// replacing the earlier selection.
void WaveTableEditor::UpdateSelection(int32_t pointerX, int32_t startFrame)
{
    const int32_t frame = viewport->FrameAtPixelX(pointerX);
    SetSelectionRect(std::min(frame, startFrame), std::max(frame, startFrame), true);
}

void WaveTableEditor::CenterMobileValueGizmo()
{
    FastBitArray& bits = GetSelectedFrames();
    // Halfway between the outermost selected frames, rounded down: 3 and 8 give 5. That frame need
    // not be selected itself; -1 means there is no selection.
    mobileGizmoCenterFrame = bits.AnyBitSet() ? (bits.GetFirstSetBit() + bits.GetLastSetBit()) / 2 : -1;
}

void WaveTableEditor::OnKeyDown(KeyEventArgs& e)
{
    // The base class goes first, and a key it has handled never reaches the selection.
    ScrollContainer::OnKeyDown(e);
    if (e.Handled())
        return;
    if (e.Key() == Keys::Escape) {
        ClearSelection();
        e.MarkHandled();
        return;
    }
    if (setEditor.IsKeyboardFocusEditor() && Settings::SelectAllShortcut &&
        ShortcutMatches(*Settings::SelectAllShortcut, e)) {
        SelectAll();
        e.MarkHandled();
    }
}

} // namespace ostra
