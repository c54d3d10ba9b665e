#include "editors/instrument/automation/AutomationTimeline.h"

#include <cmath>
#include <cstdlib>

#include "app/OstraStudio.h"
#include "controls/Panel.h"
#include "editors/frame/EditorUtils.h"
#include "editors/instrument/automation/AutomationViewport.h"
#include "model/song/AutomationTrack.h"
#include "model/song/Song.h"
#include "render/CommandList.h"
#include "render/Cursors.h"
#include "render/GraphicsBase.h"
#include "render/Theme.h"

namespace ostra {

const LocalizedTexts AutomationEditor::Timeline::Texts{"AutomationEditor.Timeline",
                                                       {{"SeekTooltip", &SeekTooltip},
                                                        {"TimeSelectionTooltip", &TimeSelectionTooltip},
                                                        {"MoreOptionsTooltip", &MoreOptionsTooltip},
                                                        {"SelectAllContext", &SelectAllContext},
                                                        {"SelectPatternContext", &SelectPatternContext}}};

AutomationEditor::Timeline::Timeline(const ControlContext& ctx, AutomationEditor& owner)
    : ClippedControl(ctx),
      editor(owner),
      selectTimeRange(
          *this, [this](PointerEventArgs& e, CaptureOperationState s, float) { TimeSelection(e, s); },
          CaptureThresholdMobileOnly | CaptureSupportsAbortStateMobileOnly | CaptureUpdateOnPointerMove |
              CaptureEndOnPointerUp | CaptureScrollNearEdgesX,
          {}, "SelectTimeRange"),
      dragPlayhead(
          *this, [this](PointerEventArgs& e, CaptureOperationState s, float) { DragPlayhead(e, s); },
          CaptureUpdateOnPointerMove | CaptureEndOnPointerUp | CaptureScrollNearEdgesX, {}, "DragPlayhead")
{
    SetClipRegionEnabled(true);
    SetApplyContainerScrollX(false);
    SetApplyContainerScrollY(false);
    playheadThresholdX = Dpi().ScaleForWindow(8);
    Panel& corner = editor.Corner();
    corner.Rendering.Subscribe([this](GraphicsBase& g) { CornerRendering(g); });
    corner.PointerDown.Subscribe([this](Control*, PointerEventArgs& e) { CornerPointerDown(e); });
    corner.GetCursorEvent.Subscribe([this](Point p, CursorHandle& cursor) { GetCursor(p, cursor); });
    SetToolTip("<MouseLeft><Drag> " + SeekTooltip.Value() + " - <MouseRight><Drag> " + TimeSelectionTooltip.Value() +
               " - <MouseRight> " + MoreOptionsTooltip.Value());
    RequestTickEnabled(true);
}

bool AutomationEditor::Timeline::IsPositionOverPlayhead(int32_t x) const
{
    const OstraStudio* app = OstraStudio::StaticInstance;
    const int32_t tick = app ? app->SongPlayerDisplayPositionTick() : 0;
    return std::abs(x - int32_t(editor.GetViewport().TickToPixelX(tick, true))) < playheadThresholdX;
}

bool AutomationEditor::Timeline::IsDraggingPlayhead(int32_t& tick) const
{
    tick = playheadDragTick;
    return IsCaptureOperationActive(&dragPlayhead);
}

void AutomationEditor::Timeline::OnPointerDown(PointerEventArgs& e)
{
    if (e.Handled() || !editor.Track())
        return;
    if (e.Left())
        StartCaptureOperation(e, &dragPlayhead);
    else if (e.Right())
        e.DelayRightClick();
}

void AutomationEditor::Timeline::OnPointerDownDelayed(PointerEventArgs& e)
{
    if (e.Right() && !e.Handled() && editor.Track())
        StartCaptureOperation(e, &selectTimeRange);
}

void AutomationEditor::Timeline::OnPointerUp(PointerEventArgs& e)
{
    if (e.Right() && !e.Handled() && !(HasCaptureOperation() && &captureOperation->Owner() == this))
        HandleContextMenu(e.X());
}

void AutomationEditor::Timeline::OnTouchClick(PointerEventArgs& e)
{
    if (OstraStudio* app = OstraStudio::StaticInstance; app && editor.Track())
        app->SeekSong(editor.GetViewport().PixelXToTick(e.X(), true, true, SnapMode::Auto));
}

void AutomationEditor::Timeline::OnCaptureOperationStarting(Point p, CaptureOperation*)
{
    captureTick = editor.GetViewport().PixelXToTick(p.x, true, false, SnapMode::Off);
}

void AutomationEditor::Timeline::DragPlayhead(PointerEventArgs& e, CaptureOperationState state)
{
    playheadDragTick = editor.GetViewport().PixelXToTick(e.X(), true, true, SnapMode::Auto);
    // The song moves once, at the end; until then only the drawn play head does.
    if (state == CaptureOperationState::Ending)
        if (OstraStudio* app = OstraStudio::StaticInstance)
            app->SeekSong(playheadDragTick);
    editor.MarkDirty();
}

void AutomationEditor::Timeline::TimeSelection(PointerEventArgs& e, CaptureOperationState state)
{
    if (state != CaptureOperationState::Updating)
        HideTouchSelectIndicator();
    if (state == CaptureOperationState::Aborting) {
        HandleContextMenu(e.X());
        return;
    }
    editor.UpdateSelection(e.Position(), captureTick, std::nanf(""), true);
    if (state == CaptureOperationState::Ending)
        editor.ClearSelectionRect();
}

void AutomationEditor::Timeline::HandleContextMenu(int32_t x)
{
    const ostra::Song* song = editor.Song();
    AutomationTrack* track = editor.Track();
    if (!song || !track || !App())
        return;
    const int32_t tick = editor.GetViewport().PixelXToTick(x, true, false, SnapMode::Off);
    // Outside the song's bars there is nothing to offer.
    if (tick < 0 || tick >= song->LengthInTicks())
        return;
    const int32_t bar = song->GetBarAtTick(tick);
    AutomationEditor& owner = editor;
    std::vector<ContextMenuOption> options;
    options.emplace_back("MenuSelectAll", SelectAllContext.Value(), [&owner] { owner.SelectAll(); });
    if (const int32_t instance = track->FindPatternInstanceIndexAtBar(bar); instance >= 0)
        options.emplace_back("MenuSelectPattern", SelectPatternContext.Value(),
                             [&owner, instance] { owner.SelectNotesInPattern(instance); });
    App()->ShowContextMenuAsync(std::move(options), ContextMenuNone, Color());
}

void AutomationEditor::Timeline::Tick(float delta)
{
    ClippedControl::Tick(delta);
    if (!ParentWindow())
        return;
    const Point p = WindowToControl(LastPointerPosition());
    editor.SetHoverPlayHead((ClientRectangle().Contains(p) && IsPositionOverPlayhead(p.x)) ||
                            IsCaptureOperationActive(&dragPlayhead));
}

void AutomationEditor::Timeline::GetCursor(Point windowPos, CursorHandle& cursor)
{
    if (IsPositionOverPlayhead(WindowToControl(windowPos).x) || IsCaptureOperationActive(&dragPlayhead)) {
        cursor = Cursors::SizeWE;
        return;
    }
    ClippedControl::GetCursor(windowPos, cursor);
}

void AutomationEditor::Timeline::OnRender(GraphicsBase& g)
{
    AutomationTrack* track = editor.Track();
    if (!track)
        return;
    int32_t firstBar = 0, lastBar = 0;
    editor.GetViewport().GetVisibleArea(firstBar, lastBar);
    const Viewport& viewport = editor.GetViewport();
    EditorUtils::RenderTimelineBackgroundAndPatterns(
        Context(), *track, firstBar, lastBar, Width(), Height(),
        [&viewport](int32_t ticks, bool asPosition) { return viewport.TickToPixelX(ticks, asPosition); });
    if (editor.IsSelectionRectValidAndTimeOnly()) {
        const float x0 = viewport.TickToPixelX(editor.SelectionRectTickMin(), true);
        const float x1 = viewport.TickToPixelX(editor.SelectionRectTickMax(), true);
        g.DefaultCommandList().FillRectangle(x0, 0.0f, x1, float(Height()),
                                             Color::FromArgb(0x10, Theme::LightGreyColor1));
    }
    editor.RenderPlayHead(g, true, Height() / 2, 0);
}

void AutomationEditor::Timeline::CornerRendering(GraphicsBase& g)
{
    CommandList& c = g.DefaultCommandList();
    const Panel& corner = editor.Corner();
    c.DrawLine(0.0f, 0.0f, float(corner.Width()), 0.0f, Theme::BlackColor);
    c.DrawLine(0.0f, 0.0f, 0.0f, float(editor.Height()), Theme::BlackColor);
    editor.RenderPlayHead(g, true, corner.Height() / 2, editor.ScaleSizeX());
}

void AutomationEditor::Timeline::CornerPointerDown(PointerEventArgs& e)
{
    if (e.Handled() || !e.Left() || !editor.Track())
        return;
    const Point p = WindowToControl(editor.Corner().ControlToWindow(e.Position()));
    if (!IsPositionOverPlayhead(p.x))
        return;
    PointerEventArgs moved = e.CloneWithNewPosition(p);
    StartCaptureOperation(moved, &dragPlayhead);
}

} // namespace ostra
