/*
 * Handles input in the lane that edits one per-note parameter, either by painting values or, with
 * curve editing on and a single note with a curve selected, by moving the points of that curve. A
 * press chooses one of the capture operations bound in the constructor, which then receives the
 * drag. Horizontal positions come from the grid's viewport and vertical ones from the lane's own
 * zoom and scroll, so the conversions here join the two. The curve mode is worked out anew for
 * each event from the editor's selection and parameter.
 */
#include "editors/pianoroll/PianoRollParamEditor.h"

#include <cmath>

#include "app/OstraStudio.h"
#include "controls/dialogs/ValueInputDialog.h"
#include "render/GraphicsBase.h"
#include "controls/menu/ContextMenuOption.h"
#include "controls/window/ControlWindow.h"
#include "controls/window/ToolkitApplication.h"
#include "editors/frame/EditorUtils.h"
#include "editors/frame/SnapMode.h"
#include "editors/pianoroll/PianoRollCaptureGizmo.h"
#include "editors/pianoroll/PianoRollParamEditorScale.h"
#include "editors/pianoroll/PianoRollViewport.h"
#include "model/parameters/ParameterInfo.h"
#include "model/song/Note.h"
#include "model/song/NoteParameterCurve.h"
#include "model/song/PianoRollTrack.h"
#include "platform/Utils.h"
#include "platform/settings/Settings.h"
#include "render/Cursors.h"
#include "render/DpiScaling.h"

namespace ostra {

const LocalizedTexts PianoRoll::ParamEditor::Texts{"PianoRoll.ParamEditor",
                                                   {{"CurveEditModeLabel", &CurveEditModeLabel},
                                                    {"MoveVertexTooltip", &MoveVertexTooltip},
                                                    {"DeleteVertexTooltip", &DeleteVertexTooltip},
                                                    {"CreateVertexTooltip", &CreateVertexTooltip},
                                                    {"PaintValuesTooltip", &PaintValuesTooltip},
                                                    {"ZoomTooltip", &ZoomTooltip},
                                                    {"PanTooltip", &PanTooltip},
                                                    {"EnterValueContext", &EnterValueContext}}};

namespace {

// The capture's float argument is dropped, as the lane's handlers work from the event and state
// alone. The callback keeps a bare pointer, so it must not outlive the lane.
CaptureOperation::Callback Bind(PianoRoll::ParamEditor* lane,
                                void (PianoRoll::ParamEditor::*f)(PointerEventArgs&, CaptureOperationState))
{
    return [lane, f](PointerEventArgs& e, CaptureOperationState s, float) { (lane->*f)(e, s); };
}

} // namespace

PianoRoll::ParamEditor::ParamEditor(const ControlContext& ctx, PianoRoll& editor, ParamEditorScale& valueScale)
    : ScrollContainer(ctx),
      pianoRoll(editor),
      scale(valueScale),
      paintValues(*this, Bind(this, &ParamEditor::PaintValues),
                  CaptureRealTimeUpdate | CaptureUpdateOnPointerMove | CaptureEndOnPointerUp | CaptureScrollNearEdgesX,
                  {}, "PaintValues"),
      createVertex(*this, Bind(this, &ParamEditor::CreateVertex),
                   CaptureUpdateOnPointerMove | CaptureEndOnPointerUp | CaptureScrollNearEdgesX | CaptureScrollNearEdgesY,
                   {}, "CreateVertex"),
      moveVertex(*this, Bind(this, &ParamEditor::MoveVertex),
                 CaptureCursorMove | CaptureUpdateOnPointerMove | CaptureEndOnPointerUp | CaptureScrollNearEdgesX |
                     CaptureScrollNearEdgesY,
                 {}, "MoveVertex"),
      moveSelectionValues(*this, Bind(this, &ParamEditor::MoveSelectionValues),
                          CaptureCursorSizeWE | CaptureGizmoFlag | CaptureUpdateOnPointerMove | CaptureEndOnPointerUp |
                              CaptureScrollNearEdgesX,
                          "GizmoResizeNS", "MoveSelectionValues"),
      setSelectionValues(*this, Bind(this, &ParamEditor::SetSelectionValues),
                         CaptureCursorSizeWE | CaptureGizmoFlag | CaptureUpdateOnPointerMove | CaptureEndOnPointerUp |
                             CaptureScrollNearEdgesX,
                         "GizmoEqual", "SetSelectionValues")
{
    SetApplyContainerScrollX(false);
    SetApplyContainerScrollY(false);
    SetSupportsDoubleClick(true);
    // The lane scrolls only vertically; the grid's scroll moves it sideways.
    mouseWheelScrollsVertically = false;
    mouseWheelScrollsHorizontally = false;
    // Kept free above and below the value range, so the size and zoom sums below have to leave
    // both margins out.
    topDownMargins = Dpi().ScaleForFont(14);
    vertexPickRadius = Dpi().ScaleForWindow(12);
    bmpVertex = Graphics().GetTextureAtlasRef("NoteParamVertex");
    bmpVertexHover = Graphics().GetTextureAtlasRef("NoteParamVertexHover");
    // The scale is a separate control but shows this lane's zoom and scroll, so its drawing and
    // wheel events are handled here.
    scale.Rendering.Subscribe([this](GraphicsBase& g) { RenderScale(g); });
    scale.MouseWheel.Subscribe([this](Control*, PointerEventArgs& e) { HandleScaleWheel(e); });
}

PianoRoll::ParamEditor::~ParamEditor() = default;

// Gives 0 when no parameter is shown. That can also be a real value, so callers that must tell
// them apart check NoteParam first.
float PianoRoll::ParamEditor::PixelYToParameterValue(float y, bool clamp) const
{
    const ParameterInfo* param = pianoRoll.NoteParam();
    return param ? EditorUtils::PixelYToParameterValue(*param, nullptr, y, Height(), ScrollY(), zoomY,
                                                       topDownMargins, clamp)
                 : 0.0f;
}

float PianoRoll::ParamEditor::ParameterValueToPixelY(float value) const
{
    const ParameterInfo* param = pianoRoll.NoteParam();
    return param ? EditorUtils::ParameterValueToPixelY(*param, nullptr, value, Height(), ScrollY(), zoomY,
                                                       topDownMargins)
                 : 0.0f;
}

Point PianoRoll::ParamEditor::TickAndValueToPixel(int32_t tick, float value) const
{
    return Point(int32_t(pianoRoll.GetViewport().TickToPixelX(tick, true)), int32_t(ParameterValueToPixelY(value)));
}

// The value passes unchanged when snapping is off, no parameter is shown or Alt is held. The
// lane's own pixel mapping is handed over, so the snapping can take the present zoom and scroll
// into account.
float PianoRoll::ParamEditor::SnapParameterValue(float value) const
{
    const ParameterInfo* param = pianoRoll.NoteParam();
    const bool alt = ParentWindow() && HasModifier(GetModifierKeys(), ModifierKeys::Alt);
    if (!param || !pianoRoll.SnapParamValuesEnabled() || alt)
        return value;
    bool snapped = false;
    return EditorUtils::SnapParameterValue(
        Context(), *param, nullptr, VirtualSizeYWithoutTopDownMargins(), value,
        [this](float v) { return ParameterValueToPixelY(v); }, snapped, SnapMode::Auto);
}

void PianoRoll::ParamEditor::UpdateVirtualSize()
{
    const int32_t m = topDownMargins;
    // Zoom stretches the value range but not the margins. With height 200 and margins of 14, zoom
    // 1 gives 172 + 27 = 199, just under the height, and zoom 2 gives 344 + 27 = 371.
    SetVirtualSizeY(int32_t(float(Height() - 2 * m) * zoomY + float(2 * m - 1)));
    // Sends the present scroll through its setter again, now that the virtual size has changed.
    SetScrollY(ScrollY());
}

void PianoRoll::ParamEditor::SetZoomY(float z)
{
    // Clamped twice: first so that the snapping gets a zoom in range, then because the snapped
    // zoom may lie just past a limit.
    zoomY = std::clamp(Utils::SnapZoomToFactor(std::clamp(z, ZoomMinY, ZoomMaxY), Settings::MouseWheelSpeedFactor()),
                       ZoomMinY, ZoomMaxY);
    UpdateVirtualSize();
    MarkDirty();
}

// Keeps the value under y in place while zooming. With margins of 14, y 100, scroll 0 and a span
// growing from 171 to 343, the point 86 below the margin moves to about 172.5, so the scroll
// becomes 87.
void PianoRoll::ParamEditor::ZoomYAtLocation(int32_t y, float factor)
{
    const int32_t m = topDownMargins;
    // Both are read before SetZoomY, which changes the virtual size and sets the scroll.
    const double oldScroll = ScrollY(), oldSpan = double(VirtualSizeY() - 2 * m);
    SetZoomY(zoomY * factor);
    const double newSpan = double(VirtualSizeY() - 2 * m);
    // Without a span there is no proportion to keep, and the division is skipped.
    if (oldSpan > 0.0)
        SetScrollY(int32_t(std::nearbyint((double(y) + oldScroll - m) / oldSpan * newSpan - y + m)));
}

void PianoRoll::ParamEditor::OnResize(ResizeEventArgs& e)
{
    ScrollContainer::OnResize(e);
    UpdateVirtualSize();
}

// Needs all three: curve editing switched on, a curve on the note and exactly one note selected.
bool PianoRoll::ParamEditor::InCurveMode() const { return pianoRoll.CanEditPerNoteParameterCurve(true, true, true); }

// Takes the first selected note, which is the only one in curve mode. Both outputs are reset
// first, so they are defined even when null is returned.
Note* PianoRoll::ParamEditor::EditedNote(PatternNoteIndex& location, int32_t& instanceStart) const
{
    instanceStart = 0;
    location = PatternNoteIndex::Invalid;
    PianoRollTrack* track = pianoRoll.Track();
    if (!track || pianoRoll.SelectedNotes().Empty())
        return nullptr;
    location = pianoRoll.SelectedNotes().Entries().front().first;
    return track->GetNoteAt(location, instanceStart);
}

// Returns a vertex index, StartHandle for the note's own value, or NoVertex. The first hit wins,
// not the nearest: the start handle is tried first, then the vertices in order.
int32_t PianoRoll::ParamEditor::FindCurveVertexAtPosition(Point p, bool& isLast) const
{
    isLast = false;
    const ParameterInfo* param = pianoRoll.NoteParam();
    PatternNoteIndex location;
    int32_t s = 0;
    Note* note = InCurveMode() ? EditedNote(location, s) : nullptr;
    if (!note || !param)
        return NoVertex;
    // A vertex offset counts from the note and the note's tick from its instance. An instance at
    // 1920, a note at 240 and an offset of 96 give tick 2256.
    const int32_t noteStart = s + note->Tick();
    auto near = [&](int32_t tick, float value) {
        return Point::Distance(TickAndValueToPixel(tick, value), p) < float(vertexPickRadius);
    };
    if (near(noteStart, note->GetParameterValue(param->Id(), pianoRoll.Channel()))) {
        // The start handle is no vertex that could be deleted, so it is reported like the last
        // one, and UpdateTooltip then offers no deletion.
        isLast = true;
        return StartHandle;
    }
    if (const NoteParameterCurve* curve = note->GetParameterCurve(param->Id(), false, pianoRoll.Channel()))
        for (size_t i = 0; i < curve->Vertices.size(); i++)
            if (near(noteStart + curve->Vertices[i].TickOffset, curve->Vertices[i].Value)) {
                isLast = i + 1 == curve->Vertices.size();
                return int32_t(i);
            }
    return NoVertex;
}

void PianoRoll::ParamEditor::OnPointerDown(PointerEventArgs& e)
{
    OnContainerPointerDownNotify(this, e, true);
    OnContainerPointerDownNotify(this, e, false);
    // Tested after both notifications, so a press already taken there, or an earlier one marked
    // handled, starts no edit.
    if (!e.Left() || e.Handled() || !pianoRoll.Track() || !pianoRoll.NoteParam())
        return;
    if (InCurveMode()) {
        bool isLast = false;
        // The index is kept for the drag that follows. StartHandle is not NoVertex, so the note's
        // own value is dragged by moveVertex as well.
        captureCurveVertexIndex = FindCurveVertexAtPosition(e.Position(), isLast);
        StartCaptureOperation(e, captureCurveVertexIndex == NoVertex ? &createVertex : &moveVertex);
        return;
    }
    // Reached only outside curve mode: a press on a gizmo runs that gizmo's operation, and
    // elsewhere it paints.
    CaptureGizmo* gizmo = FindGizmoAtPosition(e.Position(), false);
    StartCaptureOperation(e, gizmo && gizmo->Operation ? gizmo->Operation : &paintValues);
}

void PianoRoll::ParamEditor::OnPointerMove(PointerEventArgs& e)
{
    ScrollContainer::OnPointerMove(e);
    // The hover index is left alone during a drag, so the highlight does not jump to other
    // vertices the pointer passes.
    if (InCurveMode() && !HasCaptureOperation()) {
        bool isLast = false;
        SetAndMarkDirty(hoverCurveVertexIndex, FindCurveVertexAtPosition(e.Position(), isLast));
    }
    UpdateTooltip(e.Position());
}

void PianoRoll::ParamEditor::OnPointerUp(PointerEventArgs& e)
{
    ScrollContainer::OnPointerUp(e);
    if (e.Right() && !e.Handled())
        HandleContextMenu(e.Position());
}

void PianoRoll::ParamEditor::OnMouseDoubleClick(PointerEventArgs& e)
{
    if (e.Left() && !e.Handled() && InCurveMode())
        DeleteSingleCurveVertex(e.Position());
}

// The wheel over the lane acts as it does over the grid; the lane's own zoom is reached through
// the scale.
void PianoRoll::ParamEditor::OnMouseWheel(PointerEventArgs& e) { pianoRoll.GetViewport().HandleWheel(e); }

void PianoRoll::ParamEditor::HandleScaleWheel(PointerEventArgs& e)
{
    if (e.Handled())
        return;
    const float f = Settings::MouseWheelSpeedFactorLog2();
    // Scrolling down uses the inverse factor, so one step up and one down cancel out, apart from
    // snapping and the zoom limits.
    ZoomYAtLocation(e.Y(), e.ScrollY() >= 0.0f ? f : 1.0f / f);
    e.MarkHandled();
}

void PianoRoll::ParamEditor::OnContainerPointerMoveNotify(Control* control, PointerEventArgs& e)
{
    // The event may come from another control, so its position goes through window coordinates
    // before it is compared with the last one.
    const Point p = WindowToControl(control->ControlToWindow(e.pos));
    if (!IsPanning()) {
        // Forgotten as soon as panning stops. Otherwise the next pan would begin with a jump from
        // where the last one ended.
        panPosition.reset();
        ScrollContainer::OnContainerPointerMoveNotify(control, e);
        return;
    }
    // The first event of a pan has no earlier position, so it only records one. After that, a
    // pointer 10 pixels further right lowers the scroll by 10 and the content follows it.
    if (CheckPanningCaptureCookie() && panPosition) {
        // The grid's scroll moves the lane sideways, its own scroll up and down.
        pianoRoll.SetScrollX(pianoRoll.ScrollX() + panPosition->x - p.x);
        SetScrollY(ScrollY() + panPosition->y - p.y);
        e.MarkHandled();
    }
    panPosition = p;
}

void PianoRoll::ParamEditor::UpdateTooltip(Point p)
{
    std::string text;
    if (!InCurveMode()) {
        text = "<MouseLeft><Drag> " + PaintValuesTooltip.Value();
    } else {
        bool isLast = false;
        if (FindCurveVertexAtPosition(p, isLast) == NoVertex) {
            text = "<MouseLeft><Drag> " + CreateVertexTooltip.Value();
        } else {
            text = "<MouseLeft><Drag> " + MoveVertexTooltip.Value();
            // Deletion is offered neither for the last vertex nor for the start handle, both of
            // which set isLast.
            if (!isLast)
                text += " - <MouseLeft><MouseLeft> " + DeleteVertexTooltip.Value();
        }
    }
    text += "\n<MouseWheel> " + ZoomTooltip.Value() + " - <MouseWheel><Drag> " + PanTooltip.Value();
    SetToolTip(text);
}

void PianoRoll::ParamEditor::GetCursor(Point windowPos, CursorHandle& cursor)
{
    bool isLast = false;
    const bool overVertex = InCurveMode() && FindCurveVertexAtPosition(WindowToControl(windowPos), isLast) != NoVertex;
    // A vertex drag keeps the move cursor even where the pointer has left the vertex. Other drags
    // fall through to the base class, whatever lies under the pointer.
    if (IsCaptureOperationActive(&moveVertex) || (!HasCaptureOperation() && overVertex)) {
        cursor = Cursors::Move;
        return;
    }
    ScrollContainer::GetCursor(windowPos, cursor);
}

void PianoRoll::ParamEditor::HandleContextMenu(Point)
{
    std::vector<ContextMenuOption> options;
    // Entering a value needs notes to apply it to, so without a selection the list stays empty and
    // no menu opens.
    if (pianoRoll.Track() && pianoRoll.NoteParam() && pianoRoll.AnyNotesSelected())
        options.emplace_back("Type", EnterValueContext.Value(), [this] { EnterValue(); });
    if (!options.empty() && App())
        App()->ShowContextMenuAsync(std::move(options), ContextMenuNone, Color());
}

} // namespace ostra
