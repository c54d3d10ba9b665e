/*
 * Wraps envelope edits in an undo transaction and the project's player write lock. A drag calls
 * the conditional begin and end around each step, so the lock is held only for that step while the
 * transaction lasts for the whole drag. EditEnvelopeAsOneStep does the same for a single edit.
 */
#include "editors/instrument/envelopes/EnvelopeEditor.h"

#include <functional>

#include "app/OstraStudio.h"
#include "controls/Control.h"
#include "model/envelopes/Envelope.h"
#include "model/parameters/ParameterController.h"
#include "model/project/Project.h"
#include "model/project/TransactionScope.h"
#include "model/project/UndoRedoManager.h"

namespace ostra {

namespace {

Project* ProjectOf(const Envelope* envelope)
{
    return envelope && envelope->ParameterController() ? envelope->ParameterController()->Project() : nullptr;
}

} // namespace

UndoRedoManager* EnvelopeEditor::Undo() const
{
    return OstraStudio::StaticInstance ? OstraStudio::StaticInstance->UndoRedoManager() : nullptr;
}

void EnvelopeEditor::ConditionalBeginEnvelopeTransaction(CaptureOperationState state, bool restore)
{
    UndoRedoManager* undo = Undo();
    Project* project = ProjectOf(envelope);
    if (!undo || !project)
        return;
    // The first step opens the transaction and has nothing to restore yet, so restore is ignored.
    if (state == CaptureOperationState::Starting) {
        undo->BeginTransaction(TransactionScope::Envelope, envelope->Id());
        project->LockPlayerWrite();
        return;
    }
    // The lock comes before the restore, so the return to the starting state is also made under
    // it. A drag can then apply its total movement to the original data instead of adding up
    // steps.
    project->LockPlayerWrite();
    if (restore)
        undo->RestoreTransaction();
}

void EnvelopeEditor::ConditionalEndEnvelopeTransaction(CaptureOperationState state)
{
    UndoRedoManager* undo = Undo();
    Project* project = ProjectOf(envelope);
    if (!undo || !project)
        return;
    Envelope* stamped = envelope;
    // Each step hands over a version increment with the unlock, but only the Ending state closes
    // the transaction.
    project->UnlockPlayerWrite([stamped] { stamped->IncrementPlayerVersion(); });
    if (state == CaptureOperationState::Ending)
        undo->EndTransaction();
}

// Returns false without running the edit if there is no project or undo manager. The lock is
// released before the transaction ends, the reverse of how they were taken.
bool EnvelopeEditor::EditEnvelopeAsOneStep(Envelope& edited, const std::function<void()>& edit)
{
    Project* project = ProjectOf(&edited);
    UndoRedoManager* undo = Undo();
    if (!project || !undo)
        return false;
    undo->BeginTransaction(TransactionScope::Envelope, edited.Id());
    project->LockPlayerWrite();
    edit();
    Envelope* stamped = &edited;
    project->UnlockPlayerWrite([stamped] { stamped->IncrementPlayerVersion(); });
    undo->EndTransaction();
    return true;
}

} // namespace ostra
