#pragma once
// Helpers of the explorer tests: a hash of the project's whole undo form
// (ids, names and order included; the id counter, which undo never winds
// back, left out), a host that records what the commands
// asked of the explorer, and the undo steps the manager closed.
#include <cstdint>
#include <string>
#include <vector>

#include "app/explorer/ExplorerCommandHost.h"
#include "model/project/Project.h"
#include "model/project/ProjectBufferFlags.h"
#include "model/base/Fnv.h"
#include "model/project/ProjectSaveBuffer.h"
#include "model/project/UndoRedoManager.h"

namespace ostra::testing {

inline uint32_t ProjectFingerprint(Project& project)
{
    ProjectSaveBuffer buffer(&project, ProjectBufferFlags::UndoRedo);
    project.Serialize(buffer);
    return fnv::FNV32(buffer.GetBufferSpan(), fnv::Init32);
}

class RecordingHost : public ExplorerCommandHost {
public:
    void RecreateControls(bool restoreScroll, const void* objectToShow) override
    {
        rebuilds.push_back(objectToShow);
        restoredScroll = restoreScroll;
    }
    void SetExpanded(int32_t controllerId, bool expanded) override
    {
        if (expanded)
            expandedIds.push_back(controllerId);
    }
    void SetDeletingFromProjectExplorer(bool value) override { deleting = value; }
    ControlWindow* DialogWindow() const override { return window; }

    std::vector<const void*> rebuilds;
    std::vector<int32_t> expandedIds;
    bool restoredScroll = false;
    bool deleting = false;
    ControlWindow* window = nullptr;
};

struct ClosedStep {
    TransactionScopeList scopes;
    TransactionFlags flags;
};

// The steps ended (kept) and aborted while the recorder lives.
struct StepRecorder {
    explicit StepRecorder(UndoRedoManager& manager) : manager(manager)
    {
        ended = manager.TransactionEnded.Subscribe(
            [this](const TransactionScopeList& s, TransactionFlags f) { kept.push_back({s, f}); });
        aborted = manager.TransactionAborted.Subscribe(
            [this](const TransactionScopeList& s, TransactionFlags f) { dropped.push_back({s, f}); });
    }
    ~StepRecorder()
    {
        manager.TransactionEnded.Unsubscribe(ended);
        manager.TransactionAborted.Unsubscribe(aborted);
    }
    UndoRedoManager& manager;
    std::vector<ClosedStep> kept;
    std::vector<ClosedStep> dropped;
    int ended = 0;
    int aborted = 0;
};

} // namespace ostra::testing
