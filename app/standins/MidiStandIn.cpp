// Stand-in for MIDI input until it is built: nothing opens a device, and the
// queue of notes from the MIDI thread is only drained.
#include "app/OstraStudio.h"

namespace ostra {

void OstraStudio::InitializeMidi() {}

void OstraStudio::ShutdownMidi() {}

void OstraStudio::ProcessQueuedMidiNotes()
{
    MidiNote note;
    while (midiNoteQueue.TryPop(note)) {
    }
}

} // namespace ostra
