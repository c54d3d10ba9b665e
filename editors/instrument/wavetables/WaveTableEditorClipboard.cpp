// Copy and paste of wave-table values: the copy spans the first to the last
// selected frame, with a placeholder for each unselected frame between, so
// a paste reproduces the pattern and leaves the gaps alone.
#include <algorithm>
#include <vector>

#include "controls/window/ToolkitApplication.h"
#include "editors/instrument/wavetables/WaveTableEditor.h"
#include "model/project/Clipboard.h"
#include "model/samples/WaveTable.h"

namespace ostra {

namespace {

constexpr int16_t Placeholder = -32768;

} // namespace

void WaveTableEditor::Copy()
{
    if (!AnyFramesSelected())
        return;
    const FastBitArray& bits = GetSelectedFrames();
    const int32_t first = bits.GetFirstSetBit(), last = bits.GetLastSetBit();
    std::vector<int16_t> values;
    values.reserve(size_t(last - first + 1));
    for (int32_t i = first; i <= last; i++)
        values.push_back(bits.Get(i) ? wt->Span()[size_t(i)] : Placeholder);
    Clipboard::SaveWavetableValues(values);
    if (ToolkitApplication* app = App())
        app->DisplayNotification(ValuesCopiedToast.Value(), ToastNone, {});
}

void WaveTableEditor::Paste()
{
    if (!AnyFramesSelected())
        return;
    const std::optional<std::vector<int16_t>> values = Clipboard::LoadWavetableValues();
    if (!values)
        return;
    BeginTableEdit();
    FastBitArray& bits = GetSelectedFrames();
    const int32_t start = bits.GetFirstSetBit();
    bits.Clear();
    const int32_t frames = FrameCount(), max = MaxValue();
    for (size_t k = 0; k < values->size() && start + int32_t(k) < frames; k++) {
        const int16_t value = (*values)[k];
        if (value == Placeholder)
            continue;
        const int32_t frame = start + int32_t(k);
        wt->Span()[size_t(frame)] = int16_t(std::clamp(int32_t(value), 0, max));
        bits.Set(frame, true);
    }
    wt->MarkCustomPreset();
    wt->MarkNotResampled();
    EndTableEdit();
    MarkDirty();
}

} // namespace ostra
