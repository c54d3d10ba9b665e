#include "editors/frame/EditorTimeline.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "app/OstraStudio.h"
#include "controls/Panel.h"
#include "controls/menu/ContextMenuOption.h"
#include "editors/frame/EditorUtils.h"
#include "model/song/Song.h"
#include "model/song/Track.h"
#include "platform/localization/LocalizedString.h"
#include "render/CommandList.h"
#include "render/Cursors.h"
#include "render/GraphicsBase.h"
#include "render/Theme.h"

namespace ostra {

EditorTimeline::EditorTimeline(const ControlContext& ctx, const Control& owner, Panel& cornerPanel, MenuTexts texts,
                               PatternSearchMode patternSearch)
    : ClippedControl(ctx),
      editor(owner),
      corner(cornerPanel),
      menuTexts(texts),
      menuPatternSearch(patternSearch),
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
    corner.Rendering.Subscribe([this](GraphicsBase& g) { CornerRendering(g); });
    corner.PointerDown.Subscribe([this](Control*, PointerEventArgs& e) { CornerPointerDown(e); });
    corner.GetCursorEvent.Subscribe([this](Point p, CursorHandle& cursor) { GetCursor(p, cursor); });
    RequestTickEnabled(true);
}

bool EditorTimeline::IsPositionOverPlayhead(int32_t x) const
{
    const OstraStudio* app = OstraStudio::StaticInstance;
    const int32_t tick = app ? app->SongPlayerDisplayPositionTick() : 0;
    return std::abs(x - int32_t(TickToColumn(tick, true))) < playheadThresholdX;
}

bool EditorTimeline::IsDraggingPlayhead(int32_t& tick) const
{
    tick = playheadDragTick;
    return IsCaptureOperationActive(&dragPlayhead);
}

void EditorTimeline::OnPointerDown(PointerEventArgs& e)
{
    if (e.Handled() || !TakesPresses())
        return;
    if (e.Left())
        StartCaptureOperation(e, &dragPlayhead);
    else if (e.Right())
        e.DelayRightClick();
}

void EditorTimeline::OnPointerDownDelayed(PointerEventArgs& e)
{
    if (e.Right() && !e.Handled() && TakesPresses())
        StartCaptureOperation(e, &selectTimeRange);
}

void EditorTimeline::OnPointerUp(PointerEventArgs& e)
{
    if (e.Right() && !e.Handled() && !(HasCaptureOperation() && &captureOperation->Owner() == this))
        HandleContextMenu(e.X());
}

void EditorTimeline::OnCaptureOperationStarting(Point p, CaptureOperation*)
{
    captureTick = ColumnToTick(p.x, true, false, SnapMode::Off);
}

void EditorTimeline::DragPlayhead(PointerEventArgs& e, CaptureOperationState state)
{
    playheadDragTick = ColumnToTick(e.X(), true, true, SnapMode::Auto);
    // The song moves once, at the end; until then only the drawn play head does.
    if (state == CaptureOperationState::Ending)
        if (OstraStudio* app = OstraStudio::StaticInstance)
            app->SeekSong(playheadDragTick);
    MarkDirty();
}

void EditorTimeline::TimeSelection(PointerEventArgs& e, CaptureOperationState state)
{
    if (state != CaptureOperationState::Updating)
        HideTouchSelectIndicator();
    if (state == CaptureOperationState::Aborting) {
        HandleContextMenu(e.X());
        return;
    }
    UpdateTimeSelection(e.Position());
    if (state == CaptureOperationState::Ending)
        ClearTimeSelection();
}

void EditorTimeline::HandleContextMenu(int32_t x, bool vibrate)
{
    const Song* song = EditedSong();
    const Track* track = EditedTrack();
    if (!song || !track || !App())
        return;
    const int32_t tick = ColumnToTick(x, true, false, SnapMode::Off);
    // Outside the song's bars there is nothing to offer.
    if (tick < 0 || tick >= song->LengthInTicks())
        return;
    const int32_t bar = song->GetBarAtTick(tick);
    if (bar < 0 || bar >= song->LengthInBars())
        return;
    std::vector<ContextMenuOption> options;
    options.emplace_back("MenuSelectAll", menuTexts.selectAll.Value(), [this] { SelectAllInEditor(); });
    if (const int32_t instance = track->FindPatternInstanceIndexAtBar(bar, menuPatternSearch); instance >= 0)
        options.emplace_back("MenuSelectPattern", menuTexts.selectPattern.Value(),
                             [this, instance] { SelectPatternInstance(instance); });
    App()->ShowContextMenuAsync(std::move(options), vibrate ? ContextMenuNone : ContextMenuNoVibration, Color());
}

void EditorTimeline::GetCursor(Point windowPos, CursorHandle& cursor)
{
    if (IsPositionOverPlayhead(WindowToControl(windowPos).x) || IsCaptureOperationActive(&dragPlayhead)) {
        cursor = Cursors::SizeWE;
        return;
    }
    ClippedControl::GetCursor(windowPos, cursor);
}

void EditorTimeline::OnRender(GraphicsBase& g)
{
    const Track* track = EditedTrack();
    if (!track)
        return;
    int32_t firstBar = 0, lastBar = 0;
    GetVisibleBars(firstBar, lastBar);
    EditorUtils::RenderTimelineBackgroundAndPatterns(
        Context(), *track, firstBar, lastBar, Width(), Height(),
        [this](int32_t ticks, bool asPosition) { return TickToColumn(ticks, asPosition); });
    if (int32_t tickMin = 0, tickMax = 0; GetTimeSelection(tickMin, tickMax)) {
        const float x0 = TickToColumn(tickMin, true);
        const float x1 = TickToColumn(tickMax, true);
        g.DefaultCommandList().FillRectangle(x0, 0.0f, x1, float(Height()),
                                             Color::FromArgb(0x10, Theme::LightGreyColor1));
    }
    RenderPlayHead(g, Height() / 2, 0);
}

void EditorTimeline::CornerRendering(GraphicsBase& g)
{
    CommandList& c = g.DefaultCommandList();
    c.DrawLine(0.0f, 0.0f, float(corner.Width()), 0.0f, Theme::BlackColor);
    c.DrawLine(0.0f, 0.0f, 0.0f, float(editor.Height()), Theme::BlackColor);
    RenderPlayHead(g, Height() / 2, CornerColumnOffset());
}

void EditorTimeline::CornerPointerDown(PointerEventArgs& e)
{
    if (e.Handled() || !e.Left() || !TakesPresses())
        return;
    const Point p = WindowToControl(corner.ControlToWindow(e.Position()));
    if (!IsPositionOverPlayhead(p.x))
        return;
    PointerEventArgs moved = e.CloneWithNewPosition(p);
    StartCaptureOperation(moved, &dragPlayhead);
}

} // namespace ostra
