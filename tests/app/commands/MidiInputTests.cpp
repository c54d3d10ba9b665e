// MIDI input on a scripted backend: which device opens, and notes that
// arrive on the backend's thread play on the next tick.
#include <gtest/gtest.h>

#include <thread>

#include "app/ControllerFixture.h"
#include "midi/Midi.h"
#include "midi/MidiInputBackend.h"
#include "model/instruments/Instrument.h"
#include "model/project/Project.h"
#include "model/song/ChannelType.h"
#include "model/song/InstrumentChannel.h"
#include "model/song/Song.h"

namespace ostra::testing {
namespace {

// Replaces the MIDI backend with one whose port list is fixed by the test, then checks which port
// the application opens and when incoming notes sound. The scripted backend reports through
// pointers into the fixture, because it is handed over to Midi: opening stores the port number and
// the message handler there, and closing stores -1. The test then calls that handler from its own
// thread, as a device would, and expects the note only after a tick. The fixture's two variables
// must outlive the backend that writes to them.
class ScriptedMidi : public MidiInputBackend {
public:
    ScriptedMidi(std::vector<std::string> ports, int* opened, MessageHandler* handler)
        : ports(std::move(ports)), opened(opened), handler(handler)
    {
    }
    std::vector<std::string> PortNames() override { return ports; }
    bool Open(uint32_t port, MessageHandler h) override
    {
        *opened = int(port);
        *handler = std::move(h);
        return true;
    }
    void Close() override { *opened = -1; }

private:
    std::vector<std::string> ports;
    int* opened;
    MessageHandler* handler;
};

class MidiInputTest : public ControllerTest {
protected:
    void TearDown() override
    {
        // The application and the backend go first, while the variables that closing writes to
        // still exist. The backend and the device name are global settings and would otherwise
        // carry over into other tests.
        app.reset();
        Midi::SetBackend(nullptr);
        Settings::MidiDevice.clear();
        ControllerTest::TearDown();
    }
    // Holds -2 until the backend is called, -1 after a close, and otherwise the number of the
    // opened port.
    int opened = -2;
    MidiInputBackend::MessageHandler handler;
};

// A device name found in the port list opens that port: "Keys B" is at index 1. A name that is not
// found, such as "Gone", falls back to port 0. With no ports at all nothing opens, and the
// expected -1 shows that the backend was closed.
TEST_F(MidiInputTest, TheNamedDeviceOrTheFirstOpensAndNotesPlayOnTheNextTick)
{
    const struct {
        std::vector<std::string> ports;
        std::string setting;
        int opened; // -1: closed, nothing opened
    } cases[] = {
        {{"Keys A", "Keys B"}, "Keys B", 1},
        {{"Keys A", "Keys B"}, "Gone", 0},
        {{"Keys A"}, "", 0},
        {{}, "Keys A", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        opened = -2;
        handler = nullptr;
        // Backend and device name must both be in place before Start, which is where the port gets
        // opened.
        Midi::SetBackend(std::make_unique<ScriptedMidi>(c.ports, &opened, &handler));
        Settings::MidiDevice = c.setting;
        Start();
        EXPECT_EQ(opened, c.opened);
        EXPECT_EQ(bool(handler), c.opened >= 0);
        if (handler) {
            Song* song = app->Project()->Songs()[0].get();
            Instrument* instrument = app->Project()->CreateInstrument("Lead");
            auto* channel =
                static_cast<InstrumentChannel*>(song->CreateChannel(ChannelType::Instrument, "Lead", instrument));
            app->Sequencer().SetSelectedChannel(channel, nullptr);
            std::thread device([this] {
                // A note-on message for the first MIDI channel: note 64 at velocity 100.
                const uint8_t on[] = {0x90, 64, 100};
                handler(on);
            });
            device.join();
            std::array<int32_t, 4> notes{};
            EXPECT_EQ(app->GetPlayingNotes(notes), 0) << "nothing plays on the MIDI thread";
            app->Tick(0.016f);
            ASSERT_EQ(app->GetPlayingNotes(notes), 1);
            EXPECT_EQ(notes[0], 64);
        }
        // Ends this application before the next row swaps the backend underneath it.
        app.reset();
    }
}

} // namespace
} // namespace ostra::testing
