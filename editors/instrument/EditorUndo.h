#pragma once
// Where an instrument editor records its undo steps.

namespace ostra {

class UndoRedoManager;

// The application's undo manager, or the given stand-in while there is none
// (an editor shown on its own, without the application).
UndoRedoManager* AppUndoOr(UndoRedoManager* standalone);

} // namespace ostra
