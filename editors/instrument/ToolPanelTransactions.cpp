/*
 * Ties a control's edit to an undo transaction through its start and end handlers, which look up
 * the manager separately.
 */
#include "editors/instrument/ToolPanelTransactions.h"

#include <utility>

#include "model/project/UndoRedoManager.h"

namespace ostra {

void BindToolUndoStep(ParameterControlBase& control, std::function<UndoRedoManager*()> undo,
                      std::function<void(UndoRedoManager&)> begin, bool dropUselessStep,
                      std::function<void()> afterEnd)
{
    // undo is copied here and moved only into the second handler, because both need it.
    control.TransactionStart.push_back([undo, begin = std::move(begin)](Control*) {
        if (UndoRedoManager* manager = undo())
            begin(*manager);
    });
    control.TransactionEnd.push_back([undo = std::move(undo), dropUselessStep,
                                      afterEnd = std::move(afterEnd)](Control*, bool commit) {
        // If no manager was there at the start, begin opened nothing; the check for a transaction
        // in progress keeps this from closing one that does not exist.
        if (UndoRedoManager* manager = undo(); manager && manager->HasTransactionInProgress()) {
            if (commit)
                manager->EndTransaction(dropUselessStep);
            else
                manager->AbortTransaction();
        }
        // Runs even when there was no manager or no open step.
        if (afterEnd)
            afterEnd();
    });
}

} // namespace ostra
