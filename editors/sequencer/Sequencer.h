#pragma once
// The arrangement editor of one song, the upper pane of the main window:
// channels and their tracks as rows, bars as columns, each pattern instance
// a block. It owns the zoom and scroll that its children draw with, follow
// mode, the map from rows to channels and tracks, the selection, the
// channel and track commands, and the application-wide selected channel.
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "app/panes/SequencerPane.h"
#include "editors/frame/EditingContextLabel.h"
#include "editors/sequencer/InstanceCopy.h"
#include "editors/sequencer/InstanceKey.h"
#include "editors/sequencer/InstanceSelection.h"
#include "editors/sequencer/InstrumentPicker.h"
#include "editors/sequencer/PatternBitmapCache.h"
#include "editors/sequencer/PatternGeometryCache.h"
#include "editors/sequencer/SelectedPatternsRange.h"
#include "model/base/HashName.h"
#include "model/project/TransactionScope.h"
#include "platform/localization/LocalizedTexts.h"
#include "render/TextureAtlasRef.h"

namespace ostra {

class Channel;
class InstrumentChannel;
class OstraStudio;
class Panel;
class Pattern;
class PatternInstance;
class Project;
class LinearLayout;
class ToolPanel;

class Sequencer : public SequencerPane {
public:
    class TrackList;
    class TrackPanel;
    class AddChannelPanel;
    class Viewport;
    class Timeline;

    static constexpr float ZoomMinX = 1.0f / 32.0f;
    static constexpr float ZoomMaxX = 8.0f;
    static constexpr int32_t RulerSizeY = 18;
    static constexpr int32_t ToolPanelSizeX = 200;
    // The key of the tool panel's one section.
    static constexpr int ViewToolSection = 1;

    static inline LocalizedString EditingSongLabel, ChannelNoTracksWarning, ViewTool, ShowMixerLabel,
        ShowMixerTooltip, FollowModeLabel, FollowModeTooltip, PatternsCopiedToast, PatterMergedFormatToast,
        NoPatterMergedToast, SelectTouchToast, MoveTouchToast;
    static const LocalizedTexts Texts;

    explicit Sequencer(const ControlContext& ctx);
    ~Sequencer() override;

    // The editor seam.
    ostra::Song* Song() const override { return song; }
    void StartEditSong(ostra::Song* song) override;
    Channel* SelectedChannel() const override;
    void SetSelectedChannel(Channel* channel, Track* track) override;
    void Serialize(ProjectBuffer& buffer, bool restoreView) override;
    void SaveSettings() override;
    bool CanCopy() const override { return AnyPatternsSelected() || AnyBarSettingsSelected(); }
    bool CanCut() const override { return AnyPatternsSelected(); }
    bool CanDelete() const override { return AnyPatternsSelected(); }
    void Delete() override;
    void DeleteSelection() { Delete(); }

    bool Enabled() const override { return song != nullptr; }
    void SetEnabled(bool value) override;
    void Tick(float delta) override;
    void OnRender(GraphicsBase& g) override;

    // Children and sizes.
    TrackList& GetTrackList() const { return *trackList; }
    Viewport& GetViewport() const { return *viewport; }
    Timeline& GetTimeline() const { return *timeline; }
    Panel& Corner() const { return *corner; }
    ToolPanel& Tools() const { return *tools; }
    int32_t TrackSizeY() const { return trackSizeY; }
    int32_t TrackCollapsedSizeX() const { return trackCollapsedSizeX; }
    int32_t TrackExpandedSizeX() const { return trackExpandedSizeX; }
    int32_t RulerHeight() const { return rulerSizeY; }
    const EditingContextLabel& EditContext() const { return editContext; }
    const TextureAtlasRef& PlayHeadImage() const { return bmpPlayHead; }
    PatternBitmapCache& BitmapCache() const { return *patternBitmapCache; }
    PatternGeometryCache& GeometryCache() const { return *patternGeometryCache; }
    // Empties both thumbnail caches.
    void InvalidatePatternCaches();

    // Zoom, follow mode and the mapping between ticks and pixels.
    float ZoomX() const { return zoomX; }
    double TicksPerPixel() const { return ticksPerPixel; }
    double PixelsPerTick() const { return pixelsPerTick; }
    void SetZoomX(float zoom);
    static float ClampZoomX(float zoom);
    void ZoomXAtLocation(int32_t x, float factor);
    void UpdateZoomStuff();
    bool FollowMode() const { return followMode; }
    void SetFollowMode(bool value);
    bool HoverPlayHead() const { return hoverPlayHead; }
    void SetHoverPlayHead(bool value) { hoverPlayHead = value; }
    void ShowMixerView(bool show);
    bool MixerViewShown() const;
    int32_t TickToPixelX(int32_t tick) const;
    int32_t PixelXToTick(int32_t x) const;
    int32_t GetPlayheadRenderTick() const;
    void EnsureSeekBarVisible();

    // Rows.
    void UpdateRowMap();
    int32_t RowCount() const { return int32_t(rowToChannelTrackMap.size()); }
    std::pair<int32_t, int32_t> RowEntry(int32_t row) const { return rowToChannelTrackMap[size_t(row)]; }
    Track* RowTrack(int32_t row) const;
    int32_t GetRowForTrack(const Track* track) const;
    bool IsValidRowIndex(int32_t row) const { return row >= 0 && row < RowCount(); }
    bool IsValidTick(int32_t tick) const;
    PatternInstance* GetPatternInstance(uint64_t key) const;
    Track* FindTrack(int32_t id) const;
    void RecreateControls(const void* blinkObject = nullptr);
    void GetVisibleViewport(int32_t& firstRow, int32_t& lastRow, int32_t& firstBar, int32_t& lastBar) const;

    // The selected channel.
    void TrackClicked(Track* track);
    void EnsureSelectedChannelValid();
    void SelectFirstInstrumentChannel();
    int32_t SelectedChannelId() const { return selectedChannelId; }
    bool IsValidSong(const ostra::Song* s) const;
    void UpdateEditContext();

    // Selection.
    bool AnyPatternsSelected() const { return !selectedPatternInstances.Empty(); }
    bool AnyBarSettingsSelected() const { return !selectedBarSettings.empty(); }
    bool IsPatternInstanceSelected(uint64_t key) const { return selectedPatternInstances.Contains(key); }
    bool IsBarSettingsSelected(int32_t bar) const { return selectedBarSettings.count(bar) != 0; }
    void AddPatternInstanceToSelection(uint64_t key);
    void RemovePatternInstanceFromSelection(uint64_t key);
    void ClearSelection(bool alsoBars = true);
    void ClearSelectionRect();
    void SetSelectionRect(int32_t barMin, int32_t barMax, bool update);
    void SetSelectionRect(int32_t barMin, int32_t barMax, int32_t rowMin, int32_t rowMax, bool update);
    bool IsSelectionRectValid() const { return selectionRectBarMin >= 0 && selectionRectBarMax >= 0; }
    bool IsSelectionRectValidAndTimeOnly() const
    {
        return IsSelectionRectValid() && selectionRectRowMin == -1 && selectionRectRowMax == -1;
    }
    void UpdateSelection(int32_t pointerX, int32_t pointerY, int32_t startTick, int32_t startRow, bool timeOnly);
    bool GetSelectedTimeSignaturesRange(int32_t& firstBar, int32_t& endBar) const;
    bool IsPatternInstanceOfSelected(uint64_t key) const;
    void SelectAll();
    void SanitizeSelection();
    const InstanceSelection& SelectedPatternInstances() const { return selectedPatternInstances; }
    const std::set<int32_t>& SelectedBarSettings() const { return selectedBarSettings; }
    int32_t SelectionRectBarMin() const { return selectionRectBarMin; }
    int32_t SelectionRectBarMax() const { return selectionRectBarMax; }
    int32_t SelectionRectRowMin() const { return selectionRectRowMin; }
    int32_t SelectionRectRowMax() const { return selectionRectRowMax; }

    // Channel and track commands, each one undo step.
    void CreateChannel(HashName kind);
    Track* CreatePianoRollTrack(InstrumentChannel* channel);
    void DeleteTrack(Track* track);
    void DeleteChannel(Channel* channel);
    // Moves a channel (or, with a track, a track within its channel) to an
    // insertion point counted before the move; no step when nothing moved.
    bool ReorderChannel(Channel* channel, int32_t target);
    bool ReorderTrack(Track* track, int32_t target);
    // Removes instances named by track and bar (the bar stays valid while
    // earlier removals shift indices), then empties the selection.
    void DeletePatternInstances(const std::vector<std::pair<Track*, int32_t>>& instances, bool ownTransaction,
                                bool alsoBars);
    // One track scope per distinct track of the selection, first seen first.
    TransactionScopeList GetSelectionTrackScopeAndIds() const;

    // Clipboard and arrangement commands, each one undo step.
    bool CanPaste() const override;
    void Copy() override;
    void Cut() override;
    void Paste() override;
    // False (and every field -1) when no instance is selected.
    bool GetSelectedPatternsRange(SelectedPatternsRange& range) const;
    void DeleteSinglePattern(uint64_t key);
    void MergeSelectionIdenticalPatterns();
    void MakeSelectedPatternsUnique();
    // The selected instances by value, by track id and then by bar.
    std::vector<InstanceCopy> GetCopyOfSelectedPatternInstances() const;
    // The target of one instance moved by whole rows and bars: the target
    // row's track (none for a row without one or outside the rows), and
    // whether the instance may be placed there.
    using MoveOrCopyCallback = std::function<void(const InstanceCopy& instance, Track& source, Track* target,
                                                  int32_t targetBar, bool compatible)>;
    void ForEachMoveOrCopyPattern(const std::vector<InstanceCopy>& instances, int32_t rowDelta, int32_t barDelta,
                                  const MoveOrCopyCallback& callback) const;
    // copy false moves; copy alone makes linked copies; with duplicate the
    // copies get patterns of their own.
    void MoveOrCopySelection(int32_t rowDelta, int32_t barDelta, bool copy, bool duplicate);

    // Drawing shared by the viewport (no labels) and the ruler (labels).
    void RenderBackground(GraphicsBase& g, int32_t firstBar, int32_t lastBar, int32_t height, bool drawLabels) const;
    void RenderPlayHead(GraphicsBase& g, bool withImage, int32_t height, int32_t columnOffset) const;

    // What opens the instrument picker when set; otherwise the picker
    // dialog opens in this sequencer's window.
    static InstrumentPicker& Picker();
    InstrumentPicker DialogInstrumentPicker();

protected:
    void OnResize(ResizeEventArgs& e) override;
    void OnKeyDown(KeyEventArgs& e) override;
    void OnAddedToWindow() override;
    void OnRemovingFromWindow() override;

private:
    OstraStudio* App() const;
    ostra::Project* GetProject() const;
    void LayOutChildren();
    void LoadSettings();
    void TrackList_Resized();
    void ResizeToolPanel();
    void CreateToolPanelViewControls(LinearLayout& layout);
    void UpdateSelectedPatternInstancesFromSelectionRect();
    std::vector<std::pair<Track*, int32_t>> SelectedTracksAndBars() const;
    void UpdateSelectedBarSettingsFromSelectionRect();
    void ReleaseOtherSongsTimeCache();
    void ConditionalReleaseTimeCache();
    void RebuildAfterStructureChange();
    void CreateChannelWithInstrument(const InstrumentPickResult& pick);
    void SubscribeApp();
    void App_PatternChanged(Pattern* pattern);
    void App_ParameterControlChanged(Channel* channel);
    void App_ObjectDeleted(const void* object);
    void App_SelectedSongChanged(ostra::Song* selected);
    void App_SongParametersChanged(ostra::Song* changed);
    void App_StructureChanged();
    void UnsubscribeApp();

    Panel* corner = nullptr;
    TrackList* trackList = nullptr;
    Timeline* timeline = nullptr;
    Viewport* viewport = nullptr;
    ToolPanel* tools = nullptr;
    std::unique_ptr<PatternBitmapCache> patternBitmapCache;
    std::unique_ptr<PatternGeometryCache> patternGeometryCache;
    TextureAtlasRef bmpPlayHead;
    TextureAtlasRef bmpLoopPoint;
    int32_t selectionRectBarMin = -1, selectionRectBarMax = -1, selectionRectRowMin = -1, selectionRectRowMax = -1;
    InstanceSelection selectedPatternInstances;
    std::set<int32_t> selectedBarSettings;
    int32_t selectedChannelId = -1;
    ostra::Song* song = nullptr;
    float imageScale = 1.0f;
    float zoomX = 0.25f;
    int32_t margin;
    int32_t toolsMargin;
    int32_t trackCollapsedSizeX;
    int32_t trackExpandedSizeX;
    int32_t trackSizeY;
    int32_t rulerSizeY;
    int32_t toolPanelSizeX;
    bool followMode = false;
    bool hoverPlayHead = false;
    double ticksPerPixel = 1.0;
    double pixelsPerTick = 1.0;
    std::vector<std::pair<int32_t, int32_t>> rowToChannelTrackMap;
    std::unordered_map<int32_t, int32_t> trackIdToRowMap;
    EditingContextLabel editContext;
    OstraStudio* subscribedApp = nullptr;
    std::vector<std::function<void()>> unsubscribers;

    friend class Viewport;
};

} // namespace ostra
