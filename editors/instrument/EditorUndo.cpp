/*
 * Chooses the undo manager at each call, so callers should ask again rather than keep the result.
 */
#include "editors/instrument/EditorUndo.h"

#include "app/OstraStudio.h"

namespace ostra {

UndoRedoManager* AppUndoOr(UndoRedoManager* standalone)
{
    OstraStudio* app = OstraStudio::StaticInstance;
    return app && app->UndoRedoManager() ? app->UndoRedoManager() : standalone;
}

} // namespace ostra
