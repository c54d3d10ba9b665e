// What belongs to one open project: set up after it was loaded or created,
// torn down before the next one.
#include "app/MainWindowFrame.h"
#include "app/OstraStudio.h"
#include "controls/window/ControlWindow.h"
#include "model/project/Project.h"
#include "model/project/UndoRedoManager.h"
#include "render/text/Fonts.h"
#include "soundfont/SoundFontManager.h"

namespace ostra {

void OstraStudio::InitProject()
{
    // The first project has no streams to close; every later one rebuilds them.
    ShutdownAudioPlayers(songStream != nullptr);
    StaticProject = project.get();
    StartEditingFirstSong();
    InitializeAutoSave();
    InitializeAudioPlayers();
    InitializeUndoRedoManager();
    SaveLastOpenProjectFile();
    autoSaveRequested = true;
    MarkWindowDirty();
    UpdateTitle();
    if (window && window->Context().Fonts && window->Context().Graphics)
        window->Context().Fonts->ClearGlyphCache(*window->Context().Graphics);
    ConditionalShowSoundFontWarning();
    ProjectLoaded.Raise(project.get());
}

void OstraStudio::UnloadProject()
{
    if (undoRedoManager) {
        ShutdownUndoRedoManager();
        // The players still point into the old project, so they go before it.
        ShutdownAudioPlayers(false);
        if (sequencer)
            sequencer->StartEditSong(nullptr);
        if (StaticProject == project.get())
            StaticProject = nullptr;
        project.reset();
    }
    ShutdownAudioPlayers(false);
    SoundFontManager::Instance().Clear();
}

} // namespace ostra
