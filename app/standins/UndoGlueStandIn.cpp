// Stand-in for the editor routing and undo glue until they are built: each
// project gets a fresh undo history whose snapshots carry an empty view
// state, and the sequencer edits the first song.
#include "app/OstraStudio.h"
#include "model/project/Project.h"
#include "model/project/ProjectBuffer.h"
#include "model/project/UndoRedoManager.h"
#include "model/song/Song.h"

namespace ostra {

void OstraStudio::StartEditingFirstSong()
{
    sequencer.Reset();
    if (project && !project->Songs().empty())
        sequencer.StartEditSong(project->Songs().front().get());
}

void OstraStudio::InitializeUndoRedoManager()
{
    undoRedoManager = std::make_unique<ostra::UndoRedoManager>(project.get(), this);
}

void OstraStudio::ShutdownUndoRedoManager() { undoRedoManager.reset(); }

void OstraStudio::App_SelectedSongChanged(Song*) {}

void OstraStudio::Serialize(ProjectBuffer& buffer, bool serializeFullAppState)
{
    // The section that will name the shown editor; empty for now.
    if (buffer.BeginOptionalSection(serializeFullAppState))
        buffer.EndOptionalSection();
}

} // namespace ostra
