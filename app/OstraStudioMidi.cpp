// Notes from a MIDI keyboard: the system's MIDI thread only queues them,
// the next tick plays them on the selected channel.
#include "app/OstraStudio.h"
#include "midi/Midi.h"
#include "platform/settings/Settings.h"

namespace ostra {

namespace {
constexpr float HeldNoteSeconds = 3600.0f;
} // namespace

void OstraStudio::InitializeMidi()
{
    Midi::Initialize();
    Midi::Close();
    midiNoteHandler.Reset();
    const int32_t count = Midi::InputCount();
    if (count < 1)
        return;
    int32_t device = 0;
    if (!Settings::MidiDevice.empty()) {
        for (int32_t i = 0; i < count; ++i) {
            if (Midi::GetDeviceName(i) == Settings::MidiDevice) {
                device = i;
                break;
            }
        }
    }
    if (Midi::Open(device))
        midiNoteHandler.Set([this](int32_t n, bool on) { Midi_NotePlayed(n, on); });
}

void OstraStudio::ShutdownMidi()
{
    midiNoteHandler.Reset();
    Midi::Shutdown();
}

void OstraStudio::Midi_NotePlayed(int32_t n, bool on) { QueueMidiNote(n, on); }

void OstraStudio::ProcessQueuedMidiNotes()
{
    MidiNote note;
    while (midiNoteQueue.TryPop(note)) {
        if (note.second)
            PlayInstrumentNote(note.first, nullptr, HeldNoteSeconds);
        else
            StopOrReleaseIntrumentNote(note.first, nullptr);
    }
}

} // namespace ostra
