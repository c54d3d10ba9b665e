/*
 * Keeps one process-wide MIDI input state and passes note events from the backend to the
 * registered handlers. Opening a device lists the ports again, maps the device index to a port and
 * gives the backend ProcessMessage as its callback. One mutex covers the device and backend,
 * another the handler list, so message delivery does not wait for a device call. Initialize must
 * come before Open.
 */
#include "midi/Midi.h"

#include <mutex>
#include <regex>
#include <utility>
#include <vector>

#include "midi/RtMidiInputBackend.h"

namespace ostra {

namespace {

struct NoteHandlers {
    std::vector<std::pair<int32_t, Midi::NotePlayedHandler>> list;
};

// The device state is used from the UI thread; the handler list is shared
// with the MIDI thread, which reads a snapshot of it.
struct MidiState {
    std::mutex deviceMutex;
    std::unique_ptr<MidiInputBackend> backend;
    bool initialized = false;
    bool open = false;

    std::mutex handlersMutex;
    std::shared_ptr<const NoteHandlers> handlers = std::make_shared<NoteHandlers>();
    int32_t nextToken = 1;
};

MidiState& State()
{
    static MidiState state;
    return state;
}

// The caller holds deviceMutex. The default backend is made on first need, unless SetBackend has
// already installed one.
MidiInputBackend& Backend(MidiState& state)
{
    if (!state.backend)
        state.backend = std::make_unique<RtMidiInputBackend>();
    return *state.backend;
}

// Ports in device order with the system port each device stands for.
std::vector<std::pair<std::string, uint32_t>> Devices(MidiState& state)
{
    // Skipped ports make the list index differ from the port number: with ports "Midi Through
    // 14:0" and "Keyboard 20:0", device 0 stands for port 1.
    std::vector<std::pair<std::string, uint32_t>> devices;
    const std::vector<std::string> ports = Backend(state).PortNames();
    for (uint32_t port = 0; port < ports.size(); ++port) {
        std::string name = Midi::DeviceNameOfPort(ports[port]);
        if (!name.empty())
            devices.emplace_back(std::move(name), port);
    }
    return devices;
}

void CloseDevice(MidiState& state)
{
    if (state.open && state.backend)
        state.backend->Close();
    state.open = false;
}

} // namespace

std::string Midi::DeviceNameOfPort(const std::string& portName)
{
    if (portName.find("Midi Through") != std::string::npos)
        return {};
    // "Keyboard 20:0" becomes "Keyboard"; a name without such an ending stays as it is.
    static const std::regex clientAndPort(R"( \d+:\d+$)");
    return std::regex_replace(portName, clientAndPort, "");
}

void Midi::Initialize()
{
    MidiState& state = State();
    std::lock_guard lock(state.deviceMutex);
    if (state.initialized)
        return;
    state.initialized = true;
    state.open = false;
}

void Midi::Shutdown()
{
    MidiState& state = State();
    std::lock_guard lock(state.deviceMutex);
    if (!state.initialized)
        return;
    CloseDevice(state);
    state.initialized = false;
}

int32_t Midi::InputCount()
{
    MidiState& state = State();
    std::lock_guard lock(state.deviceMutex);
    return int32_t(Devices(state).size());
}

std::string Midi::GetDeviceName(int32_t index)
{
    MidiState& state = State();
    std::lock_guard lock(state.deviceMutex);
    const auto devices = Devices(state);
    if (index < 0 || size_t(index) >= devices.size())
        return {};
    return devices[size_t(index)].first;
}

bool Midi::Open(int32_t index)
{
    MidiState& state = State();
    std::lock_guard lock(state.deviceMutex);
    if (!state.initialized)
        return false;
    // The current device is closed before the index is checked, so a bad index leaves none open.
    CloseDevice(state);
    const auto devices = Devices(state);
    if (index < 0 || size_t(index) >= devices.size())
        return false;
    state.open = Backend(state).Open(devices[size_t(index)].second, &Midi::ProcessMessage);
    return state.open;
}

void Midi::Close()
{
    MidiState& state = State();
    std::lock_guard lock(state.deviceMutex);
    CloseDevice(state);
}

bool Midi::IsOpen()
{
    MidiState& state = State();
    std::lock_guard lock(state.deviceMutex);
    return state.open;
}

void Midi::SetBackend(std::unique_ptr<MidiInputBackend> backend)
{
    MidiState& state = State();
    std::lock_guard lock(state.deviceMutex);
    CloseDevice(state);
    state.backend = std::move(backend);
}

int32_t Midi::AddNotePlayedHandler(NotePlayedHandler handler)
{
    MidiState& state = State();
    std::lock_guard lock(state.handlersMutex);
    // The list is copied, changed and swapped in, because a snapshot held by ProcessMessage must
    // not change during its loop.
    auto handlers = std::make_shared<NoteHandlers>(*state.handlers);
    const int32_t token = state.nextToken++;
    handlers->list.emplace_back(token, std::move(handler));
    state.handlers = std::move(handlers);
    return token;
}

// An unknown token removes nothing. A message being delivered keeps its older snapshot, so the
// handler can still be called after this returns.
void Midi::RemoveNotePlayedHandler(int32_t token)
{
    MidiState& state = State();
    std::lock_guard lock(state.handlersMutex);
    auto handlers = std::make_shared<NoteHandlers>(*state.handlers);
    std::erase_if(handlers->list, [token](const auto& entry) { return entry.first == token; });
    state.handlers = std::move(handlers);
}

void Midi::ProcessMessage(std::span<const uint8_t> message)
{
    if (message.size() < 3)
        return;
    // Drops the channel in the low four bits: 0x93 becomes 0x90, so all channels count alike.
    const uint8_t status = message[0] & 0xF0;
    const int32_t note = message[1];
    const int32_t velocity = message[2];
    bool on;
    // By MIDI convention a note-on with velocity 0 is a release: bytes 0x90, 60, 0 give note 60
    // with on false.
    if (status == StatusNoteOn && velocity > 0)
        on = true;
    else if (status == StatusNoteOff || status == StatusNoteOn)
        on = false;
    else
        return;

    MidiState& state = State();
    std::shared_ptr<const NoteHandlers> handlers;
    {
        std::lock_guard lock(state.handlersMutex);
        handlers = state.handlers;
    }
    // Runs with the lock released, so a handler can add or remove handlers without deadlocking.
    for (const auto& entry : handlers->list)
        entry.second(note, on);
}

} // namespace ostra
