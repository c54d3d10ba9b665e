/*
 * Draws a timeline of bars and patterns with the time selection and the playhead, and answers
 * drags and right clicks on it. Drawing and hit testing both go through TickToColumn and
 * ColumnToTick, so what is clicked matches what is shown. The corner panel is painted from here
 * too, through its Rendering event, which lets the playhead continue into it.
 */
#include "editors/frame/EditorTimeline.h"

#include <cmath>
#include <vector>

#include "app/OstraStudio.h"
#include "controls/Panel.h"
#include "controls/menu/ContextMenuOption.h"
#include "editors/frame/EditorUtils.h"
#include "model/song/Song.h"
#include "model/song/Track.h"
#include "platform/localization/LocalizedString.h"
#include "render/CommandList.h"
#include "render/GraphicsBase.h"
#include "render/Theme.h"

namespace ostra {

EditorTimeline::EditorTimeline(const ControlContext& ctx, const Control& owner, Panel& cornerPanel, MenuTexts texts,
                               PatternSearchMode patternSearch)
    : PlayheadRuler(ctx, cornerPanel, PressClaim::Leave),
      editor(owner),
      menuTexts(texts),
      menuPatternSearch(patternSearch)
{
    // The handler captures this, so the corner must not raise Rendering once this timeline is
    // gone.
    corner.Rendering.Subscribe([this](GraphicsBase& g) { CornerRendering(g); });
}

OstraStudio* EditorTimeline::PlayheadStudio() const { return OstraStudio::StaticInstance; }

int32_t EditorTimeline::PlayheadColumn(int32_t tick) const { return int32_t(TickToColumn(tick, true)); }

std::optional<int32_t> EditorTimeline::PlayheadTickAt(int32_t x) const
{
    // The playhead snaps, whereas the capture start and the context menu ask for the tick with
    // SnapMode::Off.
    return ColumnToTick(x, true, true, SnapMode::Auto);
}

bool EditorTimeline::IsDraggingPlayhead(int32_t& tick) const
{
    // Written even when no drag is active, so callers must go by the return value.
    tick = PlayheadDragTick();
    return IsPlayheadDragActive();
}

void EditorTimeline::OnPointerUp(PointerEventArgs& e)
{
    // A capture operation owned by this timeline blocks the menu here, and SelectTimeRange opens
    // it if that operation aborts. One owned by another control does not block it.
    if (e.Right() && !e.Handled() && !(HasCaptureOperation() && &captureOperation->Owner() == this))
        HandleContextMenu(e.X());
}

void EditorTimeline::OnCaptureOperationStarting(Point p, CaptureOperation*)
{
    captureTick = ColumnToTick(p.x, true, false, SnapMode::Off);
}

void EditorTimeline::SelectTimeRange(PointerEventArgs& e, CaptureOperationState state)
{
    if (state != CaptureOperationState::Updating)
        HideTouchSelectIndicator();
    if (state == CaptureOperationState::Aborting) {
        HandleContextMenu(e.X());
        return;
    }
    // Ending also passes through here, so the last position is applied before the selection is
    // cleared.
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
    // The range is half open: in a song of 8 bars, bars 0 to 7 pass.
    if (bar < 0 || bar >= song->LengthInBars())
        return;
    std::vector<ContextMenuOption> options;
    options.emplace_back("MenuSelectAll", menuTexts.selectAll.Value(), [this] { SelectAllInEditor(); });
    // Index 0 is a valid instance, and a negative one means none at this bar. The action captures
    // the index by value because it can run after this method has returned.
    if (const int32_t instance = track->FindPatternInstanceIndexAtBar(bar, menuPatternSearch); instance >= 0)
        options.emplace_back("MenuSelectPattern", menuTexts.selectPattern.Value(),
                             [this, instance] { SelectPatternInstance(instance); });
    App()->ShowContextMenuAsync(std::move(options), vibrate ? ContextMenuNone : ContextMenuNoVibration, Color());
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
    // An alpha of 0x10 is 16 of 255, about 6 percent, so the patterns stay visible under the
    // selection.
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
    // The corner has its own origin, so the playhead needs the column offset here, where OnRender
    // passes 0.
    RenderPlayHead(g, Height() / 2, CornerColumnOffset());
}

} // namespace ostra
