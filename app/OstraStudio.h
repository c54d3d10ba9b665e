#pragma once
// The one application object: owns the open project, its undo history, the
// three players with their output streams and the oscilloscope, and offers
// the services every other part of the program goes to (playing notes,
// seeking the song, toasts, context menus, the application events). After
// Run has made the main window it reaches it only through the toolkit's
// ControlWindow and the two calls of MainWindowFrame, so it runs headless.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "app/AudioStreamFactory.h"
#include "app/commands/ScopedMidiNoteHandler.h"
#include "render/oscilloscope/OscilloscopeRenderer.h"
#include "app/panes/SequencerPane.h"
#include "app/undo/UndoGlue.h"
#include "controls/window/ToolkitApplication.h"
#include "model/base/Event.h"
#include "engine/readback/ReadbackQueries.h"
#include "model/project/IAppStateSerializer.h"
#include "platform/audio/BoundedConcurrentQueue.h"
#include "platform/localization/LocalizedTexts.h"
#include "render/window/WindowApplication.h"

namespace ostra {

class AdsrEnvelope;
class AutomationTrack;
class Channel;
class ControlWindow;
class CurveEnvelope;
class EditorScrollContainer;
class Envelope;
class IParameterController;
class Instrument;
class InstrumentChannel;
class InstrumentPlayer;
class MainWindowFrame;
class OstraContainerBase;
class ParameterInfo;
class Pattern;
class PianoRollTrack;
class PlatformFile;
class Project;
class ReleaseCheck;
class Sample;
class SampleMap;
class SamplePlayer;
class SequenceEnvelope;
class Song;
class SongPlayer;
class StudioWindow;
class Track;
class TutorialDialog;
class UndoRedoManager;
class WasapiAudioStream;
class WaveTableSet;

class OstraStudio : public WindowApplication, public ToolkitApplication, public IAppStateSerializer {
public:
    static constexpr int32_t SampleRate = 48000;
    static constexpr int MaxAutosaves = 100;
    static constexpr int32_t MinPlayableNote = 12;
    static constexpr int32_t MaxPlayableNote = 119;
    static constexpr size_t LongNotificationLength = 60;
    static constexpr int32_t MidiNoteQueueCapacity = 256;

    static inline LocalizedString AudioStreamError;
    static inline LocalizedString AudioDeviceChanged;
    static inline LocalizedString MissingSoundFontToast;
    static inline LocalizedString ChannelMutedToast;
    static inline LocalizedString SaveChangesDialog;
    static inline LocalizedString ConfirmTitle;
    static inline LocalizedString ProjectSaveSuccess;
    static inline LocalizedString ProjectSaveError;
    static inline LocalizedString NewProjectTitle;
    static const LocalizedTexts Texts;

    // Set at the start of Initialize; the project last passed through InitProject.
    static inline OstraStudio* StaticInstance = nullptr;
    static inline ostra::Project* StaticProject = nullptr;

    // Any model object; handlers compare it with the objects they show.
    using ModelObject = const void*;

    OstraStudio();
    ~OstraStudio() override;
    OstraStudio(const OstraStudio&) = delete;
    OstraStudio& operator=(const OstraStudio&) = delete;

    // Where the output streams come from; the program's is
    // WasapiAudioStream::Create. Set before Initialize.
    void SetAudioStreamFactory(AudioStreamFactory factory) { streamFactory = std::move(factory); }
    // What writes the settings file at the end of SaveSettings; the
    // program's is Settings::Save.
    void SetSettingsWriter(std::function<void()> writer) { settingsWriter = std::move(writer); }

    // Life cycle.
    bool Run(const std::vector<std::string>& arguments);
    // The file argument: the first that does not start with "-".
    static std::string FileArgument(const std::vector<std::string>& arguments);
    void Initialize(ControlWindow& window, MainWindowFrame& frame, const std::string& file);
    void Tick(float deltaTime) override;
    void InitProject();
    void UnloadProject();
    bool TryClosing() override;
    void SaveSettings();

    // Project file commands.
    void TrySaveProjectAsync(const std::function<void(bool)>& callback);
    void NewProject(bool isDefault);
    void OpenProject(PlatformFile* file, bool forceOpenFromStorage);
    void OpenProject(PlatformFile& file, bool flag) override { OpenProject(&file, flag); }
    void OpenProjectInternal(PlatformFile& file);
    void OpenProjectFileAsync(PlatformFile& file, bool allowComplexFormats,
                              const std::function<void(std::unique_ptr<ostra::Project>)>& action);
    void SaveProjectAsync(bool forceSaveAs, const std::function<void(bool)>& callback);
    void AskSaveProjectToStorageAsync(const std::function<void(bool)>& callback);
    bool SaveProjectInternal(PlatformFile* file);
    void SaveLastOpenProjectFile();
    void UpdateTitle();
    // "OstraStudio " + the first three numbers + " - " + the file name (or
    // NewProjectTitle), with the development notice of a beta build.
    static std::string BuildTitle(const std::string& version, const std::string& displayName);

    // Players.
    void InitializeAudioPlayers();
    void ShutdownAudioPlayers(bool shutdownStream);
    void RecreateAudioPlayers(bool recreateStream);
    void InitializeSongPlayer();
    void InitializeSamplePlayer();
    void InitializeInstrumentPlayer(Song* song);
    void ShutdownSongPlayer(bool shutdownStream);
    void ShutdownSamplePlayer(bool shutdownStream);
    void ShutdownInstrumentPlayer(bool shutdownStream);
    void InitializeOscilloscope();
    void ShutdownOscilloscope();

    // Playback of the edited song.
    void PlaySong();
    void StopSong(bool setStartTick = true);
    void SeekSong(int32_t tick);
    void TogglePlaySong();
    void TogglePlaySongFromBeginning();
    void PlaySongFromBeginning();
    void StopSongAndKillInstrumentNotes();
    bool IsPlaying() const;
    int32_t SongPlayerDisplayPositionTick() const;
    double SongPlayerTimeSeconds() const;
    float AverageCpuUsage() const;
    float AverageTickRate() const { return averageTickRateMs; }
    float AverageTickRateMs() const override { return averageTickRateMs; }

    // Notes and samples.
    void PlayInstrumentNote(int32_t n, InstrumentChannel* channel = nullptr, float duration = 0.0f);
    void StopOrReleaseIntrumentNote(int32_t n, InstrumentChannel* channel = nullptr);
    void StopAllInstrumentNotes(bool wait);
    void PlaySamplePreview(const Sample* sample, bool source);
    void StopAllSamples();
    Instrument* GetActiveInstrument() const;

    // Channel states of the edited song.
    bool IsChannelEnabled(int idx) const;
    bool IsChannelSolo(int idx) const;
    void ToggleChannelEnabled(int idx);
    void ToggleChannelSolo(int idx);
    void SoloChannel(int idx);
    void UpdatePlayersChannelMask(Song* song);
    void UpdateSongPlayerChannelMask(Song* song);
    void UpdateInstrumentPlayerChannelMask(Song* song);

    // Read-backs for the editors' displays.
    int32_t GetPlayingNotes(std::span<int32_t> outNoteValues) const;
    int32_t GetPlayingEnvelopeValues(int32_t controllerId, int32_t envelopeId, std::span<EnvelopeTimeValue> outValues) const;
    int32_t GetPlayingWavetablePositions(int32_t wavetableId, std::span<int32_t> outPositions) const;
    int32_t GetPlayingSamplePositions(int32_t sampleId, std::span<int32_t> outPositions) const;
    float GetChannelMeter(int32_t channelId) const;
    std::span<const float> GetOscilloscopeGeometry(double& lastClipTime) const;

    // Sound fonts.
    void UpdateLoadedSoundFontPresets();
    void ConditionalShowSoundFontWarning();

    // Notices, menus, redraws.
    int DisplayNotification(const std::string& msg, ToastFlags flags = ToastNone,
                            std::function<void()> click = {}) override;
    void HideNotification(int cookie) override;
    void ShowContextMenuAsync(std::vector<ContextMenuOption> options, ContextMenuFlags flags = ContextMenuNone,
                              Color color = Color()) override;
    void MarkWindowDirty();

    // The application's part of every undo snapshot.
    void Serialize(ProjectBuffer& buffer, bool serializeFullAppState) override;

    // Stand-ins of the parts that are not built yet.
    void InitializeMidi();
    void ShutdownMidi();
    void ProcessQueuedMidiNotes();
    void StartEditingFirstSong();
    void InitializeUndoRedoManager();
    void ShutdownUndoRedoManager();
    void App_SelectedSongChanged(Song* song);
    void InitializeAutoSave();
    void ConditionalShowTutorial();
    void CheckNewReleaseDone();
    void CheckForNewRelease();

    // Editor routing: each opens its editor in the lower pane, makes it the
    // keyboard-focus editor and has it edit the object.
    void StartEditEnvelope(Envelope* env);
    void StartEditAdsrEnvelope(AdsrEnvelope* adsr);
    void StartEditCurveEnvelope(CurveEnvelope* curve);
    void StartEditSequenceEnvelope(SequenceEnvelope* seq);
    void StartEditTrack(Track* track, int32_t barIndex);
    void StartEditPianoRollTrack(PianoRollTrack* track, int32_t barIndex, int32_t noteParamId);
    void StartEditAutomationTrack(AutomationTrack* track, int32_t barIndex);
    void StartEditSample(Sample* sample);
    void StartEditSampleMap(SampleMap* sampleMap);
    void StartEditWaveTableSet(WaveTableSet* waveTableSet);
    void StopEditAnything(bool animate);
    void CloseEditor(EditorScrollContainer* editor, bool animate);
    // The toolbar's tooltip line.
    void SetToolbarTooltip(const std::string& text) override;

    // The release notice and the welcome tour.
    static inline LocalizedString NewVersionToast;
    static inline LocalizedString NewVersionWelcome;
    static const LocalizedTexts NoticeTexts;
    TutorialDialog* Tutorial() const { return tutorialDialog.get(); }

    // Undo glue: the undo manager's events stop and rebuild the players.
    using UndoRedoAction = ostra::UndoRedoAction;
    void PreUndoRedo(TransactionFlags flags, UndoRedoAction action);
    void PostUndoRedo(TransactionFlags flags, UndoRedoAction action);
    void SerializeEditors(ProjectBuffer& buffer);

    // File commands past start-up: the open dialog and menu, demo songs,
    // auto-save copies, dropped samples and the export menu.
    static inline LocalizedString OpenStorageLabel;
    static inline LocalizedString OpenStorageTooltip;
    static inline LocalizedString OpenDemoSongsLabel;
    static inline LocalizedString OpenDemoSongsTooltip;
    static inline LocalizedString OpenDemoSongTitle;
    static inline LocalizedString SelectDemoSongLabel;
    static inline LocalizedString SoundFontsLinkLabel;
    static inline LocalizedString SoundFontsLinkTooltip;
    static inline LocalizedString OpenLabel;
    static inline LocalizedString SamplesImportedToast;
    static inline LocalizedString SamplesImportedTruncatedToast;
    static inline LocalizedString ExportAudioLabel;
    static inline LocalizedString ExportAudioDescription;
    static inline LocalizedString ExportMidiLabel;
    static inline LocalizedString ExportMidiDescription;
    static const LocalizedTexts FileCommandTexts;
    void AskOpenProjectFromStorageAsync();
    void AskOpenDemoSongAsync();
    void ConditionalAutoSave();
    void SaveProjectCopy(const std::string& filename);
    // What spaces the auto-save copies: a monotonic clock, so that setting
    // the wall clock neither fires nor holds back a copy. Tests step their own.
    using MonotonicClock = std::function<std::chrono::steady_clock::time_point()>;
    void SetAutoSaveClock(MonotonicClock clock) { autoSaveClock = std::move(clock); }
    void ImportSamplesInCurrentProject(const std::vector<std::string>& paths) override;
    std::vector<std::string> KnownSampleExtensions() const override;
    void Export();
    void ExportAudio();
    void ExportMidi();
    void OpenConfigDialog();

    // Global commands, the computer-keyboard piano and MIDI notes.
    void KeyDown(KeyEventArgs& e) override;
    void KeyUp(KeyEventArgs& e) override;
    bool HandleQwertyPianoKey(KeyEventArgs& e, bool keyDown, bool repeat);
    void ToggleQwertyPiano();
    void ChangeQwertyOctave(int32_t delta);
    bool IsQwertyPianoEnabled() const { return qwertyPiano; }
    int32_t BaseRecordingOctave() const { return baseRecordingOctave; }
    // The key text of an on-screen piano key; none outside the three octaves.
    std::optional<std::string> GetRecordingKeyString(int32_t noteValue) const;
    bool CanCopy() const;
    bool CanCut() const;
    bool CanPaste() const;
    bool CanDelete() const;
    void Copy();
    void Cut();
    void Paste();
    void Delete();
    void ShowHelp();
    // From the system's MIDI thread: only queues the note for the next tick.
    void Midi_NotePlayed(int32_t n, bool on);

    // Accessors.
    ControlWindow* Window() const { return window; }
    ostra::Project* Project() const { return project.get(); }
    ostra::UndoRedoManager* UndoRedoManager() const { return undoRedoManager.get(); }
    // The root container's sequencer; there is always one after Initialize.
    SequencerPane& Sequencer() { return *sequencer; }
    // The main window's root container, none before Initialize or on a
    // window of another kind.
    OstraContainerBase* Root() const;
    ostra::SongPlayer* SongPlayer() const { return songPlayer.get(); }
    ostra::InstrumentPlayer* InstrumentPlayer() const { return instrumentPlayer.get(); }
    ostra::SamplePlayer* SamplePlayer() const { return samplePlayer.get(); }
    WasapiAudioStream* SongStream() const { return songStream.get(); }
    WasapiAudioStream* InstrumentStream() const { return instrumentStream.get(); }
    WasapiAudioStream* SampleStream() const { return sampleStream.get(); }
    OscilloscopeRenderer* Oscilloscope() const { return oscilloscope.get(); }
    bool AudioDeviceChangePending() const { return audioDeviceChanged.load(); }
    bool SettingsSaveRequested() const { return autoSaveRequested; }
    // The audio back end's notification, from any thread.
    void Platform_AudioDeviceChanged();
    // A MIDI note from the system's MIDI thread; dropped when the queue is full.
    void QueueMidiNote(int32_t note, bool pressed) { midiNoteQueue.TryPush({note, pressed}); }

    // The application events, in this order.
    Event<bool> SettingsChanged;
    Event<ModelObject> ObjectCreated;
    Event<ModelObject> ObjectDeleted;
    Event<ModelObject> ObjectRenamed;
    Event<Pattern*> PatternChanged;
    Event<Track*> PatternInstancesIndicesChanged;
    Event<Channel*, Track*> SelectedChannelChanged;
    Event<Song*> SelectedSongChanged;
    Event<Song*> SongParametersChanged;
    Event<IParameterController*> AccentColorChanged;
    Event<ostra::Project*> ProjectLoaded;
    Event<InstrumentChannel*> InstrumentChannelChanged;
    Event<IParameterController*, const ParameterInfo*, Channel*> ParameterControlChanged;

private:
    using MidiNote = std::pair<int32_t, bool>;

    std::unique_ptr<WasapiAudioStream> CreateStream();
    void ContinueLoad(std::unique_ptr<ostra::Project> loaded);
    // The common end of every save, successful or not.
    bool CompleteSave(bool saved);
    void RouteOscilloscope();
    void ApplyRedrawRule();
    InstrumentChannel* NoteChannel(InstrumentChannel* channel);
    Song* EditedSong() const { return sequencer ? sequencer->Song() : nullptr; }
    // A mute or solo change of the edited song reaches every player's mask.
    void ChangeChannelMask(void (Song::*change)(int), int idx);

    // The real window when Run made it; tests bring their own.
    std::unique_ptr<StudioWindow> studioWindow;
    ControlWindow* window = nullptr;
    MainWindowFrame* frame = nullptr;
    std::unique_ptr<ostra::Project> project;
    std::unique_ptr<WasapiAudioStream> songStream, sampleStream, instrumentStream;
    std::unique_ptr<ostra::SongPlayer> songPlayer;
    std::unique_ptr<ostra::SamplePlayer> samplePlayer;
    std::unique_ptr<ostra::InstrumentPlayer> instrumentPlayer;
    std::unique_ptr<OscilloscopeRenderer> oscilloscope;
    std::unique_ptr<ostra::UndoRedoManager> undoRedoManager;
    SequencerPane* sequencer = nullptr;
    AudioStreamFactory streamFactory;
    std::function<void()> settingsWriter;
    int32_t tutorialCounter = 3;
    int32_t baseRecordingOctave = 4;
    int32_t lastSongStartTick = 0;
    bool lastOscilloscopeHadValueGeometry = false;
    bool lastAnyNotesPlaying = false;
    bool lastAnySamplesPlaying = false;
    bool lastAnyNonZeroChannelMeter = false;
    bool lastSongPlayerPlaying = false;
    int32_t preUndoRedoSongTick = -1;
    int32_t preUndoRedoSongId = -1;
    std::atomic<bool> audioDeviceChanged{false};
    bool qwertyPiano = false;
    bool autoSaveRequested = false;
    BoundedConcurrentQueue<MidiNote> midiNoteQueue{MidiNoteQueueCapacity};
    int32_t autoSaveIndex = 0;
    float averageTickRateMs = 8.0f;
    std::chrono::system_clock::time_point lastAutoSave;
    bool newReleaseCheckDone = false;
    bool newReleaseAvailable = false;
    std::string newReleaseString;
    std::string newReleaseUrl;
    std::unique_ptr<ReleaseCheck> releaseCheck;
    std::unique_ptr<TutorialDialog> tutorialDialog;
    int audioDeviceSubscription = 0;
    int selectedSongSubscription = 0;
    // File commands, global commands and the keyboard piano.
    EditorScrollContainer* CopyPasteEditor() const;
    std::chrono::steady_clock::time_point AutoSaveNow() const;
    void SubscribeAutoSave();
    MonotonicClock autoSaveClock;
    std::chrono::steady_clock::time_point lastAutoSaveMonotonic;
    int autoSaveProjectLoadedSubscription = 0;
    int autoSaveTransactionSubscription = 0;
    ScopedMidiNoteHandler midiNoteHandler;
    // The note each held piano key started, released by the key alone.
    std::map<int, int32_t> heldQwertyNotes;
};

} // namespace ostra
