#pragma once
// Live MIDI keyboard input. Lists the system's input devices (without the
// sequencer's "Midi Through" loop-back, and with names that drop the
// changing " client:port" numbers, so a stored device name still matches
// after a restart), opens one at a time, and turns its note-on and note-off
// messages into NotePlayed, raised on the system's MIDI thread. Every other
// message is ignored.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "midi/MidiInputBackend.h"

namespace ostra {

class Midi {
public:
    static constexpr uint8_t StatusNoteOn = 0x90;
    static constexpr uint8_t StatusNoteOff = 0x80;

    using NotePlayedHandler = std::function<void(int32_t note, bool on)>;

    // Creates the message callback once; a second call changes nothing.
    static void Initialize();
    // Closes the device and drops the callback.
    static void Shutdown();

    static int32_t InputCount();
    // Empty for an index without a device.
    static std::string GetDeviceName(int32_t index);
    static bool Open(int32_t index);
    static void Close();
    static bool IsOpen();

    // Safe from any thread; a handler may remove itself while it runs.
    static int32_t AddNotePlayedHandler(NotePlayedHandler handler);
    static void RemoveNotePlayedHandler(int32_t token);

    // Decodes one message and raises NotePlayed for a note-on or note-off.
    static void ProcessMessage(std::span<const uint8_t> message);

    // The backend every later call uses, closing the device of the old one;
    // none goes back to RtMidi.
    static void SetBackend(std::unique_ptr<MidiInputBackend> backend);

    // A port name as the device list shows it; empty for a port the list
    // leaves out.
    static std::string DeviceNameOfPort(const std::string& portName);
};

} // namespace ostra
