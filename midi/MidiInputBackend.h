#pragma once
// The system side of live MIDI input: the input ports and one open port
// that hands every message it receives to a handler on the system's MIDI
// thread. Tests put a scripted backend in its place.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace ostra {

class MidiInputBackend {
public:
    using MessageHandler = std::function<void(std::span<const uint8_t> message)>;

    virtual ~MidiInputBackend() = default;
    // The ports' names as the system gives them; empty when it has no MIDI.
    virtual std::vector<std::string> PortNames() = 0;
    // False when the port cannot be opened; the handler is then never called.
    virtual bool Open(uint32_t port, MessageHandler handler) = 0;
    virtual void Close() = 0;
};

} // namespace ostra
