/*
 * Forwards note starts and stops to the application instance, and does nothing while there is no
 * instance.
 */
#include "editors/pianoroll/HeldNotes.h"

#include "app/OstraStudio.h"

namespace ostra::HeldNotes {

void Press(int32_t noteValue)
{
    if (OstraStudio* app = OstraStudio::StaticInstance)
        app->PlayInstrumentNote(noteValue, nullptr, HoldSeconds);
}

void Release(int32_t noteValue)
{
    if (OstraStudio* app = OstraStudio::StaticInstance)
        app->StopOrReleaseIntrumentNote(noteValue, nullptr);
}

} // namespace ostra::HeldNotes
