// The unsaved-changes question, New, Open (dialog, menu, dropped file,
// command line) and Save, the remembered last project and the window title.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <stdexcept>

#include "app/MainWindowFrame.h"
#include "app/OstraStudio.h"
#include "controls/window/ControlWindow.h"
#include "midi/MidiFileReader.h"
#include "model/project/Project.h"
#include "model/project/ProjectFile.h"
#include "model/project/UndoRedoManager.h"
#include "platform/Platform.h"
#include "platform/Utils.h"
#include "platform/dialogs/FileDialogs.h"
#include "platform/log/Log.h"
#include "platform/settings/Settings.h"

namespace ostra {

namespace {

// Replaces, loads and saves the current project. New and both ways of opening first pass through
// TrySaveProjectAsync, which goes on only when changes are saved or given up. Opening then unloads
// the old project, reads the new one by its extension and hands it to ContinueLoad, which installs
// it or falls back to a new project. Both ways of saving meet in CompleteSave, which updates the
// title, settings and undo state.
std::string LowerExtension(const std::string& name)
{
    std::string extension = std::filesystem::path(name).extension().string();
    // The parameter is unsigned char because std::tolower is undefined for negative values other
    // than EOF. "Song.OSP" gives ".osp".
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return extension;
}

} // namespace

const LocalizedTexts OstraStudio::FileCommandTexts{"OstraStudio",
                                                   {{"OpenStorageLabel", &OpenStorageLabel},
                                                    {"OpenStorageTooltip", &OpenStorageTooltip},
                                                    {"OpenDemoSongsLabel", &OpenDemoSongsLabel},
                                                    {"OpenDemoSongsTooltip", &OpenDemoSongsTooltip},
                                                    {"OpenDemoSongTitle", &OpenDemoSongTitle},
                                                    {"SelectDemoSongLabel", &SelectDemoSongLabel},
                                                    {"SoundFontsLinkLabel", &SoundFontsLinkLabel},
                                                    {"SoundFontsLinkTooltip", &SoundFontsLinkTooltip},
                                                    {"OpenLabel", &OpenLabel},
                                                    {"SamplesImportedToast", &SamplesImportedToast},
                                                    {"SamplesImportedTruncatedToast", &SamplesImportedTruncatedToast},
                                                    {"ExportAudioLabel", &ExportAudioLabel},
                                                    {"ExportAudioDescription", &ExportAudioDescription},
                                                    {"ExportMidiLabel", &ExportMidiLabel},
                                                    {"ExportMidiDescription", &ExportMidiDescription}}};

// Calls back with true when nothing needs saving or the user answers No. On Yes the callback gets
// the result of the save, so a failed save reports false and the caller must stop. On Cancel it is
// not called at all.
void OstraStudio::TrySaveProjectAsync(const std::function<void(bool)>& callback)
{
    if (!undoRedoManager || !undoRedoManager->NeedsSaving()) {
        callback(true);
        return;
    }
    const DialogResult answer =
        Platform::MessageBox(nullptr, SaveChangesDialog, ConfirmTitle, MessageBoxButtons::YesNoCancel);
    if (answer == DialogResult::Yes)
        SaveProjectAsync(false, callback);
    else if (answer == DialogResult::No)
        callback(true);
}

// A default project leaves the remembered last project alone; one the user asks for clears it.
void OstraStudio::NewProject(bool isDefault)
{
    TrySaveProjectAsync([this, isDefault](bool goOn) {
        if (!goOn)
            return;
        // The old project is taken down before the pointer is replaced, and InitProject runs only
        // once the new one is in place.
        UnloadProject();
        project = std::make_unique<ostra::Project>(true);
        InitProject();
        if (!isDefault)
            Settings::LastProjectFileUri.clear();
    });
}

// A given file is opened directly. Without one, forceOpenFromStorage goes straight to the file
// dialog, and otherwise a menu offers files or demo songs.
void OstraStudio::OpenProject(PlatformFile* file, bool forceOpenFromStorage)
{
    TrySaveProjectAsync([this, file, forceOpenFromStorage](bool goOn) {
        if (!goOn)
            return;
        if (file) {
            UnloadProject();
            OpenProjectInternal(*file);
        } else if (forceOpenFromStorage) {
            AskOpenProjectFromStorageAsync();
        } else {
            ContextMenuOption storage("Storage", OpenStorageLabel, [this] { AskOpenProjectFromStorageAsync(); });
            storage.Description = OpenStorageTooltip;
            ContextMenuOption demoSongs("DemoSongs", OpenDemoSongsLabel, [this] { AskOpenDemoSongAsync(); });
            demoSongs.Description = OpenDemoSongsTooltip;
            ShowContextMenuAsync({storage, demoSongs});
        }
    });
}

void OstraStudio::AskOpenProjectFromStorageAsync()
{
    FileDialogs::AskOpenFileAsync("Open File", {"mid", "osp"}, {"MIDI Files", "OstraStudio Project"},
                                  "All Supported Files", false, false, Settings::LastFileFolder,
                                  [this](std::span<PlatformFile* const> files) {
                                      // Leaving the dialog without a file keeps the current
                                      // project, since the unload comes after this test.
                                      if (files.empty() || !files.front())
                                          return;
                                      UnloadProject();
                                      OpenProjectInternal(*files.front());
                                  });
}

void OstraStudio::OpenProjectInternal(PlatformFile& file)
{
    ShutdownAudioPlayers(false);
    OpenProjectFileAsync(file, true, [this](std::unique_ptr<ostra::Project> loaded) { ContinueLoad(std::move(loaded)); });
}

// Loads by extension, passes the result to action and disposes of the file last. The action also
// runs with null, for an unknown extension, a missing stream or a failed load, so it must accept
// null.
void OstraStudio::OpenProjectFileAsync(PlatformFile& file, bool allowComplexFormats,
                                       const std::function<void(std::unique_ptr<ostra::Project>)>& action)
{
    const std::string extension = LowerExtension(file.DisplayName);
    std::unique_ptr<ostra::Project> loaded;
    std::string error;
    if (extension == ".osp") {
        Settings::AddSoundFontUri(file.Uri);
        if (file.Stream)
            loaded = ProjectFile::Load(*file.Stream, file.Uri, file.DisplayName, error);
    } else if (extension == ".mid") {
        if (file.Stream)
            loaded = MidiFileReader().Load(*file.Stream, error);
    }
    // An unknown extension or a missing stream sets no error text, so those cases pass without a
    // notice.
    if (!loaded && !error.empty())
        DisplayNotification(error, ToastLongDuration);
    // Copied now because the next line moves the project away.
    const std::string loadedUri = loaded ? loaded->Uri() : std::string();
    action(std::move(loaded));
    // Only a project that loaded and has a uri becomes a recent file.
    if (allowComplexFormats && !loadedUri.empty()) {
        Settings::AddRecentFile(loadedUri);
        Settings::Save();
    }
    file.Dispose();
}

// Takes ownership of the loaded project. Null leads to NewProject(false), which also clears the
// remembered last project.
void OstraStudio::ContinueLoad(std::unique_ptr<ostra::Project> loaded)
{
    project = std::move(loaded);
    if (project)
        InitProject();
    else
        NewProject(false);
    if (frame)
        frame->RenderFrameNow();
}

void OstraStudio::SaveProjectAsync(bool forceSaveAs, const std::function<void(bool)>& callback)
{
    // Both a file name and a uri are needed to save in place; a project lacking either is sent to
    // the file dialog, as is Save As.
    if (!forceSaveAs && project && !project->Filename().empty() && !project->Uri().empty()) {
        // Written beside the file and renamed over it, so a failed save keeps
        // the previous one.
        const bool saved = CompleteSave(ProjectFile::Save(*project, project->Uri()));
        // The shortcuts pass an empty function, and calling one would throw.
        if (callback)
            callback(saved);
        return;
    }
    AskSaveProjectToStorageAsync(callback);
}

void OstraStudio::AskSaveProjectToStorageAsync(const std::function<void(bool)>& callback)
{
    if (!project)
        return;
    FileDialogs::AskSaveFileAsync("Save Project", project->Name() + ".osp", {"osp"}, {"OstraStudio Projects"}, true,
                                  Settings::LastFileFolder, [this, &callback](PlatformFile& file) {
                                      const bool saved = SaveProjectInternal(&file);
                                      if (callback)
                                          callback(saved);
                                      // A failed save must not replace the file that was there.
                                      return saved;
                                  });
}

// Reports false to CompleteSave without writing when the project, file or stream is missing, so
// the user still sees the failure notice.
bool OstraStudio::SaveProjectInternal(PlatformFile* file)
{
    bool saved = false;
    if (project && file && file->Stream)
        saved = ProjectFile::Save(*project, *file->Stream, file->Uri, file->DisplayName);
    return CompleteSave(saved);
}

// Common end of both save paths. Title, last project, recent files and undo state change only on
// success; the notice, the redraw, the settings and the autosave flag are dealt with either way.
bool OstraStudio::CompleteSave(bool saved)
{
    if (saved) {
        UpdateTitle();
        // Read after the save, which was given the target's uri; reading it earlier could record
        // the former location.
        Settings::LastProjectFileUri = project->Uri();
        Settings::AddRecentFile(project->Uri());
        if (undoRedoManager) {
            if (Settings::ClearUndoRedoOnSave)
                undoRedoManager->Clear();
            // Comes after the optional Clear, so the saved state is noted on the history that
            // remains.
            undoRedoManager->NotifySaved();
        }
    }
    DisplayNotification(saved ? ProjectSaveSuccess : ProjectSaveError, ToastNone);
    MarkWindowDirty();
    SaveSettings();
    autoSaveRequested = false;
    return saved;
}

// Any extension other than .osp, such as that of a MIDI file, leaves the remembered project
// unchanged.
void OstraStudio::SaveLastOpenProjectFile()
{
    if (project && LowerExtension(project->Filename()) == ".osp")
        Settings::LastProjectFileUri = project->Uri();
}

// If the version splits into "4.2.1" and beta 3, a project "Tune.osp" gives "OstraStudio 4.2.1 -
// Tune.osp - BETA 3 - " and the warning. An empty name shows the new-project title instead.
std::string OstraStudio::BuildTitle(const std::string& version, const std::string& displayName)
{
    std::string shown = version;
    int beta = 0;
    try {
        // If this throws, shown keeps the whole version text and beta is set back to 0, so no beta
        // warning appears.
        shown = Utils::SplitVersionNumber(version, beta);
    } catch (const std::invalid_argument&) {
        beta = 0;
    }
    std::string title = "OstraStudio " + shown + " - " + (displayName.empty() ? NewProjectTitle.Value() : displayName);
    if (beta > 0)
        title += " - BETA " + std::to_string(beta) + " - DEVELOPMENT VERSION DO NOT DISTRIBUTE!";
    return title;
}

void OstraStudio::UpdateTitle()
{
    if (frame && project)
        frame->SetTitle(BuildTitle(Platform::ApplicationVersion(), project->Filename()));
}

} // namespace ostra
