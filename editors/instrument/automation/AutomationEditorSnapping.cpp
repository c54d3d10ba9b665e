// Tick and value snapping of the automation editor; Alt bypasses both.
#include <algorithm>
#include <cmath>

#include "editors/frame/EditorUtils.h"
#include "editors/frame/SnapPreset.h"
#include "editors/instrument/automation/AutomationEditor.h"
#include "editors/instrument/automation/AutomationViewport.h"
#include "model/parameters/ParameterInfo.h"
#include "model/song/Song.h"

namespace ostra {

// The modifier is asked for at each snap and not stored, so pressing or releasing Alt during a
// drag affects the next update. Without a parent window it counts as released.
bool AutomationEditor::AltHeld() const
{
    return ParentWindow() && HasModifier(GetModifierKeys(), ModifierKeys::Alt);
}

void AutomationEditor::SetSnapPresetIndex(int32_t index)
{
    // The clamp keeps the index valid for the preset table, which the snapping methods read
    // without a check of their own.
    snapPreset = std::clamp(index, 0, SnapPreset::Count - 1);
    MarkDirty();
}

void AutomationEditor::SetSnapTickEnabled(bool on)
{
    snapTickEnabled = on;
    MarkDirty();
}

void AutomationEditor::SetSnapValueEnabled(bool on)
{
    snapValueEnabled = on;
    MarkDirty();
}

int32_t AutomationEditor::SnapTick(int32_t tick, SnapMode mode) const
{
    const ostra::Song* song = Song();
    if (!song || !snapTickEnabled || AltHeld())
        return tick;
    return EditorUtils::SnapTick(*song, tick, SnapPreset::Presets[size_t(snapPreset)], mode);
}

float AutomationEditor::SnapParameterValue(float value, SnapMode mode) const
{
    const ParameterInfo* param = Parameter();
    if (!param)
        return value;
    if (!snapValueEnabled || AltHeld())
        // Whole numbers for an integer parameter even unsnapped; ties to even.
        return param->IsInteger() ? std::nearbyint(value) : value;
    bool snapped = false;
    // The scale draws its grid from the same height and row mapping, so a change to these
    // arguments belongs there too. The snapped result flag is not used.
    return EditorUtils::SnapParameterValue(
        Context(), *param, ParameterOwner(), VirtualSizeYWithoutTopDownMargins(), value,
        [this](float v) { return viewport->ParameterValueToPixelY(v); }, snapped, mode);
}

// Gives the preset's step even while snapping is off or Alt is held. Without a song it is 1, so a
// caller never gets a zero step from that path.
int32_t AutomationEditor::GetSnapSizeAtTick(int32_t tick) const
{
    const ostra::Song* song = Song();
    if (!song)
        return 1;
    return EditorUtils::GetSnapSizeAtTick(*song, tick, SnapPreset::Presets[size_t(snapPreset)]);
}

} // namespace ostra
