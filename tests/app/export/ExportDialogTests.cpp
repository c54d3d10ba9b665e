// The audio and MIDI export dialogs on the real controller and window
// stack: rows from stored settings, what the rows enable, and whole
// exports into real files through scripted save dialogs.
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

#include "app/ControllerFixture.h"
#include "app/export/AudioExportDialog.h"
#include "app/export/AudioExportJob.h"
#include "app/export/MidiExportDialog.h"
#include "app/export/MidiExportMapping.h"
#include "controls/Control.h"
#include "controls/dialogs/ProgressDialog.h"
#include "controls/forms/PropertyPage.h"
#include "generators/soundfont/SoundFontGenerator.h"
#include "midi/MidiFileReader.h"
#include "model/instruments/GeneratorType.h"
#include "model/instruments/Instrument.h"
#include "model/project/ExportKinds.h"
#include "model/project/Project.h"
#include "model/song/ChannelType.h"
#include "model/song/InstrumentChannel.h"
#include "model/song/PianoRollPattern.h"
#include "model/song/PianoRollTrack.h"
#include "model/song/Song.h"
#include "platform/media/WaveFile.h"
#include "soundfont/SoundFontManager.h"
#include "support/FileSizeLimit.h"

namespace ostra::testing {
namespace {

// Gives the tests the project's first song, channels that sound, and ways to operate a dialog
// without a user. Save dialogs are scripted through the base fixture: fileAnswer holds the paths
// to return, or nothing for a cancel, and fileRequests records what was asked.
class ExportDialogTest : public ControllerTest {
protected:
    void SetUp() override
    {
        ControllerTest::SetUp();
        Start();
        song = app->Project()->Songs()[0].get();
    }
    // Builds a channel with its own square instrument and one held note. The note is 4 * 384 =
    // 1536 units long and fills the four-bar pattern instance.
    InstrumentChannel* AddSquareChannel(const std::string& name, int32_t note)
    {
        Instrument* instrument = app->Project()->CreateInstrument(name);
        instrument->CreateGenerator(int32_t(GeneratorType::Square.hash));
        auto* channel = static_cast<InstrumentChannel*>(song->CreateChannel(ChannelType::Instrument, name, instrument));
        PianoRollTrack* track = channel->Tracks()[0]->AsPianoRoll();
        PianoRollPattern* pattern = track->CreatePianoRollPattern();
        track->CreatePatternInstance(pattern, 0, 4);
        pattern->CreateNote(note, 0, 4 * 384);
        return channel;
    }
    static bool RowEnabled(PropertyPage& page, int row) { return page.GetControl(row)->Enabled(); }
    // Acts like a user's choice: the index is set first, because the event raised after it carries
    // the row's new value to the listeners.
    void Choose(PropertyPage& page, int row, int index)
    {
        page.SetDropDownListIndex(row, index);
        page.PropertyChanged.Raise(&page, row, -1, -1, page.GetPropertyValue(row));
    }
    // Ticks the window until no dialog is left (at most 20 s of frames).
    void RunDialogsOut()
    {
        // The sleep gives a job on another thread real time to advance, which frames alone would
        // not. The loop simply ends at its limit, so a caller that needs every dialog gone has to
        // check that itself.
        for (int i = 0; i < 2000 && scene.root.IsDialogActive(); i++) {
            scene.window.TickFrame(1.0f / 60.0f);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    Song* song = nullptr;
};

TEST_F(ExportDialogTest, RowsFollowTheFormatAndTheLengthMode)
{
    AddSquareChannel("Lead", 69);
    // The dialog is never shown; its rows are filled and enabled by construction alone.
    AudioExportDialog dialog(scene.window, *app->Project());
    PropertyPage& page = dialog.Properties();
    EXPECT_FALSE(RowEnabled(page, AudioExportDialog::SampleRateRow));
    EXPECT_FALSE(RowEnabled(page, AudioExportDialog::BitRateRow)) << "WAV float has no bit rate";
    EXPECT_TRUE(RowEnabled(page, AudioExportDialog::LoopCountRow));
    EXPECT_FALSE(RowEnabled(page, AudioExportDialog::DurationRow));
    // Index 1 is a format with a bit rate and index 0 is WAV float. Going there and back shows
    // that the row is switched in both directions.
    Choose(page, AudioExportDialog::FormatRow, 1);
    EXPECT_TRUE(RowEnabled(page, AudioExportDialog::BitRateRow));
    Choose(page, AudioExportDialog::FormatRow, 0);
    EXPECT_FALSE(RowEnabled(page, AudioExportDialog::BitRateRow));
    // Index 1 selects the duration mode, in which the loop count and the duration swap their
    // enabled states.
    Choose(page, AudioExportDialog::LoopModeRow, 1);
    EXPECT_FALSE(RowEnabled(page, AudioExportDialog::LoopCountRow));
    EXPECT_TRUE(RowEnabled(page, AudioExportDialog::DurationRow));
    EXPECT_FALSE(RowEnabled(page, AudioExportDialog::SampleRateRow)) << "never enabled";
}

TEST_F(ExportDialogTest, StoredValuesOutsideTheListsShowTheDefaults)
{
    AddSquareChannel("Lead", 69);
    AudioExportSettings& settings = app->Project()->AudioExportSettings();
    // Each value is one that the dialog does not offer: unknown names, unlisted rates and numbers
    // out of range. They are stored before the dialog is built, since it reads the settings in its
    // constructor.
    settings.SetFormat(HashName("Flac"));
    settings.SetSampleRate(44100);
    settings.SetBitRate(999);
    settings.SetLoopMode(HashName("Forever"));
    settings.SetLoopCount(50);
    settings.SetDuration(-3);
    AudioExportDialog dialog(scene.window, *app->Project());
    PropertyPage& page = dialog.Properties();
    EXPECT_EQ(page.GetSelectedIndex(AudioExportDialog::FormatRow), 0);
    EXPECT_EQ(page.GetPropertyValue<std::string>(AudioExportDialog::SampleRateRow), "48000");
    EXPECT_EQ(page.GetPropertyValue<std::string>(AudioExportDialog::BitRateRow), "320");
    EXPECT_EQ(page.GetSelectedIndex(AudioExportDialog::LoopModeRow), 0);
    // The two numbers come out inside their ranges, 50 as 10 and -3 as 1.
    EXPECT_FLOAT_EQ(std::get<float>(page.GetPropertyValue(AudioExportDialog::LoopCountRow)), 10.0f);
    EXPECT_FLOAT_EQ(std::get<float>(page.GetPropertyValue(AudioExportDialog::DurationRow)), 1.0f);
}

TEST_F(ExportDialogTest, ChannelListsAndMasksCountPositionsAmongAllChannels)
{
    InstrumentChannel* first = AddSquareChannel("A", 60);
    // The sample channel sits between the two instrument channels, so B is second in the dialog's
    // list but comes later among the song's channels.
    song->CreateChannel(ChannelType::Sample, "Drums", nullptr);
    InstrumentChannel* second = AddSquareChannel("B", 64);
    AudioExportSettings& settings = app->Project()->AudioExportSettings();
    // The disabled ids are stored together with the id of the song they belong to.
    settings.SetSongId(song->Id());
    settings.DisabledChannels() = {second->Id()};
    const auto list = AudioExportDialog::BuildChannelList(*song, &settings);
    EXPECT_EQ(list.names, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(list.checked, (std::vector<bool>{true, false}));
    // Without settings nothing is disabled, so every listed channel starts checked.
    EXPECT_EQ(AudioExportDialog::BuildChannelList(*song, nullptr).checked, (std::vector<bool>{true, true}));

    size_t positionOfB = 0, positionOfDrums = 0;
    // Positions are searched for instead of assumed, so the test does not depend on where new
    // channels are placed.
    for (size_t i = 0; i < song->Channels().size(); ++i) {
        if (song->Channels()[i].get() == second)
            positionOfB = i;
        if (song->Channels()[i]->Name() == "Drums")
            positionOfDrums = i;
    }
    // The flags follow the dialog's list, A then B, while the mask is indexed by song position.
    // With the order A, Drums, B the cleared position is 2; using the list index 1 would have
    // silenced Drums instead.
    const ChannelMask mask = AudioExportDialog::BuildChannelMask(*song, {true, false});
    EXPECT_FALSE(mask.Get(int(positionOfB)));
    EXPECT_TRUE(mask.Get(int(positionOfDrums))) << "sample channels always sound";
    (void)first;
}

TEST_F(ExportDialogTest, AWholeExportWritesTheFileOnlyWhenAFileIsChosen)
{
    AddSquareChannel("Lead", 69);
    AudioExportSettings& settings = app->Project()->AudioExportSettings();
    // Duration mode with two seconds keeps the render short and its length predictable.
    settings.SetLoopMode(ExportLoopMode::Duration);
    settings.SetDuration(2);
    const fs::path target = data / "song.wav";
    const struct {
        bool chooseFile;
        bool exported;
    } cases[] = {{true, true}, {false, false}};
    std::vector<std::unique_ptr<AudioExportDialog>> dialogs; // alive while their transitions run
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chooseFile ? "file chosen" : "save dialog cancelled");
        // Old content is put in place on each pass, so a cancelled export that still opened the
        // file for writing would be noticed.
        std::ofstream(target, std::ios::binary) << "old";
        fileAnswer = c.chooseFile ? std::optional(std::vector<std::string>{target.string()}) : std::nullopt;
        // Cleared so that the count checked below belongs to this pass alone.
        fileRequests.clear();
        dialogs.push_back(std::make_unique<AudioExportDialog>(scene.window, *app->Project()));
        AudioExportDialog* dialog = dialogs.back().get();
        dialog->ShowDialogAsync();
        scene.SettleTransitions();
        // Closing with OK is what starts the export; the dialogs that follow are run out by the
        // next call.
        dialog->Close(DialogResult::OK);
        RunDialogsOut();
        ASSERT_FALSE(scene.root.IsDialogActive());
        // The save dialog is asked for exactly once, whether or not a file is then chosen.
        ASSERT_EQ(fileRequests.size(), 1u);
        EXPECT_TRUE(fileRequests[0].save);
        EXPECT_EQ(fileRequests[0].title, "Export " + AudioExportFormat::GetLocalizedNameForName(AudioExportFormat::WavFloat) + " File");
        // Cancelling the save dialog shows the same toast as a failed export.
        EXPECT_EQ(scene.root.GetToast().Text(), (c.exported ? AudioExportDialog::AudioExportSuccessfulToast
                                                            : AudioExportDialog::AudioExportFailedToast)
                                                    .Value());
        if (c.exported) {
            int rate = 0;
            std::vector<float> left, right;
            ASSERT_TRUE(WaveFile::Load(target.string(), rate, left, right));
            // 2 * 48000 frames for each channel.
            EXPECT_EQ(left.size(), 96000u) << "2 s in Duration mode";
        } else {
            EXPECT_EQ(ReadFile(target), "old") << "a cancelled save writes nothing";
        }
        // The dialog's choices are stored in the project in both cases, even when no file is
        // written.
        EXPECT_EQ(settings.SongId(), song->Id());
        EXPECT_EQ(settings.Duration(), 2);
        // Hidden before the next pass, so that the toast of one case is not still up during the
        // other.
        scene.root.GetToast().Hide();
        scene.SettleTransitions();
    }
}

TEST_F(ExportDialogTest, MidiDefaultsFollowTheBuiltInBankAndSkipTheDrumChannel)
{
    // 17 melodic instruments, then the drum kit.
    for (int i = 0; i < 18; ++i) {
        Instrument* instrument = app->Project()->CreateInstrument("I" + std::to_string(i));
        auto* generator = static_cast<SoundFontGenerator*>(instrument->CreateGenerator(int32_t(GeneratorType::SoundFont.hash)));
        ASSERT_NE(generator, nullptr);
        // Only the last instrument gets the drum preset; the others keep the preset of a new
        // generator.
        if (i == 17)
            generator->SetPresetName(SoundFontManager::BuiltInSoundFontDrumPresetName);
        song->CreateChannel(ChannelType::Instrument, instrument->Name(), instrument);
    }
    MidiExportSettings& settings = app->Project()->MidiExportSettings();
    const std::vector<MidiInstrumentMapping> mappings = MidiMappingsForSong(*song, settings);
    ASSERT_EQ(mappings.size(), 18u);
    // Channels count from 0 here, so 9 is the drum channel and is left out. That leaves 15 for
    // melodic instruments: the first nine take 0 to 8, the next six take 10 to 15, and the last
    // two start again at 0 and 1.
    const int32_t expected[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14, 15, 0, 1};
    for (size_t i = 0; i < 17; ++i)
        EXPECT_EQ(mappings[i].MidiChannel, expected[i]) << "instrument " << i;
    EXPECT_EQ(mappings[17].MidiChannel, MidiDrumChannel) << "the drum kit takes channel 10";

    // Each entry is an instrument id, a channel and a program. Values out of range are pulled to
    // the nearest limit: channel 16 becomes 15, -4 becomes 0 and program 500 becomes 127.
    settings.InstrumentMap() = {{mappings[0].InstrumentId, 16, 127}, {mappings[1].InstrumentId, -4, 500}};
    const auto stored = MidiMappingsForSong(*song, settings);
    EXPECT_EQ(stored[0].MidiChannel, 15);
    EXPECT_EQ(stored[0].MidiInstrument, 127);
    EXPECT_EQ(stored[1].MidiChannel, 0);
    EXPECT_EQ(stored[1].MidiInstrument, 127);
    // This instrument has no stored entry. It gets channel 0 and not 2, so defaults are handed out
    // only to instruments without an entry, not by position in the list.
    EXPECT_EQ(stored[2].MidiChannel, 0) << "the first melodic default";
}

TEST_F(ExportDialogTest, MidiExportStoresTheMapAndWritesAFileThatReadsBack)
{
    AddSquareChannel("Lead", 60);
    AddSquareChannel("Bass", 36);
    const fs::path target = data / "song.mid";
    std::vector<std::unique_ptr<MidiExportDialog>> dialogs; // alive while their transitions run
    // The cancelled pass comes first on purpose: the check that the target exists only after a
    // choice would fail if the other pass had already written it.
    for (const bool chooseFile : {false, true}) {
        SCOPED_TRACE(chooseFile ? "file chosen" : "cancelled");
        // Emptied so that the map found after closing must have been stored by this pass.
        app->Project()->MidiExportSettings().InstrumentMap().clear();
        fileAnswer = chooseFile ? std::optional(std::vector<std::string>{target.string()}) : std::nullopt;
        dialogs.push_back(std::make_unique<MidiExportDialog>(scene.window, *app->Project()));
        MidiExportDialog& dialog = *dialogs.back();
        const GridTable grid = dialog.Properties().GetPropertyValue<GridTable>(MidiExportDialog::InstrumentMapRow);
        ASSERT_EQ(grid.size(), 2u);
        EXPECT_EQ(std::get<int32_t>(grid[1][1]), 2) << "the second melodic channel, 1-based";
        // Changes the program column of the second row, Bass, by name. The name at index 33 has to
        // come back as program 33.
        dialog.Properties().SetPropertyValue(MidiExportDialog::InstrumentMapRow, 1, 2,
                                             CellValue(std::string(MidiFileReader::MidiInstrumentNames[33])));
        dialog.ShowDialogAsync();
        scene.SettleTransitions();
        dialog.Close(DialogResult::OK);
        scene.SettleTransitions();
        const auto& map = app->Project()->MidiExportSettings().InstrumentMap();
        ASSERT_EQ(map.size(), 2u) << "stored even when the file dialog is cancelled";
        // The grid shows channel 2, but the map stores it counted from 0.
        EXPECT_EQ(map[1].MidiChannel, 1);
        EXPECT_EQ(map[1].MidiInstrument, 33);
        EXPECT_EQ(fs::exists(target), chooseFile);
    }
    // The chosen programs on the chosen channels: program changes C0 00
    // (Lead, channel 1) and C1 21 (Bass, channel 2, program 33).
    const std::string bytes = ReadFile(target);
    // The explicit length is needed because the second byte is zero, at which a string built from
    // the bare literal would end.
    EXPECT_NE(bytes.find(std::string("\xC0\x00", 2)), std::string::npos);
    // The low digit of C1 is the channel counted from 0, and hexadecimal 21 is 33.
    EXPECT_NE(bytes.find(std::string("\xC1\x21", 2)), std::string::npos);
    std::ifstream in(target, std::ios::binary);
    std::string error;
    std::unique_ptr<Project> read = MidiFileReader().Load(in, error);
    ASSERT_NE(read, nullptr) << error;
    EXPECT_FALSE(read->Songs().empty());
}

TEST_F(ExportDialogTest, AFailedWriteSaysSoAndKeepsTheOldFile)
{
    AddSquareChannel("Lead", 69);
    app->Project()->AudioExportSettings().SetLoopMode(ExportLoopMode::Duration);
    // One second is enough to exceed the size limit set below.
    app->Project()->AudioExportSettings().SetDuration(1);
    const fs::path wav = data / "kept.wav", mid = data / "kept.mid";
    std::ofstream(wav, std::ios::binary) << "old wav";
    std::ofstream(mid, std::ios::binary) << "old mid";
    // Keeps the closed dialogs alive to the end of the test, past their closing transitions.
    std::vector<std::unique_ptr<Dialog>> dialogs;

    fileAnswer = std::vector<std::string>{wav.string()};
    auto audio = std::make_unique<AudioExportDialog>(scene.window, *app->Project());
    audio->ShowDialogAsync();
    scene.SettleTransitions();
    {
        // One second of stereo float needs 44 + 48000 * 8 = 384044 bytes, so the write fails long
        // before its end. The dialogs are run out within this scope because the export is still
        // working after Close returns.
        FileSizeLimit limit(4096);
        audio->Close(DialogResult::OK);
        RunDialogsOut();
    }
    EXPECT_EQ(scene.root.GetToast().Text(), AudioExportDialog::AudioExportFailedToast.Value());
    // The old content is intact, so a failed write must not have touched the target.
    EXPECT_EQ(ReadFile(wav), "old wav");
    dialogs.push_back(std::move(audio));
    scene.root.GetToast().Hide();
    scene.SettleTransitions();

    fileAnswer = std::vector<std::string>{mid.string()};
    auto midi = std::make_unique<MidiExportDialog>(scene.window, *app->Project());
    midi->ShowDialogAsync();
    scene.SettleTransitions();
    {
        // A MIDI file starts with a header chunk of 14 bytes and a track header of 8, so 16 bytes
        // cannot hold even those. Here the limit covers Close alone, which means that the file is
        // written during that call.
        FileSizeLimit limit(16);
        midi->Close(DialogResult::OK);
    }
    scene.SettleTransitions();
    // Read only after the limit is lifted and the transitions have settled; the audio toast was
    // hidden earlier and cannot be mistaken for this one.
    EXPECT_EQ(scene.root.GetToast().Text(), MidiExportDialog::MidiExportFailedToast.Value());
    EXPECT_EQ(ReadFile(mid), "old mid");
    dialogs.push_back(std::move(midi));
    scene.SettleTransitions();
}

} // namespace
} // namespace ostra::testing
