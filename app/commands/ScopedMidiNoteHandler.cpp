#include "app/commands/ScopedMidiNoteHandler.h"

#include "midi/Midi.h"

namespace ostra {

void ScopedMidiNoteHandler::Set(Handler handler)
{
    Reset();
    token = Midi::AddNotePlayedHandler(std::move(handler));
}

void ScopedMidiNoteHandler::Reset()
{
    if (token >= 0)
        Midi::RemoveNotePlayedHandler(token);
    token = -1;
}

} // namespace ostra
