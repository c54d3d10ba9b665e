/*
 * Draws the bar ruler and turns pointer input on it into seeking, bar selection and menu commands.
 * Horizontal positions are converted to song ticks through the sequencer, so the ruler shares its
 * zoom and scroll. The PlayheadRuler base runs the capture operations and calls back here: the
 * start of a capture stores captureTick, and SelectTimeRange measures the selection from it. The
 * selection and the play head's hover state live in the sequencer rather than in the ruler. Loop
 * point changes are wrapped in an undo transaction.
 */
#include "editors/sequencer/SequencerTimeline.h"

#include <algorithm>

#include "app/OstraStudio.h"
#include "controls/Panel.h"
#include "editors/sequencer/SequencerViewport.h"
#include "model/project/UndoRedoManager.h"
#include "model/song/Song.h"
#include "render/CommandList.h"
#include "render/GraphicsBase.h"
#include "render/Theme.h"

namespace ostra {

const LocalizedTexts Sequencer::Timeline::Texts{
    "Sequencer.Timeline",
    {{"ClearLoopPointLabel", &ClearLoopPointLabel},
     {"SetLoopPointLabel", &SetLoopPointLabel},
     {"EditCustomTimeSignatureLabel", &EditCustomTimeSignatureLabel},
     {"CustomTimeSignatureTitle", &CustomTimeSignatureTitle},
     {"CustomTimeSignatureEnableLabel", &CustomTimeSignatureEnableLabel},
     {"CustomTimeSignatureTooltip", &CustomTimeSignatureTooltip},
     {"TimeSignatureUpperLabel", &TimeSignatureUpperLabel},
     {"TimeSignatureLowerLabel", &TimeSignatureLowerLabel},
     {"TimeSignatureTooltip", &TimeSignatureTooltip},
     {"SeekTooltip", &SeekTooltip},
     {"TimeSelectionTooltip", &TimeSelectionTooltip},
     {"MoreOptionsTooltip", &MoreOptionsTooltip}}};

Sequencer::Timeline::Timeline(const ControlContext& ctx, Sequencer& sequencer)
    : PlayheadRuler(ctx, sequencer.Corner(), PressClaim::MarkHandled), sequencer(sequencer)
{
    SetClipRegionPixelOffset(1, 1, 0, 0);
    SetToolTip("<MouseLeft><Drag> " + SeekTooltip.Value() + " - <MouseRight><Drag> " + TimeSelectionTooltip.Value() +
               " - <MouseRight> " + MoreOptionsTooltip.Value());
    // The play head's head reaches over the corner above the track headers,
    // and can be grabbed there too.
    corner.Rendering.Subscribe([&sequencer](GraphicsBase& g) {
        sequencer.RenderPlayHead(g, true, sequencer.Corner().Height(), sequencer.Corner().Width());
    });
    // A play head drag may be released over the corner instead of the ruler, and the corner then
    // receives the event.
    corner.PointerUp.Subscribe([this](Control*, PointerEventArgs& e) { CornerPointerUp(e); });
}

int32_t Sequencer::Timeline::TickAtPosition(int32_t x) const
{
    return sequencer.PixelXToTick(x);
}

int32_t Sequencer::Timeline::BarAtPosition(int32_t x) const
{
    const ostra::Song* song = sequencer.Song();
    const int32_t tick = TickAtPosition(x);
    // Positions before the first tick or past the last one give -1, which BuildContextMenu turns
    // into an empty menu.
    if (!song || tick < 0 || tick >= song->LengthInTicks())
        return -1;
    return song->GetBarAtTick(tick);
}

bool Sequencer::Timeline::TakesPresses() const { return sequencer.Song() != nullptr; }

OstraStudio* Sequencer::Timeline::PlayheadStudio() const { return sequencer.App(); }

int32_t Sequencer::Timeline::PlayheadColumn(int32_t tick) const
{
    // Inverse of the conversion from pixels to ticks. At 4 ticks per pixel and a scroll of 100,
    // tick 960 lies at 240 in the song and at column 140 on the ruler.
    return int32_t(tick / sequencer.TicksPerPixel()) - sequencer.ScrollX();
}

std::optional<int32_t> Sequencer::Timeline::PlayheadTickAt(int32_t x) const
{
    const ostra::Song* song = sequencer.Song();
    if (!song)
        return std::nullopt;
    // Positions beyond either end give the nearest valid tick, so a play head dragged past the
    // song's end stays on its last tick.
    return std::clamp(TickAtPosition(x), 0, std::max(0, song->LengthInTicks() - 1));
}

void Sequencer::Timeline::OnMouseWheel(PointerEventArgs& e)
{
    sequencer.GetViewport().HandleMouseWheel(e);
}

void Sequencer::Timeline::OnPointerUp(PointerEventArgs& e)
{
    // A right button released before the press was delayed is a click.
    if (e.Right() && !e.Handled() && !HasCaptureOperation())
        HandleContextMenu(e.Position(), true);
}

void Sequencer::Timeline::OnTouchClick(PointerEventArgs& e)
{
    if (OstraStudio* app = sequencer.App())
        app->SeekSong(TickAtPosition(e.X()));
}

void Sequencer::Timeline::OnCaptureOperationStarting(Point p, CaptureOperation*)
{
    // The start is kept as a tick rather than a pixel, so it stays on the same musical position if
    // the view scrolls during the drag.
    captureTick = TickAtPosition(p.x);
}

void Sequencer::Timeline::SelectTimeRange(PointerEventArgs& e, CaptureOperationState state)
{
    const ostra::Song* song = sequencer.Song();
    if (!song)
        return;
    // An aborted selection is treated as a request for the menu. Passing false tells
    // HandleContextMenu that no pointer release led here, which selects the option without
    // vibration.
    if (state == CaptureOperationState::Aborting) {
        HandleContextMenu(e.Position(), false);
        return;
    }
    const int32_t start = std::clamp(captureTick, 0, std::max(0, song->LengthInTicks() - 1));
    // The vertical position and start row are placeholders, as a time-only selection ignores rows.
    sequencer.UpdateSelection(e.X(), -1, start, -1, true);
    // Only the rectangle is removed at the end. The bars and instances chosen by the last update
    // remain selected.
    if (state == CaptureOperationState::Ending)
        sequencer.ClearSelectionRect();
}

void Sequencer::Timeline::CornerPointerUp(PointerEventArgs& e)
{
    if (!IsPlayheadDragActive())
        return;
    // The event is in the corner's coordinates and has to be converted to the ruler's before it
    // can end the ruler's capture.
    PointerEventArgs moved = FromCorner(e);
    EndCaptureOperation(moved);
}

std::vector<ContextMenuOption> Sequencer::Timeline::BuildContextMenu(Point position)
{
    std::vector<ContextMenuOption> options;
    const ostra::Song* song = sequencer.Song();
    const int32_t bar = BarAtPosition(position.x);
    if (!song || bar < 0 || bar >= song->LengthInBars())
        return options;
    // The first entry toggles: on the loop point's own bar it offers to clear it, elsewhere to set
    // it. Both forms call SetLoopPoint, which makes the same comparison again when the entry is
    // chosen.
    const bool isLoopPoint = bar == song->LoopPointBar();
    options.emplace_back(isLoopPoint ? "ClearLoopPoint" : "LoopPoint",
                         isLoopPoint ? ClearLoopPointLabel.Value() : SetLoopPointLabel.Value(),
                         [this, bar] { SetLoopPoint(bar); });
    // The actions capture the bar number, not the song, so they act on the song being edited when
    // they run.
    options.emplace_back("MenuCustomPatternSettings", EditCustomTimeSignatureLabel.Value(),
                         [this, position, bar] { EditCustomTimeSignature(position, bar); });
    return options;
}

void Sequencer::Timeline::HandleContextMenu(Point position, bool fromPointerUp)
{
    OstraStudio* app = sequencer.App();
    if (!app)
        return;
    // ShowContextMenuAsync shows nothing for an empty list.
    app->ShowContextMenuAsync(BuildContextMenu(position), fromPointerUp ? ContextMenuNone : ContextMenuNoVibration);
}

void Sequencer::Timeline::SetLoopPoint(int32_t bar)
{
    OstraStudio* app = sequencer.App();
    ostra::Song* song = sequencer.Song();
    if (!app || !song || !app->UndoRedoManager())
        return;
    UndoRedoManager& undo = *app->UndoRedoManager();
    // The players are shut down around the change, so no lock is taken.
    undo.BeginTransaction(TransactionScope::Song, song->Id(), TransactionFlags::RecreateAllPlayers);
    // A loop point of -1 means none. In a song of 8 bars with the loop point at 4, passing 4
    // clears it and passing 6 moves it to 6.
    song->SetLoopPoint(bar == song->LoopPointBar() ? -1 : std::min(bar, song->LengthInBars() - 1));
    undo.EndTransaction(false);
    MarkDirty();
}

void Sequencer::Timeline::Tick(float delta)
{
    ClippedControl::Tick(delta);
    if (!ParentWindow())
        return;
    const Point p = WindowToControl(LastPointerPosition());
    // Inside the ruler the distance to the play head decides. Outside it the highlight lasts only
    // as long as a drag is active, so it does not flicker off when the pointer slips away.
    const bool over =
        ClientRectangle().Contains(p) ? IsPositionOverPlayhead(p.x) : IsPlayheadDragActive();
    // The hover state is written and a repaint requested only on a change, because this runs on
    // every tick.
    if (over != sequencer.HoverPlayHead()) {
        sequencer.SetHoverPlayHead(over);
        MarkDirty();
    }
}

void Sequencer::Timeline::OnRender(GraphicsBase& g)
{
    const ostra::Song* song = sequencer.Song();
    if (!song)
        return;
    int32_t firstRow, lastRow, firstBar, lastBar;
    sequencer.GetVisibleViewport(firstRow, lastRow, firstBar, lastBar);
    sequencer.RenderBackground(g, firstBar, lastBar, Height(), true);
    CommandList& c = g.DefaultCommandList();
    Viewport& viewport = sequencer.GetViewport();
    const Color shade = Theme::LightGreyColor1.Transparent(0x10);
    if (sequencer.IsSelectionRectValid()) {
        // The rectangle is cut to the song's length, and its start is limited to that same end so
        // the width cannot become negative. Bars 6 to 12 in a song of 8 bars are shaded as 6 to 8.
        const int32_t barMax = std::min(sequencer.SelectionRectBarMax(), song->LengthInBars());
        c.FillRectangle(float(viewport.BarStartColumn(std::min(sequencer.SelectionRectBarMin(), barMax))), 0.0f,
                        float(viewport.BarStartColumn(barMax)), float(Height()), shade);
    }
    for (int32_t bar : sequencer.SelectedBarSettings()) {
        // Selected bars are checked on their own because the set can still hold bars past the end
        // until SanitizeSelection runs.
        if (bar < 0 || bar >= song->LengthInBars())
            continue;
        const float x0 = float(viewport.BarStartColumn(bar)), x1 = float(viewport.BarStartColumn(bar + 1));
        c.FillAndDrawRectangle(x0, 0.0f, x1, float(Height()), shade, Theme::LightGreyColor1);
    }
    viewport.RenderDragPatterns(g, true);
    // Drawn after the shades and the drag preview so that the play head stays visible above them.
    sequencer.RenderPlayHead(g, true, Height(), 0);
    g.BackgroundCommandList().DrawLine(0.0f, float(Height() - 1), float(Width()), float(Height() - 1),
                                       Theme::BlackColor);
}

} // namespace ostra
