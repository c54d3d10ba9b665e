/*
 * Carries the application from start-up through its per-tick work to closing. Run makes the window
 * and hands it to Initialize, which connects the sequencer and the device-change callback before
 * it opens a project. From then on Tick does the periodic work: it picks up flags raised
 * elsewhere, such as a changed audio device or a requested settings save, and then decides whether
 * the window needs a redraw. TryClosing takes things down once the save question lets it go on,
 * and the destructor covers the other ways out.
 */
#include "app/OstraStudio.h"

#include "app/StudioWindow.h"
#include "app/notice/ReleaseCheck.h"
#include "app/tutorial/TutorialDialog.h"
#include "app/root/OstraContainer.h"
#include "controls/window/ControlWindow.h"
#include "controls/window/TopContainer.h"
#include "engine/players/InstrumentPlayer.h"
#include "engine/players/SamplePlayer.h"
#include "engine/players/SongPlayer.h"
#include "model/project/Project.h"
#include "model/project/UndoRedoManager.h"
#include "platform/Platform.h"
#include "platform/audio/WasapiAudioStream.h"
#include "platform/settings/Settings.h"

namespace ostra {

const LocalizedTexts OstraStudio::Texts("OstraStudio", {
                                                           {"AudioStreamError", &AudioStreamError},
                                                           {"AudioDeviceChanged", &AudioDeviceChanged},
                                                           {"MissingSoundFontToast", &MissingSoundFontToast},
                                                           {"ChannelMutedToast", &ChannelMutedToast},
                                                           {"SaveChangesDialog", &SaveChangesDialog},
                                                           {"ConfirmTitle", &ConfirmTitle},
                                                           {"ProjectSaveSuccess", &ProjectSaveSuccess},
                                                           {"ProjectSaveError", &ProjectSaveError},
                                                           {"NewProjectTitle", &NewProjectTitle},
                                                       });

OstraStudio::OstraStudio() : streamFactory(DefaultAudioStreamFactory()), settingsWriter(Settings::Save) {}

OstraStudio::~OstraStudio()
{
    // A window closed by other means than TryClosing still leaves no player
    // running on a stream.
    ShutdownAudioPlayers(true);
    undoRedoManager.reset();
    // Zero means Initialize never subscribed. The callback captures this, so it has to be removed
    // before the object is gone.
    if (audioDeviceSubscription)
        Platform::AudioDeviceChanged.Remove(audioDeviceSubscription);
    // Another instance may have registered itself since; its pointers are then left alone.
    if (StaticInstance == this) {
        StaticInstance = nullptr;
        StaticProject = nullptr;
    }
}

// With the arguments "-x", "a.osp", "b.osp" the result is "a.osp". With options alone it is empty,
// which Initialize takes as no file given.
std::string OstraStudio::FileArgument(const std::vector<std::string>& arguments)
{
    for (const std::string& argument : arguments)
        if (!argument.starts_with("-"))
            return argument;
    return {};
}

bool OstraStudio::Run(const std::vector<std::string>& arguments)
{
    studioWindow = StudioWindow::Create(this, this);
    // Giving up before Initialize leaves nothing subscribed, so the destructor has no callback to
    // remove.
    if (!studioWindow) {
        Platform::MessageBox(nullptr, "Error initializing OpenGL.", "Error", MessageBoxButtons::OK);
        return false;
    }
    Initialize(studioWindow->Controls(), *studioWindow, FileArgument(arguments));
    studioWindow->Run();
    return true;
}

void OstraStudio::Initialize(ControlWindow& win, MainWindowFrame& windowFrame, const std::string& fileArgument)
{
    StaticInstance = this;
    window = &win;
    frame = &windowFrame;
    OstraContainerBase* root = Root();
    // Set before any project is opened, because EditedSong finds the song through this pointer and
    // returns null without it.
    sequencer = root ? &root->Sequencer() : nullptr;
    window->SetKeyboardFocusEditor(sequencer);
    InitializeMidi();
    audioDeviceSubscription = Platform::AudioDeviceChanged.Add([this] { Platform_AudioDeviceChanged(); });

    // A file argument wins over the last project. If that file cannot be opened, the start falls
    // through to a new default project, not to the last one.
    std::string file = fileArgument;
    if (file.empty() && Settings::OpenLastProjectOnStart && !Settings::LastProjectFileUri.empty() &&
        Platform::FileExists(Settings::LastProjectFileUri))
        file = Settings::LastProjectFileUri;
    std::unique_ptr<PlatformFile> opened = file.empty() ? nullptr : PlatformFile::FromUri(file, false);
    if (opened && opened->Stream) {
        OpenProjectInternal(*opened);
        opened->Dispose();
    } else {
        NewProject(true);
    }

    // Subscribed after the first project is in place, so selection events raised during that load
    // do not reach this handler.
    selectedSongSubscription = SelectedSongChanged.Subscribe([this](Song* song) { App_SelectedSongChanged(song); });
    // The release check and the what-is-new notice exist only in portable mode.
    if (Platform::IsPortableMode()) {
        if (Settings::CheckUpdates)
            CheckForNewRelease();
        else
            newReleaseCheckDone = true;
    }
}

void OstraStudio::Platform_AudioDeviceChanged()
{
    // Only raises the flag; the players are rebuilt by the next Tick and not on the notifying
    // thread.
    if (songStream)
        audioDeviceChanged.store(true);
}

void OstraStudio::Tick(float deltaTime)
{
    // A moving average in milliseconds that gives each new tick one percent weight: from 8 ms, a
    // tick of 18 ms gives 7.92 + 0.18 = 8.1 ms.
    averageTickRateMs = averageTickRateMs * 0.99f + deltaTime * 1000.0f * 0.01f;
    if (audioDeviceChanged.load()) {
        RecreateAudioPlayers(true);
        DisplayNotification(AudioDeviceChanged, ToastNone);
        audioDeviceChanged.store(false);
    }
    ProcessQueuedMidiNotes();
    if (instrumentPlayer)
        instrumentPlayer->Tick();
    RouteOscilloscope();
    ApplyRedrawRule();
    if (autoSaveRequested) {
        SaveSettings();
        autoSaveRequested = false;
    }
    // An open dialog holds back only the tutorial and the release notice; audio, MIDI, redraws and
    // settings saves above go on.
    if (window && window->TopDialog())
        return;
    ConditionalShowTutorial();
    CheckNewReleaseDone();
}

void OstraStudio::RouteOscilloscope()
{
    if (!oscilloscope)
        return;
    // The oscilloscope follows the song while it plays and the instrument player otherwise. The
    // connection checks limit the switching to the ticks where the source changes.
    if (songPlayer && songPlayer->IsPlaying()) {
        if (!songPlayer->IsOscilloscopeConnected()) {
            if (instrumentPlayer)
                instrumentPlayer->ConnectOscilloscope(nullptr);
            songPlayer->ConnectOscilloscope(oscilloscope.get());
        }
    } else if (instrumentPlayer && !instrumentPlayer->IsOscilloscopeConnected()) {
        instrumentPlayer->ConnectOscilloscope(oscilloscope.get());
        if (songPlayer)
            songPlayer->ConnectOscilloscope(nullptr);
    }
}

// Redraws while anything sounds or moves, and once more after it stops, so
// meters and cursors come to rest.
void OstraStudio::ApplyRedrawRule()
{
    const bool meters = (songPlayer && songPlayer->AnyNonZeroChannelMeter()) ||
                        (instrumentPlayer && instrumentPlayer->AnyNonZeroChannelMeter());
    const bool notes = instrumentPlayer && instrumentPlayer->AnyNotesPlaying();
    const bool samples = samplePlayer && samplePlayer->AnySamplesPlaying();
    const bool song = songPlayer && songPlayer->IsPlaying();
    const bool anyNow = meters || notes || samples || song;
    // Must be read before the four fields are overwritten. When a note ends, this tick still sees
    // the old true and redraws; the next tick finds both sides false.
    const bool anyBefore =
        lastAnyNonZeroChannelMeter || lastAnyNotesPlaying || lastAnySamplesPlaying || lastSongPlayerPlaying;
    lastAnyNonZeroChannelMeter = meters;
    lastAnyNotesPlaying = notes;
    lastAnySamplesPlaying = samples;
    lastSongPlayerPlaying = song;
    if (anyNow || anyBefore) {
        MarkWindowDirty();
        return;
    }
    if (!oscilloscope)
        return;
    double lastClipTime = 0.0;
    const bool hasGeometry = !oscilloscope->GetGeometry(lastClipTime).empty();
    // The remembered flag gives one more redraw after the geometry becomes empty, which clears the
    // last trace. It is not updated on ticks that return early above.
    if (hasGeometry || lastOscilloscopeHadValueGeometry) {
        MarkWindowDirty();
        lastOscilloscopeHadValueGeometry = hasGeometry;
    }
}

bool OstraStudio::TryClosing()
{
    bool mayClose = false;
    TrySaveProjectAsync([this, &mayClose](bool goOn) {
        // A refusal leaves project, players and settings untouched, and the window stays open.
        if (!goOn)
            return;
        UnloadProject();
        ShutdownMidi();
        ShutdownAudioPlayers(true);
        SaveSettings();
        mayClose = true;
    });
    return mayClose;
}

OstraContainerBase* OstraStudio::Root() const
{
    // The cast of a null pointer is null, so a missing window and a root of another type look the
    // same to callers.
    return dynamic_cast<OstraContainerBase*>(window ? window->Root() : nullptr);
}

void OstraStudio::SaveSettings()
{
    if (OstraContainerBase* root = Root()) {
        for (EditorScrollContainer* editor : root->AllEditors())
            editor->SaveSettings();
        root->SaveSettings();
    }
    // Runs after the editors and the root have saved their state, and also when there is no root.
    // An empty writer skips this step.
    if (settingsWriter)
        settingsWriter();
}

} // namespace ostra
