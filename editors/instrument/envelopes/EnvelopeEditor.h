#pragma once
// The base of the ADSR, curve and sequence envelope editors. The full form
// has a value scale on the left, a time ruler on top and the viewport; the
// compact form (in parameter panels) has only the viewport and, at its
// right, a column for parameter controls. The base owns the layout, the
// zoom and the mapping between envelope and viewport pixels.
//
// The shell reaches each kind of editor through its pane interface
// (app/panes), which shares EnvelopeEditorPane with this base as a virtual
// base; so a concrete editor names EnvelopeEditorPane(ctx, compact) first in
// its constructor's initialiser list.
#include <functional>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "app/panes/EnvelopeEditorPane.h"
#include "controls/AnchorStyles.h"
#include "controls/ClippedControl.h"
#include "editors/frame/EditingContextLabel.h"
#include "editors/frame/EditorUtils.h"
#include "engine/readback/ReadbackQueries.h"
#include "render/TextureAtlasRef.h"
#include "render/types/Color.h"
#include "render/types/Point.h"
#include "render/types/PointF.h"

namespace ostra {

class CommandList;
class DynamicsEditor;
class Envelope;
class Font;
class GraphicsBase;
class LinearLayout;
class LocalizedString;
class OstraStudio;
class ParameterButton;
class ParameterControlBase;
class ToolPanel;
class UndoRedoManager;

class EnvelopeEditor : public virtual EnvelopeEditorPane {
public:
    class Viewport;

    // A ruler the viewport draws; it stays put while the editor scrolls.
    class Ruler : public ClippedControl {
    public:
        explicit Ruler(const ControlContext& ctx);
    };
    class Scale : public Ruler {
    public:
        using Ruler::Ruler;
    };
    class Timeline : public Ruler {
    public:
        using Ruler::Ruler;
    };

    EnvelopeEditor(const ControlContext& ctx, bool compact);
    ~EnvelopeEditor() override;

    bool Compact() const { return compact; }
    float ZoomX() const { return zoomX; }
    float ZoomY() const { return zoomY; }
    int TopDownMargins() const { return topDownMargins; }
    int VirtualSizeYWithoutTopDownMargins() const;
    int ToolsSizeX() const { return toolsSizeX; }
    int ToolsMargin() const { return toolsMargin; }
    int CompactRightPanelSizeX() const { return compactRightPanelSizeX; }
    Envelope* EditedEnvelope() const { return envelope; }
    Viewport& GetViewport() const { return *viewport; }
    Scale* GetScale() const { return scale; }
    Timeline* GetTimeline() const { return timeline; }
    ToolPanel* Tools() const { return tools; }
    int Margin() const { return margin; }
    int ScaleSizeX() const { return scale ? scale->Width() : 0; }
    int TimelineSizeY() const { return timelineSizeY; }
    // Closes the pane when the edited envelope, or its owner, is gone.
    void CloseIfEnvelopeGone(const void* deleted);
    // Fits the tool panel's height to its content within the viewport.
    void ResizeToolPanel() override;
    // Shows no editor in the pane and gives the keys back to the window.
    void ClosePane();

    virtual void StartEditEnvelope(Envelope* edited);
    // The caption names the chain of objects that owns the envelope, when
    // the editor is in a window and the envelope still exists.
    void UpdateEditContext();
    const EditingContextLabel& EditingContext() const { return editingContext; }
    // The caption before the chain of names, set by each kind of editor.
    void SetEditingContextCaption(std::string caption) { editingContext.Label = std::move(caption); }
    // Whether the envelope is still the project's object of its id.
    static bool IsValidEnvelope(const Envelope* candidate);
    bool IsEditingValidEnvelope() const;
    // The colour of the envelope's controller.
    Color EnvelopeColor() const;
    virtual void RebuildToolPanelControls() {}
    // The view state: the envelope reference, then an optional section
    // with zoom and scroll.
    void Serialize(ProjectBuffer& buffer, bool serializeFullAppState) override;
    void ReapplyZoomAndScroll();

    // The marker whose column is within half a ruler height of viewport
    // column x: 0 loop, 1 release, -1 none. A tie goes to the release.
    int GetLoopOrReleaseAtPosition(int x) const;

    void SetZoomX(float zoom) override;
    void SetZoomY(float zoom) override;
    void BestFitZoom() override;
    void ZoomXAtLocation(int x, float factor);
    void ZoomYAtLocation(int y, float factor);

    // Envelope x (the subclass's unit) and parameter values to viewport
    // pixels and back, through the zoom and the scroll.
    int EnvelopeToPixelX(float x) const;
    int EnvelopeToPixelY(float value) const;
    Point EnvelopeToPixel(PointF p) const { return Point(EnvelopeToPixelX(p.x), EnvelopeToPixelY(p.y)); }
    float PixelXToEnvelope(int px) const;
    float PixelYToEnvelope(int py, bool clamp) const;
    PointF PixelToEnvelope(Point p, bool clamp) const
    {
        return PointF(PixelXToEnvelope(p.x), PixelYToEnvelope(p.y, clamp));
    }

    // A viewport drag as one undo step on the envelope: the transaction
    // begins when the drag starts, every step holds the player write lock,
    // and with `restore` each update starts again from the model before the
    // drag. The lock is released stamping the envelope for the players.
    void ConditionalBeginEnvelopeTransaction(CaptureOperationState state, bool restore);
    void ConditionalEndEnvelopeTransaction(CaptureOperationState state);
    // An edit outside a drag (a paste) as one undo step on `edited`, holding
    // the player write lock and stamping the envelope; false, with nothing
    // run, when there is no history or no project.
    bool EditEnvelopeAsOneStep(Envelope& edited, const std::function<void()>& edit);

    // A wheel turn over the viewport or the time ruler zooms the time axis
    // at the pointer, over the value scale the value axis; x and y are
    // viewport pixels.
    enum class WheelAxis { Time, Value };
    void HandleMouseWheel(PointerEventArgs& e, WheelAxis axis, Point viewportPosition);

    // Binds a tool or compact-column control to the undo history: each
    // change is one step, on the application (tool options that change no
    // model object) or on the envelope; with `lockOnValueChange` every write
    // holds the player write lock and is stamped on the envelope.
    void BindTransactionEventHandlers(ParameterControlBase& control, bool applicationScope, bool lockOnValueChange);
    // The compact form's button that asks for the full editor.
    ParameterButton* CreateEditButton(AnchorStyles anchor);
    // One graph per dynamics curve of the envelope, added to `container`.
    std::vector<DynamicsEditor*> CreateDynamicsCurveEditors(LinearLayout& container);
    // The compact form's controls take the colour of the envelope's owner.
    void UpdateCompactAccentColors();

protected:
    // The application's undo manager.
    virtual UndoRedoManager* Undo() const;
    virtual std::unique_ptr<Viewport> CreateViewport() = 0;
    // Subclass constructors place their own controls between these, in a
    // 1000 × 1000 frame that the anchors stretch to the real size later.
    void BeginEnvEditorLayout();
    void EndEnvEditorLayout();
    // Run by each kind's constructor, once its own members exist: the
    // caption, then the layout around the kind's compact column or tool
    // panel sections.
    void BuildEnvEditor(std::string caption);
    virtual void BuildCompactControls() {}
    virtual void BuildToolSections() {}

    // A control's caption: the short one in the compact column.
    const std::string& ControlLabel(const LocalizedString& full, const LocalizedString& compactLabel) const;

    // The compact column right of the viewport: rows of one control across
    // the column or two side by side, from the top.
    enum class CompactSlot { Across, Left, Right };
    void PlaceCompactControl(Control* control, int row, CompactSlot slot);

    // The tool panel's sections, added between these; the kinds share the
    // look of the shape, time, snap and dynamics sections.
    using ToolSectionBuild = std::function<void(LinearLayout& section)>;
    void BeginToolSections();
    void AddToolSection(int key, ToolSectionBuild build, std::string image, const LocalizedString& title);
    // The image gains "Off" while the section's tool is off.
    void AddToggledToolSection(int key, ToolSectionBuild build, std::string image, std::function<bool()> on,
                               const LocalizedString& title);
    void AddShapeToolSection(int key, ToolSectionBuild build);
    void AddTimeToolSection(int key, ToolSectionBuild build);
    void AddSnapToolSection(int key, ToolSectionBuild build, std::function<bool()> snapping);
    // Without a build of its own, the section holds only the dynamics graphs.
    void AddDynamicsToolSection(int key, ToolSectionBuild build = nullptr);
    // Fits the panel to its sections at the top right, then collapses the
    // given sections in order.
    void EndToolSections(std::initializer_list<int> collapsed);
    // Adds a control as a full-width row of a tool section.
    static ParameterControlBase& AddToolRow(LinearLayout& section, ParameterControlBase* control);

    void OnResize(ResizeEventArgs& e) override;
    void OnAddedToWindow() override;
    void OnRemovingFromWindow() override;

private:
    float GridMinValue() const;
    float GridMaxValue() const;
    float ValueMinValue() const;
    float ValueMaxValue() const;

    int margin;
    int timelineSizeY;
    int toolsSizeX;
    int toolsMargin;
    int topDownMargins;
    int compactRightPanelSizeX;
    bool compact;
    float zoomX = 1.0f;
    float zoomY = 1.0f;
    Envelope* envelope = nullptr;
    // Kept apart from the envelope so that a deletion can be recognised
    // without touching an object that may be gone.
    int32_t envelopeId = -1;
    const void* envelopeOwner = nullptr;
    EditingContextLabel editingContext;
    OstraStudio* subscribedApp = nullptr;
    int deletedToken = -1;
    int renamedToken = -1;
    int controlChangedToken = -1;
    // Owned by the container as its children.
    Scale* scale = nullptr;
    Timeline* timeline = nullptr;
    Viewport* viewport = nullptr;
    ToolPanel* tools = nullptr;
};

// The editing area; the subclasses say how wide the envelope is and which
// zoom ranges and best fits apply.
class EnvelopeEditor::Viewport : public ClippedControl {
public:
    Viewport(const ControlContext& ctx, EnvelopeEditor& editor);

    EnvelopeEditor& Editor() const { return editor; }
    Envelope* EditedEnvelope() const { return envelope; }
    // Viewport widths per envelope x unit at zoom 1.
    float BaseScaleX() const { return baseScaleX; }

    // The envelope's width in viewport widths at zoom 1.
    virtual float GetBaseEnvelopeSizeX() const = 0;
    virtual float ClampZoomX(float zoom) const = 0;
    virtual float ClampZoomY(float zoom) const = 0;
    virtual float GetBestFitZoomX() const = 0;
    virtual float GetBestFitZoomY() const = 0;
    virtual void NotifyGridChanged() = 0;
    // The time grid: the viewport passes its height, offset 0, labels only
    // when there is no time ruler; the ruler passes its height, the scale's
    // width and both flags set.
    virtual void RenderVerticalGrid(CommandList& c, int height, int offsetX, bool labels, bool inRuler) const = 0;
    virtual void RenderSelectionRect(CommandList& c, int height, int offsetX) const;
    // The time ruler's tooltip: the marker drag over a marker, else none.
    virtual void UpdateTimelineTooltip();
    // The fill, the loop band and the loop and release lines.
    virtual void RenderBackground(GraphicsBase& g);
    // The caption; gives the position below it and the alpha used.
    virtual Point RenderEditingContextLabel(GraphicsBase& g, int& alpha);
    virtual void StartEditEnvelope(Envelope* edited) { envelope = edited; }

    // The loop or release marker under the pointer on the time ruler, and
    // the one being dragged: 0 loop, 1 release, -1 none.
    int HoverLoopRelease() const { return hoverLoopRelease; }
    void SetHoverLoopRelease(int marker);
    int CaptureLoopRelease() const { return captureLoopRelease; }
    void SetCaptureLoopRelease(int marker) { captureLoopRelease = marker; }
    int TimelineLabelMargin() const { return timelineLabelMargin; }
    const Font* ViewportFont() const { return font; }

    // The value grid (full form only) with the envelope's parameter.
    void RenderHorizontalGrid(CommandList& c, int width, bool labels, bool centred) const;
    void RenderLoopReleaseLines(CommandList& c, int offsetX) const;
    void RenderLoopReleaseGizmos(CommandList& c, int offsetX) const;
    // Where the sounding notes are in the envelope, newest first.
    using PlayingValues = std::span<EnvelopeTimeValue, EditorUtils::MaxReadbackEnvelopeValues>;
    int GetPlayingEnvelopeValues(PlayingValues out) const;

protected:
    void OnMouseWheel(PointerEventArgs& e) override;
    void SetBaseScaleX(float value) { baseScaleX = value; }
    // Envelope x of the envelope's end: a loop with no release is shaded
    // up to it.
    float EnvelopeEndX() const { return GetBaseEnvelopeSizeX() / baseScaleX; }

private:
    void HookRulers();
    void RenderTimeline(GraphicsBase& g);
    void RenderScale(GraphicsBase& g);

    EnvelopeEditor& editor;
    Envelope* envelope = nullptr;
    float baseScaleX = 1.0f;
    int hoverLoopRelease = -1;
    int captureLoopRelease = -1;
    int timelineLabelMargin;
    const Font* font;
    TextureAtlasRef bmpLoopPoint;
    TextureAtlasRef bmpReleasePoint;
};

} // namespace ostra
