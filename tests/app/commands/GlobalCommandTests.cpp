// The keys the window hands to the application: shortcuts, the computer-
// keyboard piano and queued MIDI notes.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/ControllerFixture.h"
#include "controls/events/KeyEventArgs.h"
#include "engine/players/InstrumentPlayer.h"
#include "model/instruments/Instrument.h"
#include "model/project/Project.h"
#include "model/project/UndoRedoManager.h"
#include "model/song/ChannelType.h"
#include "model/song/InstrumentChannel.h"
#include "model/song/Song.h"

namespace ostra::testing {
namespace {

// Feeds synthetic key events and MIDI notes into the application controller and checks what can be
// seen from outside: playback, undo position, file requests, octave, and the notes that sound. The
// fixture's set-up binds the shortcuts, starts the application, selects an instrument channel and
// records one edit, so the tests share a project that can play and undo. Down and Up push an event
// through the controller and hand it back, while Notes reads the sounding pitches. Table-driven
// tests run all their rows on one application, so each row must leave the state the next one
// expects.
constexpr ModifierKeys None = ModifierKeys::None;
constexpr ModifierKeys Ctrl = ModifierKeys::Control;
constexpr ModifierKeys Shift = ModifierKeys::Shift;
constexpr ModifierKeys Alt = ModifierKeys::Alt;

// Gives key texts that do not depend on the machine's keyboard layout. The arithmetic relies on A
// to Z and D0 to D9 being consecutive codes, so Keys::C yields 'a' + 2, "c". Keys outside these
// ranges and the comma have no name here.
std::optional<std::string> UsKeyNames(Keys key)
{
    const int code = int(key);
    if (code >= int(Keys::A) && code <= int(Keys::Z))
        return std::string(1, char('a' + code - int(Keys::A)));
    if (code >= int(Keys::D0) && code <= int(Keys::D9))
        return std::string(1, char('0' + code - int(Keys::D0)));
    if (key == Keys::Comma)
        return ",";
    return std::nullopt;
}

class GlobalCommandTest : public ControllerTest {
protected:
    void SetUp() override
    {
        ControllerTest::SetUp();
        Settings::InitShortcuts();
        Shortcut::SetKeyNameFunction(UsKeyNames);
        Start();
        song = app->Project()->Songs()[0].get();
        Instrument* instrument = app->Project()->CreateInstrument("Lead");
        channel = static_cast<InstrumentChannel*>(song->CreateChannel(ChannelType::Instrument, "Lead", instrument));
        app->Sequencer().SetSelectedChannel(channel, nullptr);
        // One recorded edit makes the history non-empty. Ctrl+Z then has a step to take back, and
        // the key table can recognise a new project by its step count of zero.
        app->UndoRedoManager()->BeginTransaction(TransactionScope::Project);
        app->Project()->SetName("edited");
        app->UndoRedoManager()->EndTransaction(false);
    }
    void TearDown() override
    {
        // The name function is set on Shortcut itself and not on the fixture, so it would
        // otherwise stay in place for later tests.
        Shortcut::SetKeyNameFunction({});
        ControllerTest::TearDown();
    }

    // Returns the event after the controller has seen it, so a test can ask whether it was marked
    // handled.
    KeyEventArgs Down(Keys key, ModifierKeys mods = None, bool repeat = false)
    {
        KeyEventArgs e(key, mods, repeat, 0);
        app->KeyDown(e);
        return e;
    }
    KeyEventArgs Up(Keys key, ModifierKeys mods = None)
    {
        KeyEventArgs e(key, mods, false, 0);
        app->KeyUp(e);
        return e;
    }
    std::vector<int32_t> Notes() const
    {
        // Only the first count entries are filled in, and the array has room for sixteen notes.
        // Sorting makes comparisons independent of the order in which players report them.
        std::array<int32_t, 16> notes{};
        const int32_t count = app->GetPlayingNotes(notes);
        std::vector<int32_t> held(notes.begin(), notes.begin() + count);
        std::sort(held.begin(), held.end());
        return held;
    }

    Song* song = nullptr;
    InstrumentChannel* channel = nullptr;
};

// What a key did, as seen from outside.
struct Observed {
    bool playing;
    int32_t undoIndex;
    Project* project;
    size_t fileRequests;
    bool lastRequestSave;
    int32_t octave;
    bool piano;
    bool pianoStrip;
};

// Each row sets up the piano and playback, takes a snapshot, presses one key and compares every
// observed value with the snapshot plus the one expected effect. A row therefore also fails when a
// key does something extra. PageUp at octave 4, for example, must give 5 and leave playback, piano
// and file requests alone.
TEST_F(GlobalCommandTest, KeysRunTheirCommandsInTableOrder)
{
    enum Effect { Nothing, Plays, Undoes, Redoes, News, Opens, Saves, OctaveUp, OctaveDown, PianoToggles, StripToggles };
    const struct {
        Keys key;
        ModifierKeys mods;
        // Whether the computer-keyboard piano is on when the key goes down; the same key can then
        // be a note instead of a command.
        bool piano;
        // Whether a project transaction is open during the key press. Undo, new, open and save are
        // expected to do nothing then.
        bool transaction;
        Effect effect;
    } cases[] = {
        {Keys::Space, None, false, false, Plays},
        {Keys::Space, Shift, false, false, Plays},
        {Keys::Space, Ctrl, false, false, Nothing},
        {Keys::Z, Ctrl, false, false, Undoes},
        {Keys::Z, Ctrl, false, true, Nothing},
        {Keys::Y, Ctrl, false, false, Redoes},
        {Keys::Z, Ctrl | Shift, false, false, Redoes},
        {Keys::Z, Ctrl | Alt, false, false, Nothing},
        {Keys::N, Ctrl, false, false, News},
        {Keys::N, Ctrl, false, true, Nothing},
        {Keys::O, Ctrl, false, false, Opens},
        {Keys::O, Ctrl, false, true, Nothing},
        {Keys::S, Ctrl, false, false, Saves},
        {Keys::S, Ctrl, false, true, Nothing},
        {Keys::S, Ctrl | Shift, false, false, Saves},
        {Keys::S, Ctrl | Shift, false, true, Nothing},
        {Keys::S, Ctrl | ModifierKeys::Super, false, false, Nothing},
        {Keys::PageUp, None, false, false, OctaveUp},
        {Keys::PageDown, None, false, false, OctaveDown},
        {Keys::PageUp, None, true, false, OctaveUp},
        {Keys::P, Ctrl, false, false, StripToggles},
        {Keys::Q, Ctrl, false, false, PianoToggles},
        {Keys::Q, Shift, false, false, PianoToggles},
        {Keys::Q, Shift, true, false, PianoToggles},
        {Keys::Q, Ctrl | Shift, true, false, PianoToggles},
        {Keys::Z, None, true, false, Nothing}, // a note, no command
        {Keys::Z, Ctrl, true, false, Undoes},  // no note binding has Ctrl
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(KeyName(c.key)) + " mods " + std::to_string(int(c.mods)) + (c.piano ? " piano" : "") +
                     (c.transaction ? " in transaction" : ""));
        if (app->IsQwertyPianoEnabled() != c.piano)
            app->ToggleQwertyPiano();
        // An earlier Space row leaves the song playing; without the stop, the next row would start
        // from a playing song and fail its playback check.
        app->StopSong();
        boxAnswer = DialogResult::No;
        // File requests are answered with no path, so Ctrl+O and Ctrl+S show up in fileRequests
        // while the project stays the same.
        fileAnswer = std::nullopt;
        auto* manager = app->UndoRedoManager();
        auto* root = &scene.root;
        const Observed before{app->IsPlaying(), manager->Index(), app->Project(), fileRequests.size(), false,
                              app->BaseRecordingOctave(), app->IsQwertyPianoEnabled(), root->PianoVisible()};
        // Opened after the snapshot and aborted before the checks, so the transaction itself
        // leaves no trace in the compared undo index.
        if (c.transaction)
            manager->BeginTransaction(TransactionScope::Project);
        const KeyEventArgs e = Down(c.key, c.mods);
        EXPECT_FALSE(e.Handled()) << "only Menu is marked handled";
        if (c.transaction)
            manager->AbortTransaction();
        // A new project may take the old one's address; its history is empty.
        const bool newProject = app->UndoRedoManager()->StepCount() == 0;
        EXPECT_EQ(app->IsPlaying(), c.effect == Plays);
        // The manager pointer was fetched before the key press, so it is read only while the old
        // project is still in place.
        if (!newProject && c.effect != Redoes) {
            EXPECT_EQ(manager->Index(), before.undoIndex + (c.effect == Undoes ? -1 : 0));
        }
        EXPECT_EQ(newProject, c.effect == News);
        const bool asked = fileRequests.size() > before.fileRequests;
        EXPECT_EQ(asked, c.effect == Opens || c.effect == Saves);
        // Without a new request, the last entry would belong to an earlier row, or the list could
        // be empty.
        if (asked) {
            EXPECT_EQ(fileRequests.back().save, c.effect == Saves);
        }
        EXPECT_EQ(app->BaseRecordingOctave(),
                  before.octave + (c.effect == OctaveUp ? 1 : 0) - (c.effect == OctaveDown ? 1 : 0));
        // Comparing with != flips the old value exactly when the row expects a toggle: a piano
        // that was on must be off after PianoToggles and still on after any other effect.
        EXPECT_EQ(app->IsQwertyPianoEnabled(), before.piano != (c.effect == PianoToggles));
        EXPECT_EQ(root->PianoVisible(), before.pianoStrip != (c.effect == StripToggles));
        // Put back what the case changed.
        if (newProject) {
            // Repeats the set-up on the new project. The song and channel members still point into
            // the replaced one and must be assigned again before later rows use them.
            app->UndoRedoManager()->BeginTransaction(TransactionScope::Project);
            app->Project()->SetName("edited");
            app->UndoRedoManager()->EndTransaction(false);
            song = app->Project()->Songs()[0].get();
            Instrument* instrument = app->Project()->CreateInstrument("Lead");
            channel = static_cast<InstrumentChannel*>(song->CreateChannel(ChannelType::Instrument, "Lead", instrument));
            app->Sequencer().SetSelectedChannel(channel, nullptr);
        }
        // Returns to the end of the history, so the next undo row again has the edit to take back.
        if (c.effect == Undoes)
            app->UndoRedoManager()->Redo();
        // The octave changes by steps, so the loop walks back to 4: after a PageUp row it is 5 and
        // one step of -1 restores it.
        while (app->BaseRecordingOctave() != 4)
            app->ChangeQwertyOctave(app->BaseRecordingOctave() < 4 ? 1 : -1);
        // The row that plays Z as a note never sends a key up, so its note is silenced here.
        app->StopAllInstrumentNotes(true);
    }
}

TEST_F(GlobalCommandTest, MenuIsHandledAndEscapeStopsNotesButPassesOn)
{
    EXPECT_TRUE(Down(Keys::Menu).Handled());
    // Escape needs a sounding note to stop, and the size check proves there was one beforehand.
    app->PlayInstrumentNote(60, nullptr, 10.0f);
    ASSERT_EQ(Notes().size(), 1u);
    const KeyEventArgs escape = Down(Keys::Escape);
    EXPECT_FALSE(escape.Handled());
    EXPECT_TRUE(Notes().empty());

    // Space would start playback, as the key table shows, so a song that stays stopped proves the
    // handled mark was respected.
    KeyEventArgs handled(Keys::Space, None, false, 0);
    handled.MarkHandled();
    app->KeyDown(handled);
    EXPECT_FALSE(app->IsPlaying()) << "a handled key runs nothing";
}

TEST_F(GlobalCommandTest, TheChannelKeysSelectAnExistingChannelAndItsFirstTrack)
{
    const size_t channels = song->Channels().size();
    // F5 must point past the last channel for the check below to mean anything.
    ASSERT_LT(channels, 5u);
    // The fixture selected a channel. Clearing it lets the null check after F5 show that nothing
    // was selected.
    app->Sequencer().SetSelectedChannel(nullptr, nullptr);
    Down(Keys::F5);
    EXPECT_EQ(app->Sequencer().SelectedChannel(), nullptr) << "F5 with fewer than five channels";
    Down(Keys::F1);
    EXPECT_EQ(app->Sequencer().SelectedChannel(), song->Channels()[0].get());
}

// A note is twelve times the octave plus the key's offset from Z: Z at octave 4 gives 48, and Q,
// twelve higher, gives 60. The expected notes stay within 12 to 119, so Z at octave 0 gives 12 and
// not 0.
TEST_F(GlobalCommandTest, ThePianoPlaysEachHeldKeyOnceInTheOctaveRange)
{
    app->ToggleQwertyPiano();
    const struct {
        int octave;
        Keys key;
        int32_t note;
    } cases[] = {
        {4, Keys::Z, 48}, {4, Keys::Q, 60}, {4, Keys::Comma, 60}, {0, Keys::Z, 12}, {0, Keys::S, 12}, {0, Keys::D2, 13},
        {8, Keys::I, 119}, {8, Keys::Z, 96}, {2, Keys::RightBracket, 55},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(KeyName(c.key)) + " octave " + std::to_string(c.octave));
        while (app->BaseRecordingOctave() != c.octave)
            app->ChangeQwertyOctave(app->BaseRecordingOctave() < c.octave ? 1 : -1);
        Down(c.key);
        // Held keys arrive again with the repeat flag set; neither repeat may add a second note.
        Down(c.key, None, true);
        Down(c.key, None, true);
        EXPECT_EQ(Notes(), std::vector<int32_t>{c.note}) << "a repeated key plays once";
        Up(c.key);
        EXPECT_TRUE(Notes().empty());
    }
}

// Releasing must not depend on the modifiers or the piano mode at the time of the key up, or a
// note would hang when either changes while the key is held.
TEST_F(GlobalCommandTest, ANoteKeyAlwaysReleasesTheNoteItStarted)
{
    app->ToggleQwertyPiano();
    const struct {
        const char* what;
        ModifierKeys upModifiers;
        bool turnPianoOff;
    } cases[] = {{"Shift held", Shift, false}, {"Control held", Ctrl, false}, {"piano turned off", None, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (!app->IsQwertyPianoEnabled())
            app->ToggleQwertyPiano();
        // X lies two semitones above Z, so at octave 4 it plays 48 + 2 = 50.
        Down(Keys::X);
        ASSERT_EQ(Notes(), std::vector<int32_t>{50});
        if (c.turnPianoOff)
            app->ToggleQwertyPiano();
        Up(Keys::X, c.upModifiers);
        EXPECT_TRUE(Notes().empty());
    }
}

// Looks up the keys for a note, counting from 48, the note of Z at octave 4. Note 60 has two
// bindings and lists both, while 47 lies below the first key and 84 is past the last.
TEST_F(GlobalCommandTest, RecordingKeyTexts)
{
    EXPECT_EQ(app->GetRecordingKeyString(48), "Z");
    EXPECT_EQ(app->GetRecordingKeyString(60), "Q   ,");
    EXPECT_EQ(app->GetRecordingKeyString(61), "2   L");
    EXPECT_EQ(app->GetRecordingKeyString(48 + 32), std::nullopt) << "G sharp two octaves up is unbound";
    EXPECT_EQ(app->GetRecordingKeyString(47), std::nullopt);
    EXPECT_EQ(app->GetRecordingKeyString(48 + 36), std::nullopt);
    // Index 12 is note 48 + 12 = 60. Clearing its binding 0 removes Q and leaves the comma.
    Settings::QwertyNoteShortcuts[12]->Clear(0);
    EXPECT_EQ(app->GetRecordingKeyString(60), ",") << "only the second binding";
}

TEST_F(GlobalCommandTest, MidiNotesFromAnotherThreadPlayOnTheNextTick)
{
    std::thread midiThread([this] {
        app->Midi_NotePlayed(64, true);
        app->Midi_NotePlayed(67, true);
        app->Midi_NotePlayed(64, false);
    });
    // Joining first ensures all three calls have finished, so the silence checked next is not just
    // a matter of timing.
    midiThread.join();
    EXPECT_TRUE(Notes().empty()) << "nothing plays on the MIDI thread";
    // The tick plays the queue in order: 64 starts and is released again, which leaves only 67.
    app->Tick(0.016f);
    EXPECT_EQ(Notes(), std::vector<int32_t>{67});
}

} // namespace
} // namespace ostra::testing
