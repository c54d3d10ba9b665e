/*
 * Wraps an RtMidi input that is created on first use and then shared by listing, opening and
 * closing. Incoming messages reach the static callback, which finds the backend through its user
 * pointer and forwards the bytes to the stored handler. Calls into RtMidi run with error output
 * silenced, and its exceptions turn into an empty list or a false result.
 */
#include "midi/RtMidiInputBackend.h"

#include <RtMidi.h>

#include <iostream>
#include <sstream>

#include "platform/audio/QuietAlsa.h"

namespace ostra {

namespace {

// RtMidi prints each error to standard error before it throws; the ALSA
// library prints its own. Both are expected where there is no sequencer.
class QuietRtMidi {
public:
    // The members' order matters: discarded_ must exist before its buffer is installed here. The
    // destructor body puts the saved buffer back before discarded_ is destroyed.
    QuietRtMidi() : saved_(std::cerr.rdbuf(discarded_.rdbuf())) {}
    ~QuietRtMidi() { std::cerr.rdbuf(saved_); }
    QuietRtMidi(const QuietRtMidi&) = delete;
    QuietRtMidi& operator=(const QuietRtMidi&) = delete;

private:
    QuietAlsa alsa_;
    std::ostringstream discarded_;
    std::streambuf* saved_;
};

void IgnoreError(RtMidiError::Type, const std::string&, void*) {}

} // namespace

RtMidiInputBackend::RtMidiInputBackend() = default;

// Without this Close, handler_ would be destroyed before input_ while the port could still deliver
// messages.
RtMidiInputBackend::~RtMidiInputBackend()
{
    Close();
}

RtMidiIn* RtMidiInputBackend::Input()
{
    if (!triedToCreate_) {
        // Set before the attempt, so a failed creation is not repeated on later calls.
        triedToCreate_ = true;
        QuietRtMidi quiet;
        try {
            input_ = std::make_unique<RtMidiIn>(RtMidi::LINUX_ALSA, "OstraStudio");
            // With an error callback set, RtMidi reports errors to it instead of throwing, which
            // is why Open also asks isPortOpen.
            input_->setErrorCallback(&IgnoreError, nullptr);
        } catch (const RtMidiError&) {
            input_.reset();
        }
    }
    return input_.get();
}

std::vector<std::string> RtMidiInputBackend::PortNames()
{
    std::vector<std::string> names;
    RtMidiIn* input = Input();
    if (!input)
        return names;
    QuietRtMidi quiet;
    try {
        const unsigned count = input->getPortCount();
        for (unsigned i = 0; i < count; ++i)
            names.push_back(input->getPortName(i));
    } catch (const RtMidiError&) {
        // A partial list is dropped, so a caller sees either the full list or none.
        names.clear();
    }
    return names;
}

bool RtMidiInputBackend::Open(uint32_t port, MessageHandler handler)
{
    RtMidiIn* input = Input();
    if (!input)
        return false;
    // The old callback is cancelled before handler_ is replaced, since the callback reads it.
    Close();
    handler_ = std::move(handler);
    QuietRtMidi quiet;
    try {
        input->openPort(port, "OstraStudio Input");
        if (input->isPortOpen()) {
            input->setCallback(&RtMidiInputBackend::OnMessage, this);
            return true;
        }
    } catch (const RtMidiError&) {
    }
    Close();
    return false;
}

void RtMidiInputBackend::Close()
{
    if (input_) {
        QuietRtMidi quiet;
        try {
            input_->cancelCallback();
            input_->closePort();
        } catch (const RtMidiError&) {
        }
    }
    handler_ = nullptr;
}

void RtMidiInputBackend::OnMessage(double, std::vector<unsigned char>* message, void* self)
{
    auto* backend = static_cast<RtMidiInputBackend*>(self);
    // The span points into RtMidi's own vector, so a handler must copy bytes it wants to keep.
    if (message && backend->handler_)
        backend->handler_(std::span<const uint8_t>(message->data(), message->size()));
}

} // namespace ostra
