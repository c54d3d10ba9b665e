#include "editors/pianoroll/PianoRollTimeline.h"

#include <cstdlib>

#include "app/OstraStudio.h"
#include "controls/Panel.h"
#include "editors/frame/EditorUtils.h"
#include "editors/pianoroll/PianoRollViewport.h"
#include "model/song/PianoRollTrack.h"
#include "model/song/Song.h"
#include "render/CommandList.h"
#include "render/Cursors.h"
#include "render/GraphicsBase.h"
#include "render/Theme.h"

namespace ostra {

const LocalizedTexts PianoRoll::Timeline::Texts{"PianoRoll.Timeline",
                                                {{"SeekTooltip", &SeekTooltip},
                                                 {"TimeSelectionTooltip", &TimeSelectionTooltip},
                                                 {"MoreOptionsTooltip", &MoreOptionsTooltip},
                                                 {"SelectAllContext", &SelectAllContext},
                                                 {"SelectPatternContext", &SelectPatternContext}}};

PianoRoll::Timeline::Timeline(const ControlContext& ctx, PianoRoll& editor)
    : ClippedControl(ctx),
      pianoRoll(editor),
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
    Panel& corner = pianoRoll.Corner();
    corner.Rendering.Subscribe([this](GraphicsBase& g) { CornerRendering(g); });
    corner.PointerDown.Subscribe([this](Control*, PointerEventArgs& e) { CornerPointerDown(e); });
    corner.GetCursorEvent.Subscribe([this](Point p, CursorHandle& cursor) { GetCursor(p, cursor); });
    SetToolTip("<MouseLeft><Drag> " + SeekTooltip.Value() + " - <MouseRight><Drag> " + TimeSelectionTooltip.Value());
    RequestTickEnabled(true);
}

bool PianoRoll::Timeline::IsPositionOverPlayhead(int32_t x) const
{
    const OstraStudio* app = OstraStudio::StaticInstance;
    const int32_t tick = app ? app->SongPlayerDisplayPositionTick() : 0;
    const int32_t column = int32_t(pianoRoll.TickToViewportPixelX(tick, true));
    return std::abs(x - column) < playheadThresholdX;
}

bool PianoRoll::Timeline::IsDraggingPlayhead(int32_t& tick) const
{
    tick = playheadDragTick;
    return IsCaptureOperationActive(&dragPlayhead);
}

void PianoRoll::Timeline::OnPointerDown(PointerEventArgs& e)
{
    if (e.Handled())
        return;
    if (e.Left())
        StartCaptureOperation(e, &dragPlayhead);
    else if (e.Right())
        e.DelayRightClick();
}

void PianoRoll::Timeline::OnPointerDownDelayed(PointerEventArgs& e)
{
    if (e.Right() && !e.Handled())
        StartCaptureOperation(e, &selectTimeRange);
}

void PianoRoll::Timeline::OnPointerUp(PointerEventArgs& e)
{
    if (e.Right() && !e.Handled() && !(HasCaptureOperation() && &captureOperation->Owner() == this))
        HandleContextMenu(e.X(), true);
}

void PianoRoll::Timeline::OnCaptureOperationStarting(Point p, CaptureOperation*)
{
    captureTick = pianoRoll.ViewportPixelXToTick(p.x, true, false, SnapMode::Off);
}

void PianoRoll::Timeline::DragPlayhead(PointerEventArgs& e, CaptureOperationState state)
{
    playheadDragTick = pianoRoll.ViewportPixelXToTick(e.X(), true, true, SnapMode::Auto);
    // The song moves once, at the end; until then only the drawn play head does.
    if (state == CaptureOperationState::Ending)
        if (OstraStudio* app = OstraStudio::StaticInstance)
            app->SeekSong(playheadDragTick);
    MarkDirty();
}

void PianoRoll::Timeline::TimeSelection(PointerEventArgs& e, CaptureOperationState state)
{
    if (state == CaptureOperationState::Aborting) {
        HandleContextMenu(e.X(), true);
        return;
    }
    pianoRoll.UpdateSelection(e.Position(), captureTick, -1, true);
    if (state == CaptureOperationState::Ending)
        pianoRoll.ClearSelectionRect();
}

void PianoRoll::Timeline::HandleContextMenu(int32_t x, bool flag)
{
    const ostra::Song* song = pianoRoll.Song();
    PianoRollTrack* track = pianoRoll.Track();
    if (!song || !track || !App())
        return;
    const int32_t tick = pianoRoll.ViewportPixelXToTick(x, true, false, SnapMode::Off);
    // Past the song's end there is no bar to offer.
    const int32_t bar = tick < 0 || tick >= song->LengthInTicks() ? -1 : song->GetBarAtTick(tick);
    if (bar < 0 || bar >= song->LengthInBars())
        return;
    PianoRoll& roll = pianoRoll;
    std::vector<ContextMenuOption> options;
    options.emplace_back("MenuSelectAll", SelectAllContext.Value(), [&roll] { roll.SelectAll(); });
    const int32_t instance = track->FindPatternInstanceIndexAtBar(bar, PatternSearchMode::FailIfNotFound);
    if (instance >= 0)
        options.emplace_back("MenuSelectPattern", SelectPatternContext.Value(),
                             [&roll, instance] { roll.SelectNotesInPattern(instance); });
    App()->ShowContextMenuAsync(std::move(options), flag ? ContextMenuNone : ContextMenuNoVibration, Color());
}

void PianoRoll::Timeline::Tick(float delta)
{
    ClippedControl::Tick(delta);
    if (!ParentWindow())
        return;
    const Point p = WindowToControl(LastPointerPosition());
    const bool over = ClientRectangle().Contains(p) ? IsPositionOverPlayhead(p.x) : IsCaptureOperationActive(&dragPlayhead);
    pianoRoll.SetHoverPlayHead(over);
}

void PianoRoll::Timeline::GetCursor(Point windowPos, CursorHandle& cursor)
{
    if (IsPositionOverPlayhead(WindowToControl(windowPos).x) || IsCaptureOperationActive(&dragPlayhead)) {
        cursor = Cursors::SizeWE;
        return;
    }
    ClippedControl::GetCursor(windowPos, cursor);
}

void PianoRoll::Timeline::OnRender(GraphicsBase& g)
{
    PianoRollTrack* track = pianoRoll.Track();
    if (!track)
        return;
    int32_t firstOctave = 0, octaveBound = 0, firstBar = 0, lastBar = 0;
    pianoRoll.GetViewport().GetVisibleArea(firstOctave, octaveBound, firstBar, lastBar);
    EditorUtils::RenderTimelineBackgroundAndPatterns(
        Context(), *track, firstBar, lastBar, Width(), Height(),
        [this](int32_t ticks, bool asPosition) { return pianoRoll.TickToViewportPixelX(ticks, asPosition); });
    if (pianoRoll.IsSelectionRectValidAndTimeOnly()) {
        const float x0 = pianoRoll.TickToViewportPixelX(pianoRoll.SelectionTickMin(), true);
        const float x1 = pianoRoll.TickToViewportPixelX(pianoRoll.SelectionTickMax(), true);
        g.DefaultCommandList().FillRectangle(x0, 0.0f, x1, float(Height()), Color::FromArgb(16, Theme::LightGreyColor1));
    }
    pianoRoll.RenderPlayHead(g, true, Height() / 2, 0);
}

void PianoRoll::Timeline::CornerRendering(GraphicsBase& g)
{
    CommandList& c = g.DefaultCommandList();
    const Panel& corner = pianoRoll.Corner();
    c.DrawLine(0.0f, 0.0f, float(corner.Width()), 0.0f, Theme::BlackColor);
    c.DrawLine(0.0f, 0.0f, 0.0f, float(pianoRoll.Height()), Theme::BlackColor);
    pianoRoll.RenderPlayHead(g, true, Height() / 2, pianoRoll.PianoSizeX());
}

void PianoRoll::Timeline::CornerPointerDown(PointerEventArgs& e)
{
    if (e.Handled() || !e.Left())
        return;
    const Point p = WindowToControl(pianoRoll.Corner().ControlToWindow(e.Position()));
    if (!IsPositionOverPlayhead(p.x))
        return;
    PointerEventArgs moved = e.CloneWithNewPosition(p);
    StartCaptureOperation(moved, &dragPlayhead);
}

} // namespace ostra
