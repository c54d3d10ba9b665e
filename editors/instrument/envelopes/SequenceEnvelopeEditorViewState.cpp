/*
 * Saves and restores the editor's selection, gizmo frame, seconds display and scale mode, in an
 * optional section after the base editor's state. One path serves both directions: fields are
 * copied to locals, passed through the buffer, and copied back only when reading.
 */
#include "editors/instrument/envelopes/SequenceEnvelopeEditor.h"

#include <optional>
#include <vector>

#include "model/envelopes/SequenceEnvelope.h"
#include "model/project/ProjectBuffer.h"

namespace ostra {

void SequenceEnvelopeEditor::Serialize(ProjectBuffer& buffer, bool serializeFullAppState)
{
    EnvelopeEditor::Serialize(buffer, serializeFullAppState);
    if (!buffer.BeginOptionalSection(serializeFullAppState))
        return;
    std::optional<std::vector<uint64_t>> words = selectedFrames.words;
    int32_t gizmoFrame = mobileGizmoCenterFrame;
    uint8_t seconds = displaySeconds ? 1 : 0;
    int32_t mode = scaleMode;
    // The order of these four calls is the stored layout.
    buffer.Serialize(words);
    buffer.Serialize(gizmoFrame);
    buffer.Serialize(seconds);
    buffer.Serialize(mode);
    buffer.EndOptionalSection();
    if (!buffer.IsReading())
        return;
    selectedFrames.words = words.value_or(std::vector<uint64_t>{});
    // The stored words may come from another length; bits past the end go.
    ResizeSelectionArray();
    mobileGizmoCenterFrame = gizmoFrame;
    displaySeconds = seconds != 0;
    // An unknown stored mode, such as 7, falls back to Absolute.
    scaleMode = mode == SequenceValueScalingMode::Relative ? mode : SequenceValueScalingMode::Absolute;
    MarkDirty();
}

} // namespace ostra
