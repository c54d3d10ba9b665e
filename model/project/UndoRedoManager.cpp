/*
 * Keeps the undo steps in one list, where index_ counts those currently applied: steps below it
 * can be undone, the rest redone. Beginning a step takes its snapshot and appends it; ending it
 * keeps or drops it; Undo and Redo then move index_ by one and load a snapshot. Listeners are told
 * around these changes, with Updated raised last.
 */
#include "model/project/UndoRedoManager.h"

#include <stdexcept>

namespace ostra {

UndoRedoManager::UndoRedoManager(Project* project, IAppStateSerializer* app) : app_(app), project_(project) {}

UndoRedoManager::~UndoRedoManager() = default;

Transaction& UndoRedoManager::OpenStep()
{
    if (transactions_.empty())
        throw std::out_of_range("no undo step is open");
    return *transactions_.back();
}

void UndoRedoManager::BeginTransaction(const TransactionScopeList& scopeAndIds, TransactionFlags flags)
{
    // A new edit discards the steps that could be redone. With 5 steps and index_ at 3, the last
    // two go, and the new step makes both the count and index_ 4.
    if (index_ < StepCount())
        transactions_.erase(transactions_.begin() + index_, transactions_.end());
    auto transaction = std::make_unique<Transaction>(project_, app_, scopeAndIds, flags);
    // The snapshot is taken before the step joins the list, so if it throws, no half-made step is
    // added and index_ stays put.
    transaction->Begin();
    transactions_.push_back(std::move(transaction));
    ++index_;
    TransactionBegan.Raise(scopeAndIds, flags);
}

void UndoRedoManager::BeginTransaction(TransactionScope scope, int32_t objectId, TransactionFlags flags)
{
    BeginTransaction(TransactionScopeList{{scope, objectId}}, flags);
}

void UndoRedoManager::BeginTransaction(TransactionScope scope, TransactionFlags flags)
{
    // -1 stands for no particular object, for scopes that need no id.
    BeginTransaction(scope, -1, flags);
}

void UndoRedoManager::EndTransaction(bool abortIfUseless)
{
    Transaction& transaction = OpenStep();
    transaction.End();
    // Copied because pop_back destroys the transaction, while the events still need its scopes and
    // flags.
    const TransactionScopeList scopes = transaction.ScopeAndObjectIds();
    const TransactionFlags flags = transaction.Flags();
    // By default a step whose two snapshots match is dropped, so the user never undoes something
    // that had no effect; listeners then hear of an abort.
    if (abortIfUseless && transaction.ChangedNothing()) {
        transactions_.pop_back();
        --index_;
        TransactionAborted.Raise(scopes, flags);
    } else {
        TransactionEnded.Raise(scopes, flags);
    }
    Updated.Raise();
}

// Only forgets the step. The model keeps whatever the edit did, so a caller that wants the old
// state back calls RestoreTransaction first.
void UndoRedoManager::AbortTransaction()
{
    const Transaction& transaction = OpenStep();
    const TransactionScopeList scopes = transaction.ScopeAndObjectIds();
    const TransactionFlags flags = transaction.Flags();
    transactions_.pop_back();
    --index_;
    TransactionAborted.Raise(scopes, flags);
    Updated.Raise();
}

void UndoRedoManager::AbortOrEndTransaction(bool commit)
{
    if (commit)
        EndTransaction(false);
    else
        AbortTransaction();
}

void UndoRedoManager::RestoreTransaction()
{
    if (index_ <= 0 || index_ > StepCount())
        throw std::out_of_range("no undo step is open");
    // Beginning the step already advanced index_, so the open one is at index_ - 1. It stays open
    // and index_ does not move; false avoids asking for the full application state.
    transactions_[size_t(index_ - 1)]->Undo(false);
    Updated.Raise();
}

void UndoRedoManager::Undo()
{
    // An open step has no after-snapshot yet, so moving away from it is refused without an error.
    if (index_ <= 0 || HasTransactionInProgress())
        return;
    Transaction& transaction = *transactions_[size_t(index_ - 1)];
    PreUndoRedo.Raise(transaction.ScopeAndObjectIds(), transaction.Flags());
    transaction.Undo(true);
    // Moves only after the restore, so PreUndoRedo listeners still see the old Index(), while in
    // Redo they already see the new one.
    --index_;
    PostUndoRedo.Raise(transaction.ScopeAndObjectIds(), transaction.Flags());
    Updated.Raise();
}

void UndoRedoManager::Redo()
{
    if (index_ >= StepCount() || HasTransactionInProgress())
        return;
    // The next step to redo sits at index_ itself: after undoing from 3 to 2, this is element 2,
    // the one just undone.
    Transaction& transaction = *transactions_[size_t(index_)];
    ++index_;
    PreUndoRedo.Raise(transaction.ScopeAndObjectIds(), transaction.Flags());
    transaction.Redo();
    PostUndoRedo.Raise(transaction.ScopeAndObjectIds(), transaction.Flags());
    Updated.Raise();
}

void UndoRedoManager::Clear()
{
    // The saved position refers to steps that are gone; what survives is
    // only whether the project differs from its file.
    const bool dirty = NeedsSaving();
    transactions_.clear();
    index_ = 0;
    saveIndex_ = 0;
    // With both positions at 0, this flag alone keeps NeedsSaving true for a project with unsaved
    // changes.
    forceDirty_ = dirty;
    Updated.Raise();
}

bool UndoRedoManager::HasTransactionInProgress() const
{
    // Steps are appended at the end, so checking the last one is enough.
    return !transactions_.empty() && !transactions_.back()->IsEnded();
}

TransactionScope UndoRedoManager::InProgressScope() const
{
    return HasTransactionInProgress() ? transactions_.back()->Scope() : TransactionScope::Max;
}

TransactionScope UndoRedoManager::UndoScope() const
{
    return CanUndo() ? transactions_[size_t(index_ - 1)]->Scope() : TransactionScope::Max;
}

TransactionScope UndoRedoManager::RedoScope() const
{
    return CanRedo() ? transactions_[size_t(index_)]->Scope() : TransactionScope::Max;
}

int32_t UndoRedoManager::UndoObjectId() const
{
    return CanUndo() ? transactions_[size_t(index_ - 1)]->ObjectId() : -1;
}

int32_t UndoRedoManager::RedoObjectId() const
{
    return CanRedo() ? transactions_[size_t(index_)]->ObjectId() : -1;
}

void UndoRedoManager::NotifySaved()
{
    // NeedsSaving compares index_ with this mark, so undoing from here reports unsaved changes and
    // redoing back clears them, unless ForceDirty was called in between.
    saveIndex_ = index_;
    forceDirty_ = false;
}

} // namespace ostra
