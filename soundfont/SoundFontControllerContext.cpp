/*
 * Starts a note's controllers at default values and lets callers replace or read them by index.
 */
#include "soundfont/SoundFontControllerContext.h"

namespace ostra {

SoundFontControllerContext::SoundFontControllerContext()
{
    // Controllers not set here keep the 0 the array starts with.
    SetGeneralControllerValue(SoundFontController::NoController, 127.0f);
    SetGeneralControllerValue(SoundFontController::NoteOnVelocity, 127.0f);
    SetGeneralControllerValue(SoundFontController::NoteOnKeyNumber, 60.0f);
    SetGeneralControllerValue(SoundFontController::PitchWheel, 64.0f);
    SetGeneralControllerValue(SoundFontController::PitchWheelSensitivity, 2.0f);
}

float SoundFontControllerContext::GetGeneralControllerValue(int32_t controller) const
{
    // A source index names any of 128 controllers; those past the table read 0.
    if (controller < 0 || controller >= int32_t(controllerValues.size()))
        return 0.0f;
    return controllerValues[size_t(controller)];
}

void SoundFontControllerContext::SetGeneralControllerValue(SoundFontController controller, float value)
{
    // Unlike the getter this does no range check, so Count, one past the end, must not be passed.
    controllerValues[size_t(controller)] = value;
}

} // namespace ostra
