/*
 * Maps between pixels and ticks or values, finds vertices under the pointer and turns presses,
 * taps, wheel and pinch into edits. A press is first tested against the vertices; the result
 * selects a capture operation, whose start records an anchor that its callbacks can work from.
 * Selection, hover, scroll and zoom belong to the editor, which calls back into the mapping here
 * to snap values and lay itself out. Painting, hit testing and zooming depend on that mapping, so
 * its two directions must stay consistent.
 */
#include "editors/instrument/automation/AutomationViewport.h"

#include <algorithm>

#include "app/OstraStudio.h"
#include "controls/menu/ContextMenuOption.h"
#include "controls/window/ControlWindow.h"
#include "editors/frame/EditorUtils.h"
#include "editors/frame/TickColumns.h"
#include "model/parameters/ParameterInfo.h"
#include "model/song/AutomationPattern.h"
#include "model/song/AutomationTrack.h"
#include "model/song/Song.h"
#include "platform/settings/Settings.h"
#include "render/Cursors.h"
#include "render/DpiScaling.h"
#include "render/GraphicsBase.h"

namespace ostra {

const LocalizedTexts AutomationEditor::Viewport::Texts{
    "AutomationEditor.Viewport",
    {{"CreateVertexTooltip", &CreateVertexTooltip},
     {"MoveVertexTooltip", &MoveVertexTooltip},
     {"DeleteVertexTooltp", &DeleteVertexTooltp},
     {"ZoomTooltip", &ZoomTooltip},
     {"PanTooltip", &PanTooltip},
     {"MoreOptionsTooltip", &MoreOptionsTooltip},
     {"EnterValueContext", &EnterValueContext},
     {"DeleteVertexContext", &DeleteVertexContext},
     {"DeleteSelectedVerticesContext", &DeleteSelectedVerticesContext},
     {"ClearSelectionContext", &ClearSelectionContext}}};

namespace {

// Adapts a member function to the callback type and drops the float argument. The stored pointer
// stays valid because the operations are members of the viewport they call.
CaptureOperation::Callback Bind(AutomationEditor::Viewport* v,
                                void (AutomationEditor::Viewport::*f)(PointerEventArgs&, CaptureOperationState))
{
    return [v, f](PointerEventArgs& e, CaptureOperationState s, float) { (v->*f)(e, s); };
}

} // namespace

// The flags set how each drag behaves. Creating has no threshold, while selecting and moving have
// one on mobile only. Moving also updates on key presses, so a modifier can take effect without
// pointer motion. A pinch ends an operation that is already running.
AutomationEditor::Viewport::Viewport(const ControlContext& ctx, AutomationEditor& owner)
    : ClippedControl(ctx),
      editor(owner),
      createVertex(*this, Bind(this, &Viewport::CreateVertex),
                   CaptureUpdateOnPointerMove | CaptureEndOnPointerUp | CaptureScrollNearEdgesX |
                       CaptureScrollNearEdgesY,
                   {}, "CreateVertex"),
      selectRectangle(*this, Bind(this, &Viewport::SelectRectangle),
                      CaptureThresholdMobileOnly | CaptureSupportsAbortStateMobileOnly | CaptureUpdateOnPointerMove |
                          CaptureEndOnPointerUp | CaptureScrollNearEdgesX | CaptureScrollNearEdgesY,
                      {}, "SelectRectangle"),
      moveVertices(*this, Bind(this, &Viewport::MoveVertices),
                   CaptureThresholdMobileOnly | CaptureCursorMove | CaptureSupportsAbortStateMobileOnly |
                       CaptureUpdateOnPointerMove | CaptureUpdateOnKeyPress | CaptureEndOnPointerUp |
                       CaptureScrollNearEdgesX | CaptureScrollNearEdgesY,
                   {}, "MoveVertices"),
      mobileZoom(*this, Bind(this, &Viewport::MobileZoom),
                 CaptureEndExistingOperation | CaptureUpdateOnTouchScale | CaptureEndOnTouchScaleEnd, {},
                 "MobileZoom")
{
    SetClipRegionEnabled(true);
    // The mapping applies the editor's scroll itself.
    SetApplyContainerScrollX(false);
    SetApplyContainerScrollY(false);
    SetSupportsDoubleClick(true);
    imgVertex = Graphics().GetTextureAtlasRef("Vertex");
    // The pick radius grows with the window's scale, so vertices stay equally easy to hit on dense
    // displays.
    vertexPickRadius = Dpi().ScaleForWindow(12);
}

int32_t AutomationEditor::Viewport::PixelXToTick(int32_t x, bool addScroll, bool clamp, SnapMode mode) const
{
    int32_t tick =
        ColumnToTick(double(x) + (addScroll ? double(editor.ScrollX()) : 0.0), editor.TicksPerPixel());
    if (mode != SnapMode::Off)
        tick = editor.SnapTick(tick, mode);
    // Clamping comes after snapping, because snapping up near the end could otherwise give a tick
    // outside the song.
    if (clamp)
        if (const ostra::Song* song = editor.Song())
            tick = ClampToSongTicks(tick, *song);
    return tick;
}

// The inverse of PixelXToTick, without snapping or clamping. It keeps the fraction, so callers
// that need whole pixels cut it themselves.
float AutomationEditor::Viewport::TickToPixelX(int32_t tick, bool subtractScroll) const
{
    const float column = TickToColumn(tick, editor.TicksPerPixel());
    return subtractScroll ? column - float(editor.ScrollX()) : column;
}

// The row is always taken as a position on screen, with the scroll included. Without a parameter
// the result is 0, which callers cannot tell from a real value of 0.
float AutomationEditor::Viewport::PixelYToParameterValue(int32_t y, bool clamp, bool snap) const
{
    const ParameterInfo* param = editor.Parameter();
    if (!param)
        return 0.0f;
    const float value = EditorUtils::PixelYToParameterValue(*param, editor.ParameterOwner(), float(y), Height(),
                                                            editor.ScrollY(), editor.ZoomY(), editor.TopDownMargins(),
                                                            clamp);
    return snap ? editor.SnapParameterValue(value, SnapMode::Auto) : value;
}

// Captures the row mapping for the current height, scroll and zoom, so a loop over many vertices
// builds it once. Take a new one after one of these changes.
ParameterValueRows AutomationEditor::Viewport::Axis() const
{
    const ParameterInfo* param = editor.Parameter();
    if (!param)
        return ParameterValueRows();
    return ParameterValueRows::For(*param, editor.ParameterOwner(), Height(), editor.ScrollY(), editor.ZoomY(),
                                   editor.TopDownMargins());
}

float AutomationEditor::Viewport::ParameterValueToPixelY(float value) const
{
    return editor.Parameter() ? Axis().Row(value) : 0.0f;
}

void AutomationEditor::Viewport::GetVisibleArea(int32_t& firstBar, int32_t& lastBar) const
{
    firstBar = lastBar = 0;
    const ostra::Song* song = editor.Song();
    if (!song || song->LengthInBars() <= 0)
        return;
    const int32_t bars = song->LengthInBars();
    const int32_t first = std::max(0, PixelXToTick(0, true, false, SnapMode::Off));
    // One tick past the right edge, limited to the song's length.
    const int32_t last =
        std::min(song->LengthInTicks(), std::max(0, PixelXToTick(Width(), true, false, SnapMode::Off)) + 1);
    // The song's end tick lies past its last bar, so lookups stop one tick earlier: a song of 1920
    // ticks is asked for 1919 at most. Both results are inclusive bar indices.
    firstBar = std::clamp(song->GetBarAtTick(std::min(first, std::max(song->LengthInTicks() - 1, 0))), 0, bars - 1);
    lastBar = std::clamp(song->GetBarAtTick(std::min(last, std::max(song->LengthInTicks() - 1, 0))), 0, bars - 1);
}

// Finds the nearest vertex within the pick radius and leaves NoVertex in key on a miss. The bar
// under the pointer and its two neighbours are searched, so a vertex just across a bar line can
// still be hit.
bool AutomationEditor::Viewport::FindVertexAtPosition(Point p, VertexKey& key) const
{
    key = NoVertex;
    const AutomationTrack* track = editor.Track();
    const ostra::Song* song = editor.Song();
    if (!track || !song || song->LengthInBars() <= 0)
        return false;
    const int32_t t = PixelXToTick(p.x, true, false, SnapMode::Off);
    // Left of the song the bar is -1, which leaves only bar 0 to search. Past the end the last bar
    // is used.
    const int32_t bar = t < 0 ? -1 : song->GetBarAtTick(std::min(t, std::max(song->LengthInTicks() - 1, 0)));
    // Starting at the radius makes it the limit for the first hit as well.
    float best = float(vertexPickRadius);
    int32_t previous = -1;
    const ParameterValueRows axis = Axis();
    for (int32_t b = bar - 1; b <= bar + 1; b++) {
        if (b < 0 || b >= song->LengthInBars())
            continue;
        const int32_t index = track->FindPatternInstanceIndexAtBar(b);
        // A long instance covers several of these bars: it is searched once.
        if (index < 0 || index == previous)
            continue;
        previous = index;
        const auto* pattern = static_cast<const AutomationPattern*>(track->PatternInstances()[size_t(index)].Pattern);
        const int32_t start = track->GetPatternInstanceStartTick(index);
        const int32_t length = track->GetPatternInstanceLengthInTick(index);
        const auto& vertices = pattern->Vertices();
        // The loop relies on ascending ticks and stops at the instance's end, so vertices beyond
        // it cannot be hit.
        for (int32_t j = 0; j < int32_t(vertices.size()) && vertices[size_t(j)].Tick < length; j++) {
            const Point at(int32_t(TickToPixelX(start + vertices[size_t(j)].Tick, true)),
                           int32_t(axis.Row(vertices[size_t(j)].Value)));
            // Strictly closer wins, so the first found keeps a tie and the radius itself misses.
            if (const float distance = Point::Distance(p, at); distance < best) {
                best = distance;
                key = MakeVertexKey(index, j);
            }
        }
    }
    return key != NoVertex;
}

void AutomationEditor::Viewport::OnPointerDown(PointerEventArgs& e)
{
    if (e.Handled() || !editor.Track())
        return;
    VertexKey key = NoVertex;
    const bool hit = FindVertexAtPosition(e.Position(), key);
    if (e.Left()) {
        if (hit) {
            // The selection is settled before the capture starts, so the move begins with a
            // selection that contains the pressed vertex.
            editor.SelectSingleVertexIfNotInSelection(key);
            StartCaptureOperation(e, &moveVertices);
        } else {
            StartCaptureOperation(e, &createVertex);
        }
    } else if (e.Right() && !hit) {
        // Over empty space a right press may become either a drag or a click, so it is delayed:
        // OnPointerDownDelayed starts the selection rectangle, and a plain release opens the menu.
        // On a vertex there is no drag to wait for.
        e.DelayRightClick();
    }
}

void AutomationEditor::Viewport::OnPointerDownDelayed(PointerEventArgs& e)
{
    if (e.Right() && !e.Handled() && editor.Track())
        StartCaptureOperation(e, &selectRectangle);
}

void AutomationEditor::Viewport::OnPointerUp(PointerEventArgs& e)
{
    UpdateHover(e.Position());
    // A release that belongs to this viewport's own capture opens no menu, so finishing a
    // selection rectangle does not bring one up.
    if (!e.Right() || e.Handled() || (HasCaptureOperation() && &captureOperation->Owner() == this))
        return;
    VertexKey key = NoVertex;
    // A vertex outside the selection becomes the only selected one before the menu opens, so the
    // commands apply to what was clicked. Over empty space the key stays NoVertex.
    if (FindVertexAtPosition(e.Position(), key))
        editor.SelectSingleVertexIfNotInSelection(key);
    HandleContextMenu(key);
}

void AutomationEditor::Viewport::DeleteVertexAt(Point p)
{
    VertexKey key = NoVertex;
    if (FindVertexAtPosition(p, key))
        editor.DeleteSingleVertex(key);
}

void AutomationEditor::Viewport::OnMouseDoubleClick(PointerEventArgs& e)
{
    if (e.Left() && !e.Handled())
        DeleteVertexAt(e.Position());
}

void AutomationEditor::Viewport::OnTouchDoubleClick(PointerEventArgs& e)
{
    if (!e.Handled())
        DeleteVertexAt(e.Position());
}

// A tap does one thing at a time: on a vertex it selects that vertex alone, on empty space it
// clears an existing selection, and only with nothing selected does it place a vertex.
void AutomationEditor::Viewport::OnTouchClick(PointerEventArgs& e)
{
    if (e.Handled() || !editor.Track())
        return;
    VertexKey key = NoVertex;
    if (FindVertexAtPosition(e.Position(), key)) {
        VertexSelection alone;
        alone.Add(key);
        editor.SetSelection(alone);
    } else if (!editor.SelectedVertices().Empty()) {
        editor.ClearSelection();
    } else {
        // No capture runs for a tap, so the start hook is called by hand to record the tick, value
        // and vertex under the finger.
        OnCaptureOperationStarting(e.Position(), &createVertex);
        PlaceVertex(e, false, true);
    }
}

void AutomationEditor::Viewport::OnTouchScaleBegin(PointerEventArgs& e)
{
    // Stored before the capture starts, so the first zoom update already has a centre to compare
    // with.
    previousZoomCenter = e.Position();
    StartCaptureOperation(e, &mobileZoom);
    e.MarkHandled();
}

void AutomationEditor::Viewport::OnPointerMove(PointerEventArgs& e)
{
    // While a vertex is being created, pointer moves leave the hover state alone.
    if (!IsCaptureOperationActive(&createVertex))
        UpdateHover(e.Position());
    SetToolTip(BuildTooltip(e.Position()));
}

void AutomationEditor::Viewport::OnPointerLeave() { editor.ClearHoverLocation(); }

void AutomationEditor::Viewport::UpdateHover(Point p)
{
    VertexKey key = NoVertex;
    FindVertexAtPosition(p, key);
    editor.SetHoverLocation(key);
}

void AutomationEditor::Viewport::HandleWheel(PointerEventArgs& e)
{
    if (e.Handled())
        return;
    const float factor = Settings::MouseWheelSpeedFactorLog2();
    // The wheel zooms time around the pointer's column; vertical zoom is on the scale beside the
    // viewport.
    editor.ZoomXAtLocation(e.X(), e.ScrollY() >= 0 ? factor : 1.0f / factor);
    e.MarkHandled();
}

std::string AutomationEditor::Viewport::BuildTooltip(Point p) const
{
    VertexKey key = NoVertex;
    const bool onVertex = FindVertexAtPosition(p, key);
    std::string t = onVertex ? "<MouseLeft><Drag> " + MoveVertexTooltip.Value() + " - <MouseLeft><MouseLeft> " +
                                   DeleteVertexTooltp.Value()
                             : "<MouseLeft><Drag> " + CreateVertexTooltip.Value();
    t += "\n<MouseWheel> " + ZoomTooltip.Value() + " - <MouseWheel><Drag> " + PanTooltip.Value();
    // The same condition decides whether HandleContextMenu has entries, so the hint for more
    // options appears only when the menu would.
    if (onVertex || !editor.SelectedVertices().Empty())
        t += " - <MouseRight> " + MoreOptionsTooltip.Value();
    return t;
}

void AutomationEditor::Viewport::GetCursor(Point windowPos, CursorHandle& cursor)
{
    VertexKey key = NoVertex;
    // The position arrives in window coordinates and has to be converted before the hit test.
    if (FindVertexAtPosition(WindowToControl(windowPos), key)) {
        cursor = Cursors::Move;
        return;
    }
    ClippedControl::GetCursor(windowPos, cursor);
}

// Builds the menu from the vertex clicked and the selection. One selected vertex gives delete,
// enter value, clear; several give enter value, delete selection, clear; empty space offers only
// clear, and only if something is selected.
void AutomationEditor::Viewport::HandleContextMenu(VertexKey key)
{
    // The menu is shown asynchronously, so its callbacks can run after this method has returned.
    // They refer to the editor itself and hold the key by value, not to local variables.
    AutomationEditor& owner = editor;
    std::vector<ContextMenuOption> options;
    if (key != NoVertex) {
        options.emplace_back("Type", EnterValueContext.Value(), [&owner] { owner.EnterValue(); }, SeparatorAfter);
        if (owner.SelectedVertices().Size() > 1)
            options.emplace_back("MenuDeleteSelection", DeleteSelectedVerticesContext.Value(),
                                 [&owner] { owner.DeleteSelectedVertices(true, true); });
        else
            options.insert(options.begin(), ContextMenuOption("MenuDelete", DeleteVertexContext.Value(),
                                                              [&owner, key] { owner.DeleteSingleVertex(key); }));
    }
    if (!owner.SelectedVertices().Empty())
        options.emplace_back("MenuClearSelection", ClearSelectionContext.Value(), [&owner] { owner.ClearSelection(); });
    if (options.empty() || !App())
        return;
    App()->ShowContextMenuAsync(std::move(options), ContextMenuAllowCaptureOperations, Color());
}

void AutomationEditor::Viewport::OnCaptureOperationStarting(Point p, CaptureOperation*)
{
    // The anchor is kept unsnapped and unclamped, so the exact start position remains available to
    // the operation. The vertex is NoVertex when the press missed, and the set of captured
    // vertices is emptied so that nothing from an earlier drag remains.
    captureTick = PixelXToTick(p.x, true, false, SnapMode::Off);
    captureParamValue = PixelYToParameterValue(p.y, false, false);
    FindVertexAtPosition(p, captureVertex);
    captureSelectedVertices.Clear();
}

} // namespace ostra
