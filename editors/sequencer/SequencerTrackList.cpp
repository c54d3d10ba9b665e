/*
 * Builds and draws the column of track headers and handles dragging them into a new order.
 * RecreateControls makes one panel per track, or one for a channel without tracks, and ends with
 * the panel for adding channels. BeginReorder records what is dragged and the rows where it may be
 * dropped; ReorderTrackUpdate then follows the pointer to the nearest of them, and DropAtRow hands
 * the move to the sequencer. Row numbers here are positions in the stacked list, so a channel
 * without tracks still takes up one row.
 */
#include "editors/sequencer/SequencerTrackList.h"

#include <algorithm>
#include <cstdlib>

#include "editors/sequencer/SequencerAddChannelPanel.h"
#include "editors/sequencer/SequencerTrackPanel.h"
#include "editors/sequencer/SequencerViewport.h"
#include "model/song/Channel.h"
#include "model/song/Song.h"
#include "model/song/Track.h"
#include "render/CommandList.h"
#include "render/GraphicsBase.h"
#include "render/Theme.h"

namespace ostra {

Sequencer::TrackList::TrackList(const ControlContext& ctx, Sequencer& sequencer) : Container(ctx), sequencer(sequencer)
{
    SetApplyContainerScrollX(false);
    reorderTrack = std::make_unique<CaptureOperation>(
        *this, [this](PointerEventArgs& e, CaptureOperationState state, float) { ReorderTrackUpdate(e, state); },
        CaptureUpdateOnPointerMove | CaptureEndOnPointerUp | CaptureScrollNearEdgesY, std::string(), "ReorderTrack");
}

// The container refers to panels owned by ownedRows. That member is destroyed before the base
// class, so the panels are detached while they still exist.
Sequencer::TrackList::~TrackList() { RemoveAllControls(); }

void Sequencer::TrackList::SetExpanded(bool value)
{
    expanded = value;
    // A width of at least 1 is kept even if the configured size is 0.
    const int32_t w = std::max(1, value ? sequencer.trackExpandedSizeX : sequencer.trackCollapsedSizeX);
    if (w != Width())
        Resize(w, Height());
    for (TrackPanel* panel : panels)
        panel->SetMixerControlsVisible(expanded);
    MarkDirty();
}

// Rebuilds all rows from the current song. If blinkObject is a track or channel, its rows blink
// and the last matching row that has a track is returned. For a channel with three tracks, all
// three blink and the third is returned. Otherwise the result is null.
Control* Sequencer::TrackList::RecreateControls(const void* blinkObject)
{
    // Detaching comes first, since clearing ownedRows destroys the panels the container still
    // refers to. The raw pointers in panels and addPanel are reset for the same reason.
    RemoveAllControls();
    ownedRows.clear();
    panels.clear();
    addPanel = nullptr;
    const ostra::Song* song = sequencer.song;
    if (!song)
        return nullptr;
    const int32_t rowHeight = sequencer.trackSizeY;
    int32_t y = 0;
    TrackPanel* result = nullptr;
    auto addPanelFor = [&](Channel* channel, Track* track) {
        ownedRows.push_back(std::make_unique<TrackPanel>(Context(), sequencer, *channel, track));
        auto* panel = static_cast<TrackPanel*>(ownedRows.back().get());
        panel->Move(0, y, Width(), rowHeight, false);
        panel->SetAnchor(AnchorTopAndSides);
        panel->SetMixerControlsVisible(expanded);
        panel->TrackNameClicked.Subscribe([this](Control* c) {
            auto* p = static_cast<TrackPanel*>(c);
            sequencer.SetSelectedChannel(&p->GetChannel(), p->GetTrack());
        });
        panel->TrackNameDoubleClicked.Subscribe([this](Control* c) {
            auto* p = static_cast<TrackPanel*>(c);
            sequencer.SetSelectedChannel(&p->GetChannel(), p->GetTrack());
        });
        AddControl(panel);
        panels.push_back(panel);
        // The null test matters for rows without a track, whose null track pointer would otherwise
        // equal a null blinkObject.
        if (blinkObject && (blinkObject == channel || blinkObject == track)) {
            panel->Blink();
            if (track)
                result = panel;
        }
        y += rowHeight;
    };
    for (const auto& channel : song->Channels()) {
        // A channel without tracks would otherwise have no header and could be neither selected
        // nor moved.
        if (channel->Tracks().empty())
            addPanelFor(channel.get(), nullptr);
        for (const auto& track : channel->Tracks())
            addPanelFor(channel.get(), track.get());
    }
    ownedRows.push_back(std::make_unique<AddChannelPanel>(Context(), sequencer));
    addPanel = static_cast<AddChannelPanel*>(ownedRows.back().get());
    addPanel->Move(0, y, Width(), rowHeight, false);
    addPanel->SetAnchor(AnchorTopAndSides);
    AddControl(addPanel);
    // The height depends on the song's rows, so it is set after they have been rebuilt.
    UpdateVerticalSize();
    return result;
}

void Sequencer::TrackList::UpdateVerticalSize()
{
    if (!sequencer.song)
        return;
    const int32_t viewportHeight = sequencer.viewport ? sequencer.viewport->Height() : 0;
    // The list is at least as tall as the viewport, so that the area below the last row is covered
    // too. The viewport may not exist yet, in which case it counts as 0.
    Resize(Width(), std::max(1, std::max(sequencer.VirtualSizeY(), viewportHeight)));
}

// Dragging a channel's first track moves the whole channel, while dragging a later track moves
// that track within its channel. A channel without tracks is moved as a channel.
bool Sequencer::TrackList::IsTrackMode() const
{
    return captureTrack && captureChannel && !captureChannel->Tracks().empty() &&
           captureChannel->Tracks().front().get() != captureTrack;
}

void Sequencer::TrackList::BeginReorder(TrackPanel& panel)
{
    // Both captured pointers must be set before IsTrackMode is asked, as it decides from them.
    captureChannel = &panel.GetChannel();
    captureTrack = panel.GetTrack();
    reorderInsertionPoints.clear();
    const bool trackMode = IsTrackMode();
    int32_t r = 0;
    for (const auto& channel : sequencer.song->Channels()) {
        const auto& tracks = channel->Tracks();
        if (!trackMode) {
            // Whole channels can be dropped before any channel or after the last one. Channels
            // with 2, 0 and 3 tracks give the points 0, 2, 3 and 6.
            reorderInsertionPoints.push_back(r);
            r += std::max<int32_t>(1, int32_t(tracks.size()));
            continue;
        }
        if (channel.get() != captureChannel) {
            r += std::max<int32_t>(1, int32_t(tracks.size()));
            continue;
        }
        const HashName kind = captureTrack->TypeName();
        // A track may only go next to tracks of its own type, so a row counts when the track at it
        // or the one before it matches. If the channel starts at row 4 with types A, A, B,
        // dragging the second A gives the points 4, 5 and 6.
        for (size_t i = 0; i < tracks.size(); ++i, ++r)
            if (tracks[i]->TypeName() == kind || (i > 0 && tracks[i - 1]->TypeName() == kind))
                reorderInsertionPoints.push_back(r);
        if (!tracks.empty() && tracks.back()->TypeName() == kind)
            reorderInsertionPoints.push_back(r);
    }
    if (!trackMode)
        reorderInsertionPoints.push_back(r);
}

int32_t Sequencer::TrackList::FindBestReorderInsertionRow(Point p) const
{
    const int32_t row = p.y / sequencer.trackSizeY;
    int32_t best = -1;
    for (int32_t point : reorderInsertionPoints)
        if (best < 0 || std::abs(row - point) < std::abs(row - best))
            best = point;
    return best;
}

bool Sequencer::TrackList::DropAtRow(int32_t row)
{
    if (row < 0 || !captureChannel)
        return false;
    // The point after the last row has no entry to look up, so it is handled separately and stands
    // for the end of the channel list.
    const bool past = row >= sequencer.RowCount();
    const auto entry = past ? std::pair<int32_t, int32_t>(-1, -1) : sequencer.RowEntry(row);
    if (IsTrackMode()) {
        // The point after the channel's last track is the next channel's
        // first row, so the target counts from the channel's own first row.
        const int32_t firstRow = sequencer.GetRowForTrack(captureChannel->Tracks().front().get());
        const int32_t target = row - firstRow;
        // A target equal to the number of tracks is allowed and means after the last one. With the
        // first row at 4 and three tracks, row 7 gives target 3.
        if (target < 0 || target > int32_t(captureChannel->Tracks().size()))
            return false;
        return sequencer.ReorderTrack(captureTrack, target);
    }
    // In channel mode the insertion points are the first rows of channels, so the entry's first
    // value identifies the channel to insert before.
    const int32_t target = past ? int32_t(sequencer.song->Channels().size()) : entry.first;
    return sequencer.ReorderChannel(captureChannel, target);
}

void Sequencer::TrackList::ReorderTrackUpdate(PointerEventArgs& e, CaptureOperationState state)
{
    reorderActive = state == CaptureOperationState::Starting || state == CaptureOperationState::Updating;
    // The row is worked out again in the ending state too, so the drop uses the position where the
    // pointer was released.
    reorderRow = FindBestReorderInsertionRow(e.pos);
    MarkDirty();
    // Only a normal end performs the move. An aborted drag just removes the insertion line through
    // the state set above.
    if (state == CaptureOperationState::Ending) {
        reorderActive = false;
        DropAtRow(reorderRow);
    }
}

void Sequencer::TrackList::OnRender(GraphicsBase& g)
{
    CommandList& c = g.DefaultCommandList();
    const int32_t collapsed = sequencer.trackCollapsedSizeX;
    c.FillRectangle(float(collapsed), 0.0f, float(Width()), float(Height()), Theme::DarkGreyColor3);
    // Covers the space below the rows, which exists whenever the viewport is taller than the
    // content.
    c.FillRectangle(0.0f, float(sequencer.VirtualSizeY()), float(Width()), float(Height()), Theme::DarkGreyColor3);
    // The panels are drawn over the background fills, and the separator lines follow so that the
    // panels do not hide them.
    Container::OnRender(g);
    if (expanded)
        c.DrawLine(float(collapsed), 0.0f, float(collapsed), float(Height()), Theme::BlackColor);
    c.DrawLine(float(Width() - 1), 0.0f, float(Width() - 1), float(Height()), Theme::BlackColor);
    if (reorderActive && reorderRow >= 0 && captureChannel)
        g.OverlayCommandList().DrawLine(0.0f, float(reorderRow * sequencer.trackSizeY), float(Width()),
                                        float(reorderRow * sequencer.trackSizeY), captureChannel->GetColor(), 3);
    sequencer.RenderPlayHead(g, false, Height(), 0);
}

} // namespace ostra
