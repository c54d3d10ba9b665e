/*
 * Exercises Midi's live input from port listing to delivered notes. In the fixture tests, Midi
 * talks to a scripted backend: opening a device hands that backend a message handler, Send feeds
 * raw bytes into it, and the decoded notes come back through a handler registered with Midi.
 * Backend and test meet in one Script object, which the test sets up and inspects. The last test
 * leaves the script out and sends through a virtual RtMidi port.
 */
#include <gtest/gtest.h>

#include <RtMidi.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "midi/Midi.h"
#include "midi/MidiInputBackend.h"

namespace ostra {
namespace {

// Ports and messages from the test instead of the system.
class ScriptedBackend : public MidiInputBackend {
public:
    // Kept outside the backend because SetBackend takes ownership of that object; the test still
    // needs the counters and the handler afterwards.
    struct Script {
        std::vector<std::string> ports;
        bool refuseOpen = false;
        int opens = 0;
        int closes = 0;
        // Holds the last port opened, or -1 before the first; neither Close nor a refused Open
        // resets it.
        int openedPort = -1;
        MessageHandler handler;
    };

    explicit ScriptedBackend(Script& script) : script_(script) {}

    std::vector<std::string> PortNames() override { return script_.ports; }
    bool Open(uint32_t port, MessageHandler handler) override
    {
        // Counted before the refusal, so opens is the number of attempts, not of successes.
        ++script_.opens;
        if (script_.refuseOpen)
            return false;
        script_.openedPort = int(port);
        script_.handler = std::move(handler);
        return true;
    }
    void Close() override
    {
        ++script_.closes;
        script_.handler = nullptr;
    }

private:
    Script& script_;
};

ScriptedBackend::Script WithPorts(std::vector<std::string> ports)
{
    ScriptedBackend::Script script;
    script.ports = std::move(ports);
    return script;
}

class MidiLiveInput : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Initialize is left to each test, so that one of them can try Open before it.
        Midi::SetBackend(std::make_unique<ScriptedBackend>(script));
        token = Midi::AddNotePlayedHandler([this](int32_t note, bool on) { notes.emplace_back(note, on); });
    }
    void TearDown() override
    {
        // The handler captures this, so it has to be gone before the fixture is destroyed; the
        // same goes for the backend's reference to script.
        Midi::RemoveNotePlayedHandler(token);
        Midi::Shutdown();
        Midi::SetBackend(nullptr);
    }

    void Send(std::vector<uint8_t> message)
    {
        // A failed ASSERT in a helper returns from Send only; the calling test carries on.
        ASSERT_TRUE(script.handler);
        script.handler(message);
    }

    // Device and port numbers differ: the first entry is left out, so device 0 is port 1 and
    // device 1 is port 2.
    ScriptedBackend::Script script = WithPorts(
        {"Midi Through:Midi Through Port-0 14:0", "Keystation:Keystation MIDI 1 20:0", "Pads:Pads MIDI 1 24:0"});
    std::vector<std::pair<int32_t, bool>> notes;
    int32_t token = 0;
};

TEST_F(MidiLiveInput, DevicesLeaveOutTheLoopBackAndTheirPortNumbers)
{
    EXPECT_EQ(Midi::InputCount(), 2);
    EXPECT_EQ(Midi::GetDeviceName(0), "Keystation:Keystation MIDI 1");
    EXPECT_EQ(Midi::GetDeviceName(1), "Pads:Pads MIDI 1");
    EXPECT_EQ(Midi::GetDeviceName(2), "");
    EXPECT_EQ(Midi::GetDeviceName(-1), "");
}

TEST_F(MidiLiveInput, OpeningADeviceOpensItsPort)
{
    EXPECT_FALSE(Midi::Open(0)) << "not initialized";
    Midi::Initialize();
    EXPECT_TRUE(Midi::Open(1));
    EXPECT_EQ(script.openedPort, 2);
    // Index 2 is past the two devices. The failed call is also expected to leave device 1, opened
    // just before, closed.
    EXPECT_FALSE(Midi::Open(2));
    EXPECT_FALSE(Midi::IsOpen());
    script.refuseOpen = true;
    EXPECT_FALSE(Midi::Open(0));
    EXPECT_FALSE(Midi::IsOpen());
}

TEST_F(MidiLiveInput, NoteOnsAndNoteOffsOnAnyChannelPlayAndEverythingElseIsIgnored)
{
    Midi::Initialize();
    ASSERT_TRUE(Midi::Open(0));
    // The low four bits of a status byte are the channel, so 0x9F is still a note-on. A note-on
    // with velocity 0 counts as a note-off.
    const struct {
        std::vector<uint8_t> message;
        std::vector<std::pair<int32_t, bool>> played;
    } cases[] = {
        {{0x90, 60, 100}, {{60, true}}},
        {{0x9F, 61, 1}, {{61, true}}},
        {{0x90, 62, 0}, {{62, false}}},
        {{0x80, 63, 64}, {{63, false}}},
        {{0x8A, 127, 0}, {{127, false}}},
        {{0xB0, 7, 100}, {}},  // controller
        {{0xE0, 0, 64}, {}},   // pitch bend
        {{0xC0, 5}, {}},       // program change
        {{0xA0, 60, 10}, {}},  // key pressure
        {{0xF8}, {}},          // clock
        {{0x90, 60}, {}},      // cut short
    };
    for (const auto& c : cases) {
        notes.clear();
        Send(c.message);
        EXPECT_EQ(notes, c.played) << int(c.message[0]);
    }
}

TEST_F(MidiLiveInput, ASecondInitializeKeepsTheOpenDeviceAndItsCallback)
{
    Midi::Initialize();
    ASSERT_TRUE(Midi::Open(0));
    Midi::Initialize();
    EXPECT_TRUE(Midi::IsOpen());
    EXPECT_EQ(script.opens, 1);
    Send({0x90, 60, 100});
    EXPECT_EQ(notes.size(), 1u);

    Midi::Close();
    Midi::Close();
    // The second Close must not reach the backend, which would count it.
    EXPECT_EQ(script.closes, 1);
    EXPECT_FALSE(Midi::IsOpen());
}

TEST_F(MidiLiveInput, HandlersMayComeAndGoWhileNotesArrive)
{
    Midi::Initialize();
    ASSERT_TRUE(Midi::Open(0));
    // i % 128 keeps the note a valid data byte. Until the join only this thread appends to notes,
    // which has no lock of its own.
    std::thread player([&] {
        for (int i = 0; i < 2000; ++i)
            script.handler(std::vector<uint8_t>{0x90, uint8_t(i % 128), 1});
    });
    for (int i = 0; i < 200; ++i)
        Midi::RemoveNotePlayedHandler(Midi::AddNotePlayedHandler([](int32_t, bool) {}));
    player.join();
    EXPECT_EQ(notes.size(), 2000u);

    int self = 0;
    // self is captured by reference because the token exists only once the call has returned. The
    // first Send makes the handler remove itself while being called; the second checks that the
    // fixture's handler still gets its note.
    self = Midi::AddNotePlayedHandler([&](int32_t, bool) { Midi::RemoveNotePlayedHandler(self); });
    Send({0x90, 60, 100});
    notes.clear();
    Send({0x90, 60, 100});
    EXPECT_EQ(notes.size(), 1u);
}

// A virtual output port of RtMidi shows up as an input device where an
// ALSA sequencer exists; without one there are no devices at all.
TEST(MidiSystemInput, AVirtualPortPlaysIntoTheInput)
{
    Midi::SetBackend(nullptr);
    Midi::Initialize();
    std::unique_ptr<RtMidiOut> out;
    try {
        out = std::make_unique<RtMidiOut>(RtMidi::LINUX_ALSA, "OstraStudio Test");
        out->openVirtualPort("Test Keyboard");
    } catch (const RtMidiError&) {
        // If openVirtualPort is what threw, out is already set; clearing it lets one check cover
        // both failures.
        out.reset();
    }
    if (!out) {
        EXPECT_EQ(Midi::InputCount(), 0);
        Midi::Shutdown();
        GTEST_SKIP() << "no ALSA sequencer";
    }
    int32_t device = -1;
    for (int32_t i = 0; i < Midi::InputCount(); ++i)
        if (Midi::GetDeviceName(i).find("Test Keyboard") != std::string::npos)
            device = i;
    ASSERT_GE(device, 0);

    // RtMidi delivers ALSA input on a thread of its own, so notes needs a lock and the test has to
    // wait.
    std::mutex mutex;
    std::condition_variable arrived;
    std::vector<std::pair<int32_t, bool>> notes;
    const int32_t token = Midi::AddNotePlayedHandler([&](int32_t note, bool on) {
        std::lock_guard lock(mutex);
        notes.emplace_back(note, on);
        arrived.notify_all();
    });
    ASSERT_TRUE(Midi::Open(device));
    const std::vector<unsigned char> on{0x90, 64, 90}, off{0x80, 64, 0};
    out->sendMessage(&on);
    out->sendMessage(&off);
    {
        std::unique_lock lock(mutex);
        // Gives up after five seconds, so a lost message fails the comparison below instead of
        // hanging.
        arrived.wait_for(lock, std::chrono::seconds(5), [&] { return notes.size() >= 2; });
    }
    // The handler refers to locals of this test and must go before they do; the comparison below
    // then reads notes without the lock.
    Midi::RemoveNotePlayedHandler(token);
    Midi::Shutdown();
    EXPECT_EQ(notes, (std::vector<std::pair<int32_t, bool>>{{64, true}, {64, false}}));
}

} // namespace
} // namespace ostra
