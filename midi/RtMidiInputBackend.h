#pragma once
// Live MIDI input through RtMidi over the ALSA sequencer. Without a
// sequencer (containers, build machines) there are no ports; RtMidi's
// errors never leave this class and print nothing.
#include <memory>

#include "midi/MidiInputBackend.h"

class RtMidiIn;

namespace ostra {

class RtMidiInputBackend : public MidiInputBackend {
public:
    RtMidiInputBackend();
    ~RtMidiInputBackend() override;

    std::vector<std::string> PortNames() override;
    bool Open(uint32_t port, MessageHandler handler) override;
    void Close() override;

private:
    static void OnMessage(double timeStamp, std::vector<unsigned char>* message, void* self);
    // Created on first use; stays none when the system has no sequencer.
    RtMidiIn* Input();

    std::unique_ptr<RtMidiIn> input_;
    bool triedToCreate_ = false;
    MessageHandler handler_;
};

} // namespace ostra
