#pragma once
// The editor of one automation track: the values one parameter takes over
// the song, drawn as one curve of vertices across every pattern instance of
// the track, with the value scale at the left, the bar ruler at the top and
// a tool panel floating over the top right.
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/panes/AutomationEditorPane.h"
#include "editors/frame/EditingContextLabel.h"
#include "editors/frame/SnapMode.h"
#include "editors/instrument/automation/VertexKey.h"
#include "editors/sequencer/InstanceSelection.h"
#include "model/song/AutomationVertex.h"
#include "platform/localization/LocalizedString.h"
#include "platform/localization/LocalizedTexts.h"
#include "render/TextureAtlasRef.h"
#include "render/types/Point.h"

namespace ostra {

class AutomationPattern;
class AutomationTrack;
class IParameterProvider;
class LinearLayout;
class OstraStudio;
class Panel;
class ParameterInfo;
class Pattern;
class Project;
class Song;
class ToolPanel;
class UndoRedoManager;
class ValueInputDialog;

class AutomationEditor : public AutomationEditorPane {
public:
    class Viewport;
    class Timeline;
    class Scale;

    // The selected vertices: keys in the order they were added, each with a
    // payload that only the view state carries.
    using VertexSelection = InstanceSelection;

    static constexpr float ZoomMinX = 0.25f;
    static constexpr float ZoomMaxX = 8.0f;
    static constexpr float ZoomMinY = 1.0f;
    static constexpr float ZoomMaxY = 8.0f;

    static inline LocalizedString EditingTrackLabel, ShapeTool, SnapTool, ViewTool, InterpolateLabel,
        InterpolateTooltip, SnapToggleGridXLabel, SnapToggleGridXTooltip, SnapToggleParamYLabel,
        SnapToggleParamYTooltip, SnapGridLabel, SnapGridTooltip, FollowModeLabel, FollowModeTooltip,
        VerticesCopiedToast;
    static const LocalizedTexts Texts;

    explicit AutomationEditor(const ControlContext& ctx);
    ~AutomationEditor() override;

    // Binding.
    void StartEditTrack(AutomationTrack* track, int32_t barIndex) override;
    AutomationTrack* Track() const { return track; }
    ostra::Song* Song() const;
    bool IsValidTrack() const;
    void CloseEditorIfInvalidTrack();
    void UpdateEditContext();
    const EditingContextLabel& EditContext() const { return editContext; }
    void ClosePane();

    // The driven parameter and the object its callbacks take.
    const ParameterInfo* Parameter() const;
    IParameterProvider* ParameterOwner() const;
    float ParameterMin() const;
    float ParameterMax() const;

    // Children.
    Viewport& GetViewport() const { return *viewport; }
    Timeline& GetTimeline() const { return *timeline; }
    Scale& GetScale() const { return *scale; }
    Panel& Corner() const { return *corner; }
    ToolPanel* Tools() const { return tools; }
    int32_t ScaleSizeX() const { return scaleSizeX; }
    int32_t TimelineSizeY() const { return timelineSizeY; }
    int32_t TopDownMargins() const { return topDownMargins; }
    int32_t ToolPanelMargin() const { return toolPanelMargin; }

    // Snapping.
    int32_t SnapTick(int32_t tick, SnapMode mode) const;
    float SnapParameterValue(float value, SnapMode mode) const;
    int32_t GetSnapSizeAtTick(int32_t tick) const;
    int32_t SnapPresetIndex() const { return snapPreset; }
    void SetSnapPresetIndex(int32_t index);
    bool SnapTickEnabled() const { return snapTickEnabled; }
    void SetSnapTickEnabled(bool on);
    bool SnapValueEnabled() const { return snapValueEnabled; }
    void SetSnapValueEnabled(bool on);
    bool FollowMode() const { return followMode; }
    void SetFollowMode(bool on) { followMode = on; }

    // Zoom, scroll and size.
    float ZoomX() const { return zoomX; }
    float ZoomY() const { return zoomY; }
    double TicksPerPixel() const { return ticksPerPixel; }
    void SetZoomX(float z);
    void SetZoomY(float z);
    void ZoomXAtLocation(int32_t x, float factor);
    void ZoomYAtLocation(int32_t y, float factor);
    void UpdateZoomStuff();
    int32_t VirtualSizeYWithoutTopDownMargins() const;

    // The selection rectangle.
    void SetSelectionRect(int32_t tickMin, int32_t tickMax, float valueMin, float valueMax, bool update);
    void ClearSelectionRect();
    void UpdateSelection(Point pointer, int32_t anchorTick, float anchorValue, bool timeOnly);
    bool IsSelectionRectValid() const { return selectionRectTickMin >= 0 && selectionRectTickMax >= 0; }
    bool IsSelectionRectValidAndTimeOnly() const;
    int32_t SelectionRectTickMin() const { return selectionRectTickMin; }
    int32_t SelectionRectTickMax() const { return selectionRectTickMax; }
    float SelectionRectValueMin() const { return selectionRectParamValMin; }
    float SelectionRectValueMax() const { return selectionRectParamValMax; }

    // The selected vertices.
    const VertexSelection& SelectedVertices() const { return selectedVertices; }
    bool IsVertexSelected(VertexKey key) const { return selectedVertices.Contains(key); }
    void SelectAll();
    void SelectNotesInPattern(int32_t instanceIndex);
    void ClearSelection();
    // Selects the vertex alone unless it is already selected; false when it was.
    bool SelectSingleVertexIfNotInSelection(VertexKey key);
    void SetSelection(const VertexSelection& selection);

    // Hover.
    VertexKey HoverVertex() const { return hoverVertex; }
    void SetHoverLocation(VertexKey key);
    void ClearHoverLocation() { SetHoverLocation(NoVertex); }
    bool HoverPlayHead() const { return hoverPlayHead; }
    void SetHoverPlayHead(bool on);

    // Edits; each is one undo step.
    void MoveSelectedVertices(int32_t tickDelta, float valueDelta, bool copy, bool final);
    void DeleteSelectedVertices(bool transaction, bool fire);
    void DeleteSingleVertex(VertexKey key);
    void MoveVertices(int32_t dx, int32_t dy);
    void EnterValue();
    // The value dialog while it is shown.
    ValueInputDialog* ValueDialog() const { return valueDialog.get(); }
    // The value the dialog gave, set on every selected vertex.
    void ApplyEnteredValue(float value);
    void SetInterpolate(bool on);
    // A new pattern and its one-bar instance at the tick's bar; -1 when the
    // track holds as many patterns as it can.
    int32_t CreatePatternAndInstanceAtTick(int32_t tick);
    // The selected vertices with absolute ticks, sorted by tick then value.
    std::vector<AutomationVertex> GetCopyOfSelectedVertices() const;
    // The id of the one pattern the selection reaches, -1 for none or several.
    int32_t GetSelectionSinglePatternId() const;

    // Clipboard.
    bool CanCopy() const override { return !selectedVertices.Empty(); }
    bool CanCut() const override { return !selectedVertices.Empty(); }
    bool CanDelete() const override { return !selectedVertices.Empty(); }
    bool CanPaste() const override;
    void Copy() override;
    void Cut() override;
    void Paste() override;
    void Delete() override;

    // The play head.
    int32_t GetPlayheadRenderTick() const;
    void RenderPlayHead(GraphicsBase& g, bool withImage, int32_t height, int32_t columnOffset);

    // Settings and view state.
    void LoadSettings();
    void SaveSettings() override;
    void Serialize(ProjectBuffer& buffer, bool serializeFullAppState) override;

    void FirePatternChanged(Pattern* pattern);
    UndoRedoManager* Undo() const;
    // The history to record into where no application runs (tools, benchmarks).
    void SetStandaloneUndo(UndoRedoManager* undo) { standaloneUndo = undo; }
    // Releases the player write lock, stamping the track so that the song player re-reads it.
    void UnlockStamping(Project& project);

    void OnRender(GraphicsBase& g) override;
    void Tick(float delta) override;

protected:
    void OnResize(ResizeEventArgs& e) override;
    void OnAddedToWindow() override;
    void OnRemovingFromWindow() override;
    void OnKeyDown(KeyEventArgs& e) override;

private:
    void BuildChildren();
    void BuildToolPanel();
    void ResizeToolPanel();
    void BuildShapeTools(LinearLayout& layout);
    void BuildSnapTools(LinearLayout& layout);
    void BuildViewTools(LinearLayout& layout);
    void TickFollowMode();
    void LogViewportPlacement() const;
    void DropVanishedTrack();
    bool AltHeld() const;
    bool VertexInSelectionRect(int32_t absoluteTick, float value) const;
    void SelectVerticesInSelectionRect();
    // False when a pattern could not be made: the open step is then restored and dropped.
    bool RecreateSelectedVertices(const std::vector<AutomationVertex>& vertices, int32_t tickDelta,
                                  float valueDelta, bool fire);
    AutomationPattern* InstancePattern(int32_t instanceIndex) const;
    AutomationPattern* GetSelectedVerticesSinglePattern(const std::vector<AutomationVertex>& vertices,
                                                        int32_t tickDelta) const;
    void Redraw();
    void Unsubscribe();

    Panel* corner = nullptr;
    Timeline* timeline = nullptr;
    Scale* scale = nullptr;
    Viewport* viewport = nullptr;
    ToolPanel* tools = nullptr;
    AutomationTrack* track = nullptr;
    int32_t trackId = -1;
    TextureAtlasRef bmpPlayHead;
    int32_t selectionRectTickMin = -1;
    int32_t selectionRectTickMax = -1;
    float selectionRectParamValMin;
    float selectionRectParamValMax;
    VertexSelection selectedVertices;
    bool snapTickEnabled = true;
    bool snapValueEnabled = true;
    bool followMode = false;
    int32_t snapPreset = 4;
    int32_t topDownMargins = 0;
    float zoomX = 1.0f;
    float zoomY = 1.0f;
    double ticksPerPixel = 1.0;
    int32_t toolPanelMargin = 0;
    int32_t scaleSizeX = 0;
    int32_t timelineSizeY = 0;
    std::set<const Pattern*> patternHash;
    EditingContextLabel editContext;
    bool hoverPlayHead = false;
    VertexKey hoverVertex = NoVertex;
    std::vector<std::pair<int, int>> subscriptions;
    OstraStudio* subscribedApp = nullptr;
    std::unique_ptr<ValueInputDialog> valueDialog;
    UndoRedoManager* standaloneUndo = nullptr;
};

} // namespace ostra
