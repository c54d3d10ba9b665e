#include <algorithm>
#include <string>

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

Color NoteColor(const PianoRollTrack& track)
{
    Channel* channel = track.GetChannel();
    const InstrumentChannel* instrumentChannel = channel ? channel->AsInstrument() : nullptr;
    const Instrument* instrument = instrumentChannel ? instrumentChannel->GetInstrument() : nullptr;
    return instrument ? instrument->GetColor() : Theme::LightGreyColor1;
}

} // namespace

void PianoRoll::Viewport::OnRender(GraphicsBase& g)
{
    if (!pianoRoll.Track())
        return;
    RenderRows(g);
    int32_t firstOctave = 0, octaveBound = 0, firstBar = 0, lastBar = 0;
    GetVisibleArea(firstOctave, octaveBound, firstBar, lastBar);
    EditorUtils::RenderPianoRollVerticalGrid(
        g.BackgroundCommandList(), GetTheme(), *pianoRoll.Track(),
        SnapPreset::Presets[size_t(pianoRoll.SnapPresetIndex())],
        [this](int32_t ticks, bool asPosition) { return TickToPixelX(ticks, asPosition); }, firstBar, lastBar,
        Height());
    RenderSelectionRect(g);
    RenderNotes(g);
    EditorUtils::RenderEditingContextLabel(*this, pianoRoll.EditContext());
    RenderGizmos(g.ForegroundCommandList());
    pianoRoll.RenderPlayHead(g, false, Height(), 0);
}

void PianoRoll::Viewport::RenderRows(GraphicsBase& g)
{
    CommandList& c = g.BackgroundCommandList();
    const int32_t n = pianoRoll.NoteSizeY();
    const float w = float(Width());
    int32_t firstOctave = 0, octaveBound = 0, firstBar = 0, lastBar = 0;
    GetVisibleArea(firstOctave, octaveBound, firstBar, lastBar);
    for (int32_t k = firstOctave; k < octaveBound; k++)
        for (int32_t i = 0; i < 12; i++) {
            const float y = float(pianoRoll.VirtualSizeY() - k * pianoRoll.OctaveSizeY() - pianoRoll.ScrollY() - i * n);
            if (!Utils::IsBlackKey(i))
                c.FillRectangle(0.0f, y - float(n), w, y, Theme::DarkGreyColor3);
            // Below C and between E and F two white keys meet.
            c.DrawLine(0.0f, y, w, y, (i == 0 || i == 5) ? Theme::BlackColor : Theme::DarkGreyColor1);
        }
}

void PianoRoll::Viewport::RenderSelectionRect(GraphicsBase& g)
{
    if (!pianoRoll.IsSelectionRectValid())
        return;
    const float x0 = TickToPixelX(pianoRoll.SelectionTickMin(), true);
    const float x1 = TickToPixelX(pianoRoll.SelectionTickMax(), true);
    const float yBottom =
        pianoRoll.SelectionNoteMin() < 0 ? float(Height()) : NoteValueToPixelY(pianoRoll.SelectionNoteMin(), true, false);
    const float yTop = pianoRoll.SelectionNoteMax() < 0
                           ? 0.0f
                           : NoteValueToPixelY(pianoRoll.SelectionNoteMax(), true, false) - float(pianoRoll.NoteSizeY());
    g.DefaultCommandList().FillRectangle(x0, yTop, x1, yBottom, Color::FromArgb(0x10, Theme::LightGreyColor1));
}

void PianoRoll::Viewport::RenderNotes(GraphicsBase& g)
{
    PianoRollTrack& track = *pianoRoll.Track();
    CommandList& c = g.DefaultCommandList();
    const Color color = NoteColor(track);
    const Font* font = GetFonts().FontSmall;
    const int32_t n = pianoRoll.NoteSizeY();
    const int32_t labelSizeX = font ? font->MeasureString(" G#8 ") : 0;
    const int32_t noAttackSizeX = font ? font->MeasureString("...") : 0;
    const int32_t labelSizeY = font ? font->GetCharInfo(U'8').height + 2 : 0;
    const InstrumentChannel* channel = pianoRoll.Channel();
    int32_t firstOctave = 0, octaveBound = 0, firstBar = 0, lastBar = 0;
    GetVisibleArea(firstOctave, octaveBound, firstBar, lastBar);

    auto drawNote = [&](int32_t start, const Note& note, bool selected) {
        const float x0 = TickToPixelX(start + note.Tick(), true);
        const float x1 = TickToPixelX(start + note.Tick() + note.Duration(), true);
        const float y = NoteValueToPixelY(note.Value(), true, false) - float(n);
        if (x1 < 0.0f || x0 > float(Width()))
            return;
        const Color top = selected ? Color::Lerp(color, Theme::WhiteColor, 192) : color;
        const Color bottom = selected ? Color::Lerp(color, Theme::WhiteColor, 64) : color.Darken(50);
        const bool arpeggio = note.Arpeggio() && channel;
        float stepWidth = 0.0f;
        int32_t step = 0;
        if (arpeggio) {
            const Rational f = channel->ArpeggioFrequencyQuarterNotes();
            step = f.Denominator != 0 ? f.Numerator * 96 / f.Denominator : 0;
            stepWidth = TickToPixelX(step, false);
        }
        if (arpeggio && stepWidth < 4.0f) {
            c.FillRectangleGradient(x0, y, x1, y + float(n), Color::FromArgb(0xA0, top), Color::FromArgb(0xA0, bottom),
                                    true, float(n));
        } else if (arpeggio && step > 0) {
            float left = x0;
            int32_t k = 0;
            for (int32_t t = step; left < x1; t += step, k++) {
                const float right = std::min(TickToPixelX(start + note.Tick() + t, true), x1);
                const int alpha = k % 2 == 0 ? 0x7F : 0xFF;
                c.FillRectangleGradient(left, y, right, y + float(n), Color::FromArgb(alpha, top),
                                        Color::FromArgb(alpha, bottom), true, float(n));
                left = right;
            }
        } else {
            c.FillRectangleGradient(x0, y, x1, y + float(n), top, bottom, true, float(n));
        }
        c.DrawRectangle(x0, y, x1, y + float(n), Theme::BlackColor);
        std::string label = Note::GetFriendlyName(note.Value());
        int32_t needed = labelSizeX;
        if (note.NoAttack()) {
            label = "..." + label;
            needed += noAttackSizeX;
        }
        // Labels only where they fit.
        if (font && x1 - x0 >= float(needed) && n >= labelSizeY)
            c.DrawText(label, font, x0 + float(GetTheme().MarginSmall), y + 1.0f, Theme::BlackColor, TextMiddleLeft,
                       0.0f, float(n));
        if (selected)
            c.DrawRectangle(x0, y, x1, y + float(n), Theme::WhiteColor, 3, true, true);
    };
    auto visible = [&](const Note& note) {
        const int32_t octave = (note.Value() - 12) / 12;
        return octave <= octaveBound && octave >= firstOctave;
    };
    auto drawLongNotesBefore = [&](int32_t instance) {
        if (instance < 0)
            return;
        for (PatternNoteIndex location : track.GetCachedLongNotes(instance)) {
            int32_t start = 0;
            if (const Note* note = track.GetNoteAt(location, start); note && visible(*note))
                drawNote(start, *note, pianoRoll.IsNoteSelected(location));
        }
    };

    const auto& instances = track.PatternInstances();
    const int32_t first = track.FindPatternInstanceIndexAtBar(firstBar, PatternSearchMode::NextIfNotFound);
    if (first < 0) {
        drawLongNotesBefore(int32_t(instances.size()) - 1);
        return;
    }
    drawLongNotesBefore(first - 1);
    for (int32_t i = first; i < int32_t(instances.size()) && instances[size_t(i)].Bar <= lastBar; i++) {
        const auto* pattern = static_cast<const PianoRollPattern*>(instances[size_t(i)].Pattern);
        if (!pattern)
            continue;
        const int32_t start = track.GetPatternInstanceStartTick(i);
        const int32_t length = track.GetPatternInstanceLengthInTick(i);
        const auto& notes = pattern->Notes();
        // Notes past the instance's end are hidden.
        for (int32_t k = 0; k < int32_t(notes.size()) && notes[size_t(k)]->Tick() < length; k++)
            if (visible(*notes[size_t(k)]))
                drawNote(start, *notes[size_t(k)], pianoRoll.IsNoteSelected(PatternNoteIndex(i, k)));
    }
    if (pianoRoll.HoverTick() >= 0 && pianoRoll.HoverNoteValue() >= 0) {
        PatternNoteIndex location;
        int32_t start = 0;
        if (const Note* note = track.FindNotePlayingAt(pianoRoll.HoverTick(), pianoRoll.HoverNoteValue(), location, start)) {
            const float x0 = TickToPixelX(start, true), x1 = TickToPixelX(start + note->Duration(), true);
            const float y = NoteValueToPixelY(note->Value(), true, false) - float(n);
            c.DrawRectangle(x0, y, x1, y + float(n), Theme::WhiteColor, 3, true, true);
        }
    }
}

void PianoRoll::Viewport::ShowContextMenu(Note* note, PatternNoteIndex location)
{
    std::vector<ContextMenuOption> options;
    PianoRoll& roll = pianoRoll;
    const bool multiple = roll.SelectedNotes().Size() > 1;
    if (note && location.IsValid()) {
        if (multiple)
            options.emplace_back("MenuDeleteSelection", DeleteSelectedNotesContext.Value(),
                                 [&roll] { roll.DeleteSelectedNotes(true, true); });
        else
            options.emplace_back("MenuDelete", DeleteNoteContext.Value(), [&roll, location] { roll.DeleteSingleNote(location); });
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
        if (anySlide)
            options.emplace_back("SlideClear", pick(ClearSelectedSlideContext, ClearSlideContext),
                                 [&roll, location, multiple] { roll.SetSlideNote(location, multiple, -1); },
                                 SeparatorBefore);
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
    if (!options.empty() && App())
        App()->ShowContextMenuAsync(std::move(options), ContextMenuAllowCaptureOperations, Color());
}

} // namespace ostra
