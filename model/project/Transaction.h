#pragma once
// One undo step: the objects it covers and a compressed snapshot of them
// taken when the step began and another when it ended. Undo and redo write
// one snapshot or the other back into the same objects. Sample data is not
// copied into snapshots: blobs are shared through a side list.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/project/ProjectSaveBuffer.h"
#include "model/project/TransactionFlags.h"
#include "model/project/TransactionScope.h"

namespace ostra {

class IAppStateSerializer;
class Project;

class Transaction {
public:
    Transaction(Project* project, IAppStateSerializer* app, TransactionScopeList scopeAndIds, TransactionFlags flags);

    TransactionFlags Flags() const { return flags_; }
    const TransactionScopeList& ScopeAndObjectIds() const { return scopeAndIds_; }
    TransactionScope Scope() const { return scopeAndIds_.front().Scope; }
    int32_t ObjectId() const { return scopeAndIds_.front().ObjectId; }
    const std::vector<uint8_t>& StateBefore() const { return stateBefore_; }
    void SetStateBefore(std::vector<uint8_t> state) { stateBefore_ = std::move(state); }
    const std::optional<std::vector<uint8_t>>& StateAfter() const { return stateAfter_; }
    void SetStateAfter(std::optional<std::vector<uint8_t>> state) { stateAfter_ = std::move(state); }
    const std::optional<BlobList>& BlobsBefore() const { return blobsBefore_; }
    const std::optional<BlobList>& BlobsAfter() const { return blobsAfter_; }
    bool IsEnded() const { return stateAfter_.has_value(); }

    void Begin();
    void End();
    void Undo(bool serializeAppState);
    void Redo();

    // True when the after-snapshot is the before-snapshot: the same
    // compressed bytes and the same blobs.
    bool ChangedNothing() const;

    std::string ToString() const;

private:
    std::vector<uint8_t> CaptureState(std::optional<BlobList>& blobs);
    void RestoreState(const std::vector<uint8_t>& state, const std::optional<BlobList>& blobs, bool serializeAppState);
    void Serialize(ProjectBuffer& buffer, bool serializeFullAppState);
    void SerializeEntry(ProjectBuffer& buffer, const TransactionScopeAndId& entry);

    IAppStateSerializer* app_;
    Project* project_;
    TransactionFlags flags_;
    TransactionScopeList scopeAndIds_;
    std::vector<uint8_t> stateBefore_;
    std::optional<std::vector<uint8_t>> stateAfter_;
    std::optional<BlobList> blobsBefore_;
    std::optional<BlobList> blobsAfter_;
};

} // namespace ostra
