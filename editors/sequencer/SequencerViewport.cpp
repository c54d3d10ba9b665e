/*
 * Paints the pattern grid and translates pointer positions into rows, bars, pattern instances and
 * the drag that would start there. The conversions share the sequencer's scroll, ticksPerPixel and
 * trackSizeY, and both painting and hit testing go through them, so what is drawn and what is hit
 * agree. An instance is addressed by a key made of its track's id and its index in that track.
 * OnRender finds the visible rows and bars first and passes them on, so that only patterns in that
 * range are visited.
 */
#include "editors/sequencer/SequencerViewport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "editors/frame/EditorUtils.h"
#include "model/instruments/Instrument.h"
#include "model/song/AutomationPattern.h"
#include "model/song/Channel.h"
#include "model/song/InstrumentChannel.h"
#include "model/song/PianoRollPattern.h"
#include "model/song/Song.h"
#include "model/song/Track.h"
#include "platform/settings/Settings.h"
#include "render/CommandList.h"
#include "render/GraphicsBase.h"
#include "render/Texture.h"
#include "render/Theme.h"
#include "render/text/Fonts.h"

namespace ostra {

const LocalizedTexts Sequencer::Viewport::Texts{"Sequencer.Viewport",
                                                {{"ResizePatternTooltip", &ResizePatternTooltip},
                                                 {"MovePatternTooltip", &MovePatternTooltip},
                                                 {"CopyPatternTooltip", &CopyPatternTooltip},
                                                 {"InstancePatternTooltip", &InstancePatternTooltip},
                                                 {"RectangleSelectionTooltip", &RectangleSelectionTooltip},
                                                 {"CreateNewPatternTooltip", &CreateNewPatternTooltip},
                                                 {"ZoomTooltip", &ZoomTooltip},
                                                 {"PanTooltip", &PanTooltip},
                                                 {"MoreOptionsTooltip", &MoreOptionsTooltip},
                                                 {"DeletePatternContext", &DeletePatternContext},
                                                 {"DeleteSelectedPatternsContext", &DeleteSelectedPatternsContext},
                                                 {"MergeIdenticalPatternsContext", &MergeIdenticalPatternsContext},
                                                 {"MakePatternUniqueContext", &MakePatternUniqueContext},
                                                 {"ClearSelectionContext", &ClearSelectionContext},
                                                 {"GoToPianoRollContext", &GoToPianoRollContext}}};

namespace {

// Shared by every operation except the touch zoom: a drag follows the pointer, ends on release and
// scrolls near the edges in both directions.
constexpr CaptureOperationFlags DragFlags =
    CaptureUpdateOnPointerMove | CaptureEndOnPointerUp | CaptureScrollNearEdgesX | CaptureScrollNearEdgesY;

} // namespace

// Seven operations lead to four handlers. Moving, copying and instancing share MovePattern, and
// the two resize operations share ResizePatternInternal, whose last argument is true for the start
// edge. The lambdas and operations refer to this object, so it must stay at its address.
Sequencer::Viewport::Viewport(const ControlContext& ctx, Sequencer& sequencer)
    : ClippedControl(ctx),
      sequencer(sequencer),
      resizePattern(
          *this, [this](PointerEventArgs& e, CaptureOperationState s, float) { ResizePatternInternal(e, s, false); },
          CaptureCursorSizeWE | CaptureGizmoMobileOnly | DragFlags, "GizmoResizeE", "ResizePattern"),
      resizePatternStart(
          *this, [this](PointerEventArgs& e, CaptureOperationState s, float) { ResizePatternInternal(e, s, true); },
          CaptureCursorSizeWE | CaptureGizmoMobileOnly | DragFlags, "GizmoResizeW", "ResizePatternStart"),
      movePattern(
          *this, [this](PointerEventArgs& e, CaptureOperationState s, float) { MovePattern(e, s); },
          CaptureThreshold | CaptureCursorMove | CaptureSupportsAbortStateMobileOnly | DragFlags, {}, "MovePattern"),
      copyPattern(
          *this, [this](PointerEventArgs& e, CaptureOperationState s, float) { MovePattern(e, s); },
          CaptureCursorMove | CaptureGizmoFlag | DragFlags, "PatternCopy", "CopyPattern"),
      instancePattern(
          *this, [this](PointerEventArgs& e, CaptureOperationState s, float) { MovePattern(e, s); },
          CaptureCursorMove | CaptureGizmoFlag | DragFlags, "PatternInstance", "InstancePattern"),
      selectRectangle(
          *this, [this](PointerEventArgs& e, CaptureOperationState s, float) { SelectPattern(e, s); },
          CaptureThresholdMobileOnly | CaptureSupportsAbortStateMobileOnly | DragFlags, {}, "SelectRectangle"),
      mobileZoom(
          *this, [this](PointerEventArgs& e, CaptureOperationState, float) { MobileZoom(e); },
          CaptureEndExistingOperation | CaptureUpdateOnTouchScale | CaptureEndOnTouchScaleEnd, {}, "MobileZoom")
{
    SetSupportsDoubleClick(true);
    SetClipRegionEnabled(true);
    // The conversions below subtract the scroll themselves; applying the container's scroll as
    // well would shift the content twice.
    SetApplyContainerScrollX(false);
    SetApplyContainerScrollY(false);
    SetClipRegionPixelOffset(1, 1, 0, 0);
    bmpInstantiate = ctx.Graphics->GetTextureAtlasRef("PatternInstance");
    bmpDuplicate = ctx.Graphics->GetTextureAtlasRef("PatternCopy");
    bmpDuplicateMove = ctx.Graphics->GetTextureAtlasRef("PatternMove");
    bmpIncompatible = ctx.Graphics->GetTextureAtlasRef("PatternIncompatible");
    resizePattern.SetTooltip("<MouseLeft><Drag> " + ResizePatternTooltip.Value());
    resizePatternStart.SetTooltip("<MouseLeft><Drag> " + ResizePatternTooltip.Value());
    movePattern.SetTooltip("<MouseLeft><Drag> " + MovePatternTooltip.Value());
    copyPattern.SetTooltip("<MouseLeft><Drag> " + CopyPatternTooltip.Value());
    instancePattern.SetTooltip("<MouseLeft><Drag> " + InstancePatternTooltip.Value());
}

// With 4 ticks per pixel and a scroll of 100, x = 50 gives tick 600. Clamping stops at the song's
// last tick, one less than its length; without a song the value is returned unclamped.
int32_t Sequencer::Viewport::PixelXToTick(int32_t x, bool withScroll, bool clamp) const
{
    const int32_t tick = int32_t((x + (withScroll ? sequencer.ScrollX() : 0)) * sequencer.ticksPerPixel);
    if (!clamp || !sequencer.song)
        return tick;
    return std::clamp(tick, 0, std::max(0, sequencer.song->LengthInTicks() - 1));
}

// The scroll is subtracted after rounding down to a whole pixel, so scrolling moves all edges by
// the same amount and block widths do not flicker. At 4 ticks per pixel, tick 605 lies at 151, or
// at 51 with a scroll of 100.
int32_t Sequencer::Viewport::TickToPixelX(int32_t tick, bool withScroll) const
{
    return int32_t(tick / sequencer.ticksPerPixel) - (withScroll ? sequencer.ScrollX() : 0);
}

// With rows of 40 pixels and a scroll of 60, y = 30 gives 90 / 40, row 2. Clamped, the result is
// at least 0 even when there are no rows; unclamped, a position outside the rows gives -1.
int32_t Sequencer::Viewport::PixelYToRow(int32_t y, bool withScroll, bool clamp) const
{
    const int32_t row = (y + (withScroll ? sequencer.ScrollY() : 0)) / sequencer.trackSizeY;
    if (clamp)
        return std::clamp(row, 0, std::max(0, sequencer.RowCount() - 1));
    return row >= 0 && row < sequencer.RowCount() ? row : -1;
}

int32_t Sequencer::Viewport::RowToPixelY(int32_t row, bool withScroll, bool centre) const
{
    return row * sequencer.trackSizeY + (centre ? sequencer.trackSizeY / 2 : 0) -
           (withScroll ? sequencer.ScrollY() : 0);
}

// Both ends are inclusive. Clamping keeps them usable when the view reaches past the song or the
// last row, and without a song both bars are 0.
void Sequencer::Viewport::GetVisibleArea(int32_t& firstRow, int32_t& lastRow, int32_t& firstBar,
                                         int32_t& lastBar) const
{
    firstRow = PixelYToRow(0, true, true);
    lastRow = PixelYToRow(Height(), true, true);
    const ostra::Song* song = sequencer.song;
    const int32_t lastIndex = song ? std::max(0, song->LengthInBars() - 1) : 0;
    const int32_t t0 = int32_t(sequencer.ScrollX() * sequencer.ticksPerPixel);
    const int32_t t1 = int32_t((sequencer.ScrollX() + Width()) * sequencer.ticksPerPixel) + 1;
    firstBar = song ? std::clamp(song->GetBarAtTick(t0), 0, lastIndex) : 0;
    lastBar = song ? std::clamp(song->GetBarAtTick(t1), 0, lastIndex) : 0;
}

// A negative scroll zooms by 1 / f and any other by f, so a step each way cancels out unless a
// zoom limit intervenes.
void Sequencer::Viewport::HandleMouseWheel(PointerEventArgs& e)
{
    if (e.Handled())
        return;
    const float f = Settings::MouseWheelSpeedFactorLog2();
    sequencer.ZoomXAtLocation(e.X(), e.ScrollY() < 0 ? 1.0f / f : f);
    e.MarkHandled();
}

// Needs a song; the methods here call it only after checking for one. The bar may equal the song's
// length in bars, which gives the column where the song ends.
int32_t Sequencer::Viewport::BarStartColumn(int32_t bar) const
{
    return TickToPixelX(sequencer.song->GetBarStartInTicks(bar), true);
}

// Rounds the bar's length by itself, so it can differ by a pixel from the distance between two
// start columns. At 4 ticks per pixel a bar from tick 10 to 20 is 2 wide here, while its columns
// are 2 and 5.
int32_t Sequencer::Viewport::BarWidth(int32_t bar) const
{
    return int32_t(sequencer.song->GetBarLengthInTicks(bar) / sequencer.ticksPerPixel);
}

// True means that the point lies on a bar of a track, not that a pattern is there; callers ask
// hit.HasInstance() for that. On a row without a track the result is allowEmpty. The hit is reset
// first, but a failed call can still leave row or bar filled in.
bool Sequencer::Viewport::GetTrackAndPatternForPosition(Point p, PatternHit& hit, bool allowEmpty) const
{
    hit = PatternHit();
    const ostra::Song* song = sequencer.song;
    if (!song)
        return false;
    hit.row = PixelYToRow(p.y, true, false);
    if (hit.row < 0)
        return false;
    // The tick is not clamped, so that a point past the end of the song fails the range check
    // below instead of hitting the last bar.
    const int32_t bar = song->GetBarAtTick(PixelXToTick(p.x, true, false));
    if (bar < 0 || bar >= song->LengthInBars())
        return false;
    hit.bar = bar;
    hit.track = sequencer.RowTrack(hit.row);
    if (!hit.track)
        return allowEmpty;
    hit.key = MakeInstanceKey(hit.track->Id(), hit.track->FindPatternInstanceIndexAtBar(bar));
    return true;
}

// Blends linearly from the minimum margin at widths up to 20 to the maximum at 40 and above. A
// width of 30 gives t = 0.5, halfway between the two, so narrow blocks keep more room for moving.
int32_t Sequencer::Viewport::ResizeMarginForWidth(int32_t width)
{
    const float t = std::clamp((float(width) - 20.0f) / 20.0f, 0.0f, 1.0f);
    return int32_t(std::round(float(PatternMinResizeMarginX) * (1.0f - t) + float(PatternMaxResizeMarginX) * t));
}

// Gives null where there is no pattern instance. Otherwise a margin at each end resizes and the
// middle moves.
CaptureOperation* Sequencer::Viewport::GetCaptureOperationForPosition(Point p)
{
    PatternHit hit;
    if (!GetTrackAndPatternForPosition(p, hit) || !hit.HasInstance())
        return nullptr;
    const PatternInstance& instance = hit.track->PatternInstances()[size_t(InstanceKeyIndex(hit.key))];
    const int32_t x0 = BarStartColumn(instance.Bar);
    // A pattern reaching past the end of the song is treated as ending there, so its resize zone
    // stays within the song.
    const int32_t x1 = BarStartColumn(std::min(instance.BarPlusLen(), sequencer.song->LengthInBars()));
    const int32_t margin = ResizeMarginForWidth(x1 - x0);
    // The end zone first: on a narrow block it wins.
    if (p.x > x1 - margin)
        return &resizePattern;
    if (p.x < x0 + margin)
        return &resizePatternStart;
    return &movePattern;
}

// An instance that is already selected leaves the selection alone, so a group stays together when
// one of its members is pressed. True tells the caller that the selection was replaced.
bool Sequencer::Viewport::SelectSinglePatternIfNotInSelection(uint64_t key)
{
    if (sequencer.IsPatternInstanceSelected(key))
        return false;
    sequencer.ClearSelection(true);
    sequencer.AddPatternInstanceToSelection(key);
    return true;
}

// The capture state is shared by all controls, so the owner is compared too. Copy and instance
// drags do not count, although they use the same handler.
bool Sequencer::Viewport::IsMovingPatterns() const
{
    return Control::captureOperation == &movePattern && Control::captureControl == this;
}

// The song check here covers the helpers below, which use the song without testing it. The
// selection rectangle goes into the default command list before the patterns, so their blocks lie
// over it.
void Sequencer::Viewport::OnRender(GraphicsBase& g)
{
    if (!sequencer.song)
        return;
    int32_t firstRow, lastRow, firstBar, lastBar;
    GetVisibleArea(firstRow, lastRow, firstBar, lastBar);
    sequencer.RenderBackground(g, firstBar, lastBar, Height(), false);
    RenderSelectionRect(g);
    RenderDragPatterns(g, false);
    RenderPatterns(g, firstRow, lastRow, firstBar, lastBar);
    EditorUtils::RenderEditingContextLabel(*this, sequencer.editContext);
    RenderGizmos(g.ForegroundCommandList());
    sequencer.RenderPlayHead(g, false, Height(), 0);
}

// The upper bounds are exclusive: bars 2 to 5 cover 2, 3 and 4, since the right edge is the start
// column of bar 5. Bars are limited to the song's length, and a negative row bound stretches the
// rectangle to the top or bottom of the view.
void Sequencer::Viewport::RenderSelectionRect(GraphicsBase& g)
{
    if (!sequencer.IsSelectionRectValid())
        return;
    const ostra::Song& song = *sequencer.song;
    const int32_t barMax = std::min(sequencer.selectionRectBarMax, song.LengthInBars());
    const int32_t x0 = BarStartColumn(std::min(sequencer.selectionRectBarMin, song.LengthInBars()));
    const int32_t x1 = BarStartColumn(barMax);
    const int32_t y0 = sequencer.selectionRectRowMin < 0 ? 0 : RowToPixelY(sequencer.selectionRectRowMin, true);
    const int32_t y1 = sequencer.selectionRectRowMax < 0 ? Height() : RowToPixelY(sequencer.selectionRectRowMax, true);
    g.DefaultCommandList().FillRectangle(float(x0), float(y0), float(x1), float(y1),
                                         Theme::LightGreyColor1.Transparent(0x10));
}

void Sequencer::Viewport::RenderPatterns(GraphicsBase& g, int32_t firstRow, int32_t lastRow, int32_t firstBar,
                                         int32_t lastBar)
{
    const ostra::Song& song = *sequencer.song;
    CommandList& lines = g.BackgroundCommandList();
    CommandList& blocks = g.DefaultCommandList();
    CommandList& overlay = g.ForegroundCommandList();
    const Font* font = GetFonts().FontVerySmallBold;
    const int32_t h = sequencer.trackSizeY;
    // During any capture the marks for instances related to the selection are left out.
    const bool dragging = Control::captureOperation != nullptr;
    char digits[16];
    for (int32_t row = firstRow; row <= lastRow && row < sequencer.RowCount(); ++row) {
        const int32_t y = RowToPixelY(row, true);
        if (Track* track = sequencer.RowTrack(row)) {
            const Color channelColor = track->GetChannel()->GetColor();
            // The two searches close in on the visible bars from both sides. With one-bar patterns
            // at bars 0 and 8 and bars 3 to 6 in view, first is index 1 and last is index 0, so
            // the loop does not run. A negative result on either side means there is nothing to
            // draw.
            const int32_t first = track->FindPatternInstanceIndexAtBar(firstBar, PatternSearchMode::NextIfNotFound);
            const int32_t last = track->FindPatternInstanceIndexAtBar(lastBar, PatternSearchMode::PreviousIfNotFound);
            const auto& instances = track->PatternInstances();
            for (int32_t i = std::max(0, first); first >= 0 && i <= last; ++i) {
                const PatternInstance& instance = instances[size_t(i)];
                // Instances that begin before the song or run past its end are skipped whole.
                if (instance.Bar < 0 || instance.BarPlusLen() > song.LengthInBars())
                    continue;
                const uint64_t key = MakeInstanceKey(track->Id(), i);
                const int32_t x = BarStartColumn(instance.Bar);
                const int32_t w = BarStartColumn(instance.BarPlusLen()) - x;
                const bool selected = sequencer.IsPatternInstanceSelected(key);
                const bool related = !dragging && sequencer.IsPatternInstanceOfSelected(key);
                // An instance without a pattern still gets its block, in the channel's colour, but
                // neither number nor thumbnail.
                const Color patternColor = instance.Pattern ? instance.Pattern->Color() : channelColor;
                blocks.PushTranslation(float(x), float(y));
                blocks.FillRectangle(1.0f, 1.0f, float(w), float(h), patternColor.Transparent(0x20));
                if (instance.Pattern) {
                    std::snprintf(digits, sizeof(digits), "%03d", instance.Pattern->NameIndex());
                    // The number is left out when it would not fit in the block.
                    if (font->MeasureString(digits) < w)
                        blocks.DrawText(digits, font, 3.0f, 3.0f, selected || related ? Theme::WhiteColor : channelColor,
                                        TextLeft | TextDropShadow);
                }
                if (instance.Pattern)
                    RenderThumbnail(blocks, *track, *instance.Pattern,
                                    song.GetBarStartInTicks(instance.BarPlusLen()) -
                                        song.GetBarStartInTicks(instance.Bar),
                                    w, h);
                if (selected)
                    blocks.DrawRectangle(0.0f, 0.0f, float(w), float(h), Theme::WhiteColor, 3);
                blocks.PopTransform();
                if (related && bmpInstantiate) {
                    // This list has its own transform, so the translation is repeated. The black
                    // copy, one pixel down and right, forms a shadow under the white mark.
                    overlay.PushTranslation(float(x), float(y));
                    overlay.DrawTextureAtlasCentered(bmpInstantiate, 1.0f, 1.0f, float(w), float(h), imageScale,
                                                     Theme::BlackColor);
                    overlay.DrawTextureAtlasCentered(bmpInstantiate, 0.0f, 0.0f, float(w), float(h), imageScale,
                                                     Theme::WhiteColor);
                    overlay.PopTransform();
                }
            }
        }
        // Drawn for every row, including rows without a track.
        lines.DrawLine(0.0f, float(y + h), float(Width()), float(y + h), Theme::BlackColor);
    }
}

// Notes come as a cached bitmap and automation as a cached curve; other patterns stay plain
// blocks. The length comes from bar positions in the song, so the same pattern can need a
// different thumbnail where bars differ in length.
void Sequencer::Viewport::RenderThumbnail(CommandList& list, Track& track, Pattern& pattern, int32_t lengthInTicks,
                                          int32_t w, int32_t h)
{
    if (PianoRollPattern* notes = pattern.AsPianoRoll()) {
        PatternBitmapCache& cache = *sequencer.patternBitmapCache;
        PatternBitmapCache::TexCoords uv;
        const Texture* texture = cache.GetOrAddPattern(*notes, lengthInTicks, uv);
        if (!texture)
            return;
        const InstrumentChannel* channel = track.GetChannel()->AsInstrument();
        const Instrument* instrument = channel ? channel->GetInstrument() : nullptr;
        // The bitmap is stretched to the block's width, while its height comes from the cache.
        // Grey stands in when the channel has no instrument.
        list.DrawTexture(*texture, 1.0f, 1.0f, float(w - 1), float(cache.PatternCacheSizeY()), uv.u0, uv.v0, uv.u1,
                         uv.v1, TextureFlagsDefault, instrument ? instrument->GetColor() : Theme::LightGreyColor1);
    } else if (AutomationPattern* automation = pattern.AsAutomation()) {
        PatternGeometryCache& cache = *sequencer.patternGeometryCache;
        const std::span<const float> curve = cache.GetOrAddPattern(*automation, lengthInTicks);
        if (curve.empty())
            return;
        // The outline comes before the width check, so even the narrowest block with a curve keeps
        // its frame.
        list.DrawRectangle(0.0f, 0.0f, float(w), float(h), Theme::BlackColor, 1);
        // The curve is squeezed into the block's inside, which a block of
        // fewer than three pixels does not have.
        if (w < 3)
            return;
        // The curve runs in ticks, and the scale fits it into w - 2 pixels starting at 1. With
        // 0.25 pixels per tick and w = 100 the factor is 98 * 0.25 / 100 = 0.245, so 400 ticks
        // become 98 pixels and end at 99.
        list.PushTransform(1.0f, 1.0f, float((w - 2) * sequencer.pixelsPerTick / w), 1.0f);
        list.FillAreaBelowCurve(curve, float(cache.PatternCacheSizeY()),
                                track.GetChannel()->GetColor().Transparent(0x40));
        list.PopTransform();
    }
}

} // namespace ostra
