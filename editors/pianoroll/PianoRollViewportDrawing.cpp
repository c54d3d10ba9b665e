/*
 * Paints the grid, the selection rectangle and the notes, and builds the note menu. OnRender works
 * out the visible octaves and bars once and hands them down, so that the loops can skip what lies
 * outside the view. RenderTrackPatterns serves both the edited track and the ghosted ones and
 * passes their notes to DrawNote, which places them with GetNoteRectangle and adds label and
 * slide. MeasureLabels and InitializeGeometries fill the sizes and shapes these methods read, so
 * both belong before the first drawing.
 */
#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "editors/frame/EditorUtils.h"
#include "editors/frame/SnapPreset.h"
#include "editors/pianoroll/PianoRollViewport.h"
#include "model/instruments/Instrument.h"
#include "model/song/InstrumentChannel.h"
#include "model/song/Note.h"
#include "model/song/PianoRollPattern.h"
#include "model/song/PianoRollTrack.h"
#include "model/song/Song.h"
#include "platform/Utils.h"
#include "render/CommandList.h"
#include "render/GraphicsBase.h"
#include "render/TextFlags.h"
#include "render/Theme.h"
#include "render/text/Fonts.h"
#include "controls/menu/ContextMenuOption.h"
#include "controls/window/ToolkitApplication.h"

namespace ostra {

namespace {

// Falls back to light grey when the track has no channel, the channel is not an instrument
// channel, or no instrument is set.
Color NoteColor(const PianoRollTrack& track)
{
    Channel* channel = track.GetChannel();
    const InstrumentChannel* instrumentChannel = channel ? channel->AsInstrument() : nullptr;
    const Instrument* instrument = instrumentChannel ? instrumentChannel->GetInstrument() : nullptr;
    return instrument ? instrument->GetColor() : Theme::LightGreyColor1;
}

// (x, y) pairs from (0, 0) to (1, h) through y = shape(x) for ten points.
template <typename Shape>
std::vector<float> SlideCurve(float h, Shape shape)
{
    std::vector<float> points;
    for (int i = 0; i < 10; i++) {
        const float x = float(i) / 9.0f;
        points.push_back(x);
        // The shapes passed in run from 0.5 to 2, whose logarithms to base 4 are -0.5 and 0.5.
        // Adding 0.5 therefore gives 0 at the left end and h at the right. A shape must stay above
        // 0 for the logarithm to exist.
        points.push_back((float(std::log(shape(x)) / std::log(4.0)) + 0.5f) * h);
    }
    return points;
}

} // namespace

// Measures sample texts once, so that DrawNoteLabel can decide whether a label fits without
// measuring it for each note. Without a font the sizes stay as they were.
void PianoRoll::Viewport::MeasureLabels()
{
    const Font* font = GetFonts().FontSmall;
    if (!font)
        return;
    noteLabelSizeX = font->MeasureString(" G#8 ");
    noteGroupLabelSizeX = font->MeasureString(" (0)");
    noteNoAttackLabelSizeX = font->MeasureString("...");
    noteLabelSizeY = font->GetCharInfo(U'8').height + 2;
}

void PianoRoll::Viewport::InitializeGeometries()
{
    const float h = float(pianoRoll.NoteSizeY());
    // A straight line needs just its two end points; the curved shapes are approximated by ten.
    slideGeoLin = {0.0f, 0.0f, 1.0f, h};
    // Rises slowly, then steeply; the other one the other way round.
    slideGeoCurvedUp = SlideCurve(h, [](float x) { return -0.6666667f / (x - 1.3333334f); });
    slideGeoCurvedDown = SlideCurve(h, [](float x) { return 1.5f * x + 0.5f; });
}

// The check for a track also covers the helpers below, which dereference Track() without testing
// it. The grid goes to the background list, selection and notes to the default list, and the
// handles to the foreground list, which keeps handles apart from the notes they belong to.
void PianoRoll::Viewport::OnRender(GraphicsBase& g)
{
    if (!pianoRoll.Track())
        return;
    int32_t firstOctave = 0, octaveBound = 0, firstBar = 0, lastBar = 0;
    GetVisibleArea(firstOctave, octaveBound, firstBar, lastBar);
    RenderBackground(g, firstOctave, octaveBound);
    RenderVerticalGrid(g, firstBar, lastBar);
    RenderSelectionRect(g);
    RenderPatterns(g, firstOctave, octaveBound, firstBar, lastBar);
    EditorUtils::RenderEditingContextLabel(*this, pianoRoll.EditContext());
    RenderGizmos(g.ForegroundCommandList());
    pianoRoll.RenderPlayHead(g, false, Height(), 0);
}

void PianoRoll::Viewport::RenderBackground(GraphicsBase& g, int32_t firstOctave, int32_t octaveBound)
{
    CommandList& c = g.BackgroundCommandList();
    const int32_t n = pianoRoll.NoteSizeY();
    const float w = float(Width());
    for (int32_t k = firstOctave; k < octaveBound; k++)
        for (int32_t i = 0; i < 12; i++) {
            // This is the row's lower edge, as values grow upwards and y grows downwards. With a
            // virtual height of 1080, octaves of 120, rows of 10 and no scroll, row 4 of octave 2
            // has y = 1080 - 240 - 40 = 800 and fills 790 to 800.
            const float y = float(pianoRoll.VirtualSizeY() - k * pianoRoll.OctaveSizeY() - pianoRoll.ScrollY() - i * n);
            if (!Utils::IsBlackKey(i))
                c.FillRectangle(0.0f, y - float(n), w, y, Theme::DarkGreyColor3);
            // Below C and between E and F two white keys meet.
            c.DrawLine(0.0f, y, w, y, (i == 0 || i == 5) ? Theme::BlackColor : Theme::DarkGreyColor1);
        }
}

void PianoRoll::Viewport::RenderVerticalGrid(GraphicsBase& g, int32_t firstBar, int32_t lastBar)
{
    // The grid gets this control's own tick conversion, so its lines scroll and zoom together with
    // the notes.
    EditorUtils::RenderPianoRollVerticalGrid(
        g.BackgroundCommandList(), GetTheme(), *pianoRoll.Track(),
        SnapPreset::Presets[size_t(pianoRoll.SnapPresetIndex())],
        [this](int32_t ticks, bool asPosition) { return TickToPixelX(ticks, asPosition); }, firstBar, lastBar,
        Height());
}

void PianoRoll::Viewport::RenderSelectionRect(GraphicsBase& g)
{
    if (!pianoRoll.IsSelectionRectValid())
        return;
    const float x0 = TickToPixelX(pianoRoll.SelectionTickMin(), true);
    const float x1 = TickToPixelX(pianoRoll.SelectionTickMax(), true);
    // A negative note bound means no limit on that side, so the rectangle runs to the edge of the
    // view.
    const float yBottom =
        pianoRoll.SelectionNoteMin() < 0 ? float(Height()) : NoteValueToPixelY(pianoRoll.SelectionNoteMin(), true, false);
    // Subtracting a row height includes the highest row in full: with both bounds on one note
    // whose lower edge is at 500 and rows of 10, the rectangle spans 490 to 500.
    const float yTop = pianoRoll.SelectionNoteMax() < 0
                           ? 0.0f
                           : NoteValueToPixelY(pianoRoll.SelectionNoteMax(), true, false) - float(pianoRoll.NoteSizeY());
    g.DefaultCommandList().FillRectangle(x0, yTop, x1, yBottom, Color::FromArgb(0x10, Theme::LightGreyColor1));
}

void PianoRoll::Viewport::RenderPatterns(GraphicsBase& g, int32_t firstOctave, int32_t octaveBound, int32_t firstBar,
                                         int32_t lastBar)
{
    PianoRollTrack& edited = *pianoRoll.Track();
    RenderTrackPatterns(g, edited, false, firstOctave, octaveBound, firstBar, lastBar);
    const std::set<int32_t>& ghosts = pianoRoll.GhostVisibleChannelIds();
    if (ghosts.empty() || !pianoRoll.Song())
        return;
    // Drawn after the edited track's notes, so over them.
    for (const auto& channel : pianoRoll.Song()->Channels()) {
        if (!channel->AsInstrument() || !ghosts.count(channel->Id()))
            continue;
        // The edited track is left out here because it has already been drawn with its normal
        // look.
        for (const auto& track : channel->Tracks())
            if (PianoRollTrack* other = track->AsPianoRoll(); other && other != &edited)
                RenderTrackPatterns(g, *other, true, firstOctave, octaveBound, firstBar, lastBar);
    }
}

// Notes from before the first visible instance are drawn first, then the instances up to and
// including lastBar. Selection is looked up for the edited track alone, because the selected
// locations refer to its instances.
void PianoRoll::Viewport::RenderTrackPatterns(GraphicsBase& g, PianoRollTrack& track, bool ghost, int32_t firstOctave,
                                              int32_t octaveBound, int32_t firstBar, int32_t lastBar)
{
    CommandList& c = g.DefaultCommandList();
    const Color color = NoteColor(track);
    const auto& instances = track.PatternInstances();
    const int32_t first = track.FindPatternInstanceIndexAtBar(firstBar, PatternSearchMode::NextIfNotFound);
    auto inView = [&](const Note& note) {
        // Octaves count from note value 12. A slide covers the range between its two ends, so one
        // from 30 to 70 spans octaves 1 to 4 and is still drawn when the view shows just octave 3.
        int32_t low = (note.Value() - 12) / 12, high = low;
        if (note.IsSlideNote()) {
            const int32_t target = (note.SlideNoteTarget() - 12) / 12;
            low = std::min(low, target);
            high = std::max(high, target);
        }
        return low <= octaveBound && high >= firstOctave;
    };
    // No instance starts at or after the first visible bar, but a long note from the last instance
    // may still reach into view.
    if (first < 0) {
        DrawPreviousNotesFromCache(c, track, int32_t(instances.size()) - 1, ghost, color);
    } else {
        DrawPreviousNotesFromCache(c, track, first - 1, ghost, color);
        for (int32_t i = first; i < int32_t(instances.size()) && instances[size_t(i)].Bar <= lastBar; i++) {
            const auto* pattern = static_cast<const PianoRollPattern*>(instances[size_t(i)].Pattern);
            if (!pattern)
                continue;
            const int32_t start = track.GetPatternInstanceStartTick(i);
            const int32_t length = track.GetPatternInstanceLengthInTick(i);
            // The loop ends at the first note at or past the instance's length, which relies on
            // the notes being in tick order.
            const auto& notes = pattern->Notes();
            // Notes past the instance's end are hidden.
            for (int32_t k = 0; k < int32_t(notes.size()) && notes[size_t(k)]->Tick() < length; k++)
                if (inView(*notes[size_t(k)]))
                    DrawNote(c, start, *notes[size_t(k)], !ghost && pianoRoll.IsNoteSelected(PatternNoteIndex(i, k)),
                             ghost, color);
        }
    }
    // Negative hover values mean that nothing is hovered. The outline comes after the track's
    // notes so that neighbours don't cover it.
    if (ghost || pianoRoll.HoverTick() < 0 || pianoRoll.HoverNoteValue() < 0)
        return;
    PatternNoteIndex location;
    int32_t start = 0;
    if (const Note* note = track.FindNotePlayingAt(pianoRoll.HoverTick(), pianoRoll.HoverNoteValue(), location, start)) {
        // The lookup returns the note's own start in the song, while GetNoteRectangle expects the
        // instance's start. For an instance at 384 and a note at tick 96, start is 480 and 384 is
        // passed on.
        const RectangleF r = GetNoteRectangle(start - note->Tick(), *note);
        c.DrawRectangle(r.x, r.y, r.Right(), r.Bottom(), Theme::WhiteColor, 3, true, true);
    }
}

// Draws long notes cached for the given instance, whose start lies left of the view. An index of
// -1 means that no instance comes before the first visible one; locations that no longer lead to a
// note are skipped.
void PianoRoll::Viewport::DrawPreviousNotesFromCache(CommandList& c, PianoRollTrack& track, int32_t instanceIndex,
                                                     bool ghost, Color color)
{
    if (instanceIndex < 0)
        return;
    for (PatternNoteIndex location : track.GetCachedLongNotes(instanceIndex)) {
        int32_t instanceStart = 0;
        if (const Note* note = track.GetNoteAt(location, instanceStart))
            DrawNote(c, instanceStart, *note, !ghost && pianoRoll.IsNoteSelected(location), ghost, color);
    }
}

RectangleF PianoRoll::Viewport::GetNoteRectangle(int32_t instanceStart, const Note& note) const
{
    const float x = TickToPixelX(instanceStart + note.Tick(), true);
    // The end goes through the same conversion as a start, so a note that follows directly begins
    // where this one ends.
    const float width = TickToPixelX(instanceStart + note.Tick() + note.Duration(), true) - x;
    const float height = float(pianoRoll.NoteSizeY());
    return RectangleF(x, NoteValueToPixelY(note.Value(), true, false) - height, width, height);
}

// Ghost notes get a faint body and their slide, but no arpeggio stripes, label or selection
// outline. The arpeggio speed comes from the edited channel, which fits because ghosts don't take
// that branch.
void PianoRoll::Viewport::DrawNote(CommandList& c, int32_t instanceStart, const Note& note, bool selected, bool ghost,
                                   Color color)
{
    const RectangleF r = GetNoteRectangle(instanceStart, note);
    const float x1 = r.Right(), y1 = r.Bottom(), n = r.height;
    const Color top = selected ? Color::Lerp(color, Theme::WhiteColor, 192) : color;
    const Color bottom = selected ? Color::Lerp(color, Theme::WhiteColor, 64) : color.Darken(50);
    const InstrumentChannel* channel = pianoRoll.Channel();
    if (note.Arpeggio() && !ghost && channel) {
        const Rational f = channel->ArpeggioFrequencyQuarterNotes();
        // Integer division can give 0: 1/4 becomes 24 ticks, but 1/128 becomes 0. That case, like
        // a zero denominator, is drawn as one body, since a step of 0 would keep the stripe loop
        // from advancing.
        const int32_t step = f.Denominator != 0 ? f.Numerator * 96 / f.Denominator : 0;
        if (step <= 0 || TickToPixelX(step, false) < 4.0f) {
            // Steps too narrow to tell apart: one translucent body.
            c.FillRectangleGradient(r.x, r.y, x1, y1, Color::FromArgb(0xA0, top), Color::FromArgb(0xA0, bottom), true, n);
        } else {
            float left = r.x;
            const int32_t noteStart = instanceStart + note.Tick();
            // Stripe edges are computed from the note's start, so rounding doesn't add up, and the
            // last stripe is cut at the note's end. With a step of 24 and a duration of 60 the
            // stripes cover 0 to 24, 24 to 48 and 48 to 60.
            for (int32_t t = step, k = 0; left < x1; t += step, k++) {
                const float right = std::min(TickToPixelX(noteStart + t, true), x1);
                const int alpha = k % 2 == 0 ? 0x7F : 0xFF;
                c.FillRectangleGradient(left, r.y, right, y1, Color::FromArgb(alpha, top), Color::FromArgb(alpha, bottom),
                                        true, n);
                left = right;
            }
        }
        c.DrawRectangle(r.x, r.y, x1, y1, Theme::BlackColor);
    } else if (ghost) {
        c.FillRectangle(r.x, r.y, x1, y1, Color::FromArgb(0x10, color));
    } else {
        c.FillRectangleGradient(r.x, r.y, x1, y1, top, bottom, true, n);
        c.DrawRectangle(r.x, r.y, x1, y1, Theme::BlackColor);
    }
    if (!ghost)
        DrawNoteLabel(c, instanceStart, note, r);
    if (note.IsSlideNote())
        DrawSlide(c, note, r, color);
    // Drawn last, so that body, label and slide don't cover the selection outline.
    if (selected && !ghost)
        c.DrawRectangle(r.x, r.y, x1, y1, Theme::WhiteColor, 3, true, true);
}

void PianoRoll::Viewport::DrawNoteLabel(CommandList& c, int32_t instanceStart, const Note& note, const RectangleF& r)
{
    std::string label = Note::GetFriendlyName(note.Value());
    // Adds up the measured sizes of the parts the label contains. If the sum doesn't fit, the
    // label is left out as a whole and not cut short.
    int32_t needed = noteLabelSizeX;
    if (pianoRoll.UsesGeneratorGroups()) {
        label += " (" + std::to_string(note.GeneratorGroup()) + ")";
        needed += noteGroupLabelSizeX;
    }
    if (note.NoAttack()) {
        label = "..." + label;
        needed += noteNoAttackLabelSizeX;
    }
    // Starts as the full width and shrinks when a release dot is drawn: in a note 80 pixels wide
    // with its dot at 20, the label has 20 pixels. The dot itself appears even if the label
    // doesn't fit.
    float available = r.width;
    if (note.ManualRelease() > 0 && ReleaseModeIsManual()) {
        const float releaseX = TickToPixelX(instanceStart + note.Tick() + note.ManualRelease(), true);
        c.FillCircle(releaseX, r.y + float(int32_t(r.height) / 2), int32_t(r.height) / 6, Color::FromArgb(0xD0, Theme::BlackColor),
                     true);
        // The text must end before the release dot.
        available = releaseX - r.x;
    }
    const Font* font = GetFonts().FontSmall;
    if (font && available >= float(needed) && r.height >= float(noteLabelSizeY))
        c.DrawText(label, font, r.x + float(GetTheme().MarginSmall), r.y + 1.0f, Theme::BlackColor, TextMiddleLeft,
                   0.0f, r.height);
}

void PianoRoll::Viewport::DrawSlide(CommandList& c, const Note& note, const RectangleF& r, Color color)
{
    // The extension lets the shape run past the note's body: a duration of 48 with an extension of
    // 24 is drawn 72 ticks long.
    const int32_t total = note.Duration() + note.SlideExtension();
    const int32_t d = note.SlideNoteTarget() - note.Value();
    // The curves measure the distance from the note's own value, so a falling slide needs the
    // opposite curve to a rising one in the same mode.
    const std::vector<float>* shape = &slideGeoLin;
    // Linear in frequency bends one way, linear in period the other.
    if (note.SlideNoteMode() == 1)
        shape = d > 0 ? &slideGeoCurvedDown : &slideGeoCurvedUp;
    else if (note.SlideNoteMode() == 2)
        shape = d > 0 ? &slideGeoCurvedUp : &slideGeoCurvedDown;
    // A rising slide starts at the note's top edge and gets a negative vertical scale, because y
    // grows downwards; a falling one starts at the bottom edge. From 60 to 63, d is 3 and the
    // scale is -3 times ZoomY.
    c.PushTransform(r.x, r.y + (d > 0 ? 0.0f : float(pianoRoll.NoteSizeY())), TickToPixelX(total, false),
                    float(-d) * pianoRoll.ZoomY());
    c.FillAreaBelowCurve(*shape, 0.0f, Color::FromArgb(0x10, color), true);
    c.PopTransform();
}

// The note entries need both a note and a valid location, while clearing the selection is also
// offered on an empty spot. The callbacks keep the location and not the note pointer.
void PianoRoll::Viewport::ShowContextMenu(Note* note, PatternNoteIndex location)
{
    std::vector<ContextMenuOption> options;
    // The callbacks capture this reference and may run after the method has returned; it refers to
    // the piano roll itself, not to a local object.
    PianoRoll& roll = pianoRoll;
    const bool multiple = roll.SelectedNotes().Size() > 1;
    if (note && location.IsValid()) {
        if (multiple)
            options.emplace_back("MenuDeleteSelection", DeleteSelectedNotesContext.Value(),
                                 [&roll] { roll.DeleteSelectedNotes(true, true); });
        else
            options.emplace_back("MenuDelete", DeleteNoteContext.Value(), [&roll, location] { roll.DeleteSingleNote(location); });
        // One sliding note in the selection is enough to offer clearing slides for the whole
        // selection.
        bool anySlide = note->IsSlideNote();
        bool anyRelease = false;
        if (multiple && roll.Track())
            for (const auto& [selected, value] : roll.SelectedNotes().Entries())
                if (const Note* other = roll.Track()->GetNoteAt(selected)) {
                    anySlide = anySlide || other->IsSlideNote();
                    anyRelease = anyRelease || other->ManualRelease() > 0;
                }
        auto pick = [multiple](const LocalizedString& many, const LocalizedString& one) {
            return multiple ? many.Value() : one.Value();
        };
        // The last argument is the slide mode, with -1 to clear the slide; 0, 1 and 2 are the
        // modes that DrawSlide tells apart.
        if (anySlide)
            options.emplace_back("SlideClear", pick(ClearSelectedSlideContext, ClearSlideContext),
                                 [&roll, location, multiple] { roll.SetSlideNote(location, multiple, -1); },
                                 SeparatorBefore);
        // The separator belongs above the first slide entry, so it moves here when there is no
        // slide to clear.
        options.emplace_back("Slide", pick(MakeSelectedNoteLinearSlideContext, MakeNoteLinearSlideContext),
                             [&roll, location, multiple] { roll.SetSlideNote(location, multiple, 0); },
                             anySlide ? SeparatorNone : SeparatorBefore);
        options.emplace_back("SlideConvex", pick(MakeSelectedFreqLinearSlideContext, MakeFreqLinearSlideContext),
                             [&roll, location, multiple] { roll.SetSlideNote(location, multiple, 1); });
        options.emplace_back("SlideConcave", pick(MakeSelectedPeriodLinearSlideContext, MakePeriodLinearSlideContext),
                             [&roll, location, multiple] { roll.SetSlideNote(location, multiple, 2); },
                             SeparatorAfter);
        options.emplace_back("MenuToggleArp", pick(ToggleSelectedArpeggioContext, ToggleArpeggioContext),
                             [&roll, location, multiple] { roll.ToggleArpeggio(location, multiple); }, SeparatorBefore);
        options.emplace_back("MenuToggleAttack", pick(ToggleSelectedNoteAttackContext, ToggleNoteAttackContext),
                             [&roll, location, multiple] { roll.ToggleNoteAttack(location, multiple); });
        if (anyRelease || ReleaseModeIsManual())
            options.emplace_back("ReleasePoint", pick(ToggleSelectedManualReleaseContext, ToggleManualReleaseContext),
                                 [&roll, location, multiple] { roll.ToggleManualRelease(location, multiple); });
    }
    if (roll.AnyNotesSelected())
        options.emplace_back("MenuClearSelection", ClearSelectionContext.Value(), [&roll] { roll.ClearSelection(); },
                             SeparatorBefore);
    // With neither a note nor a selection the list is empty and no menu opens.
    if (!options.empty() && App())
        App()->ShowContextMenuAsync(std::move(options), ContextMenuAllowCaptureOperations, Color());
}

} // namespace ostra
