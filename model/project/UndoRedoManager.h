#pragma once
// The list of undo steps with the current and the saved position. Undo and
// redo are refused while a step is open. The events let the application stop
// audio, keep the players out and rebuild them as each step's flags require.
// Used only on the UI thread.
#include <cstdint>
#include <memory>
#include <vector>

#include "model/base/Event.h"
#include "model/project/Transaction.h"

namespace ostra {

class IAppStateSerializer;
class Project;

class UndoRedoManager {
public:
    using UndoRedoEvent = Event<const TransactionScopeList&, TransactionFlags>;
    using UpdatedEvent = Event<>;
    using UndoRedoDelegate = UndoRedoEvent::Handler;
    using UpdatedDelegate = UpdatedEvent::Handler;

    UndoRedoManager(Project* project, IAppStateSerializer* app);
    ~UndoRedoManager();

    UndoRedoEvent PreUndoRedo;
    UndoRedoEvent PostUndoRedo;
    UndoRedoEvent TransactionBegan;
    UndoRedoEvent TransactionEnded;
    UndoRedoEvent TransactionAborted;
    UpdatedEvent Updated;

    void BeginTransaction(const TransactionScopeList& scopeAndIds, TransactionFlags flags = TransactionFlags::None);
    void BeginTransaction(TransactionScope scope, int32_t objectId, TransactionFlags flags = TransactionFlags::None);
    void BeginTransaction(TransactionScope scope, TransactionFlags flags = TransactionFlags::None);
    void EndTransaction(bool abortIfUseless = true);
    void AbortTransaction();
    void AbortOrEndTransaction(bool commit);
    // Writes the open step's before-snapshot back, so a drag that recomputes
    // its result from its starting state stays one step.
    void RestoreTransaction();

    void Undo();
    void Redo();
    void Clear();

    bool HasTransactionInProgress() const;
    // The first scope of the open step; Max when none is open.
    TransactionScope InProgressScope() const;
    bool CanUndo() const { return index_ > 0; }
    bool CanRedo() const { return index_ < StepCount(); }
    TransactionScope UndoScope() const;
    TransactionScope RedoScope() const;
    int32_t UndoObjectId() const;
    int32_t RedoObjectId() const;
    int32_t StepCount() const { return int32_t(transactions_.size()); }
    int32_t Index() const { return index_; }

    bool NeedsSaving() const { return index_ != saveIndex_ || forceDirty_; }
    void NotifySaved();
    void ForceDirty() { forceDirty_ = true; }

private:
    Transaction& OpenStep();

    IAppStateSerializer* app_;
    Project* project_;
    std::vector<std::unique_ptr<Transaction>> transactions_;
    int32_t index_ = 0;
    int32_t saveIndex_ = 0;
    bool forceDirty_ = false;
};

} // namespace ostra
