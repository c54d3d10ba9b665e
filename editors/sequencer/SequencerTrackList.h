#pragma once
// The column of track headers left of the arrangement: one row per track
// grouped under its channel, then the row that adds channels and tracks.
// It scrolls vertically with the arrangement, never horizontally, and is
// rebuilt whole whenever channels or tracks change. Its grips reorder
// channels and tracks by dragging, as one undo step.
#include <cstdint>
#include <memory>
#include <vector>

#include "controls/Container.h"
#include "controls/capture/CaptureOperation.h"
#include "editors/sequencer/Sequencer.h"

namespace ostra {

class Sequencer::TrackList : public Container {
public:
    TrackList(const ControlContext& ctx, Sequencer& sequencer);
    ~TrackList() override;
    TrackList(const TrackList&) = delete;
    TrackList& operator=(const TrackList&) = delete;

    bool Expanded() const { return expanded; }
    void SetExpanded(bool value);
    // Rebuilds the rows; gives the panel to bring into view, or none.
    Control* RecreateControls(const void* blinkObject);
    void UpdateVerticalSize();
    const std::vector<TrackPanel*>& Panels() const { return panels; }
    AddChannelPanel* AddPanel() const { return addPanel; }

    // Reordering.
    void BeginReorder(TrackPanel& panel);
    const std::vector<int32_t>& ReorderInsertionPoints() const { return reorderInsertionPoints; }
    int32_t FindBestReorderInsertionRow(Point p) const;
    // What a drop at this insertion row does; false when it is refused.
    bool DropAtRow(int32_t row);
    bool Reordering() const { return reorderActive; }

    void OnRender(GraphicsBase& g) override;

private:
    void ReorderTrackUpdate(PointerEventArgs& e, CaptureOperationState state);
    bool IsTrackMode() const;

    Sequencer& sequencer;
    bool expanded = false;
    Channel* captureChannel = nullptr;
    Track* captureTrack = nullptr;
    std::vector<int32_t> reorderInsertionPoints;
    std::unique_ptr<CaptureOperation> reorderTrack;
    bool reorderActive = false;
    int32_t reorderRow = -1;
    std::vector<std::unique_ptr<Control>> ownedRows;
    std::vector<TrackPanel*> panels;
    AddChannelPanel* addPanel = nullptr;
};

} // namespace ostra
