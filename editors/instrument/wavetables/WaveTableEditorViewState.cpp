// The view state of one wave-table editor inside the set editor's: the
// table reference, then (in the optional section) the selection, the touch
// gizmo frame, the scroll and the zoom.
#include <cstdint>

#include "editors/instrument/wavetables/WaveTableEditor.h"
#include "model/project/ProjectBuffer.h"
#include "model/samples/WaveTable.h"

namespace ostra {

void WaveTableEditor::Serialize(ProjectBuffer& buffer)
{
    if (!buffer.IsReading() && !IsValidWaveTable())
        wt = nullptr;
    buffer.Serialize(wt);
    wtId = wt ? wt->Id() : -1;
}

void WaveTableEditor::SerializeAppState(ProjectBuffer& buffer)
{
    FastBitArray& bits = GetSelectedFrames();
    // A missing table writes no selection.
    int32_t wordCount = wt ? bits.WordCount() : -1;
    buffer.Serialize(wordCount);
    if (buffer.IsReading()) {
        buffer.EnsureReadable(int64_t(wordCount > 0 ? wordCount : 0) * int64_t(sizeof(uint64_t)));
        bits.Clear();
        for (int32_t i = 0; i < wordCount; i++) {
            uint64_t word = 0;
            buffer.Serialize(word);
            for (int b = 0; b < 64; b++)
                if ((word >> b & 1) && i * 64 + b < FrameCount())
                    bits.Set(i * 64 + b, true);
        }
    } else {
        for (int32_t i = 0; i < wordCount; i++)
            buffer.Serialize(bits.words[size_t(i)]);
    }
    int32_t scrollX = ScrollX(), scrollY = ScrollY();
    buffer.Serialize(mobileGizmoCenterFrame);
    buffer.Serialize(scrollX);
    buffer.Serialize(scrollY);
    buffer.Serialize(zoomX);
    buffer.Serialize(zoomY);
    if (buffer.IsReading()) {
        // The zoom first: it sizes the virtual area that bounds the scroll.
        SetZoomX(zoomX);
        SetZoomY(zoomY);
        SetScrollX(scrollX);
        SetScrollY(scrollY);
    }
}

} // namespace ostra
