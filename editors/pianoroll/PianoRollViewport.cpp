/*
 * Turns pointer input on the note grid into note edits, and converts between pixels, ticks and
 * note values. A press is tested against gizmos, then notes, then held keys, and is handed to one
 * of the capture operations built in the constructor, which call back into the viewport while the
 * drag runs. OnCaptureOperationStarting records where the drag began, and the callbacks work from
 * that record. Cursor and tooltip use the same zone test as a plain press on a note, so the three
 * agree on what a drag there will do.
 */
#include "editors/pianoroll/PianoRollViewport.h"

#include <algorithm>

#include "app/OstraStudio.h"
#include "editors/frame/EditorUtils.h"
#include "editors/frame/TickColumns.h"
#include "editors/pianoroll/PianoRollCaptureGizmo.h"
#include "engine/players/InstrumentPlayer.h"
#include "model/instruments/Instrument.h"
#include "model/song/InstrumentChannel.h"
#include "model/song/Note.h"
#include "model/song/PianoRollTrack.h"
#include "model/song/Song.h"
#include "platform/settings/Settings.h"
#include "controls/window/ControlWindow.h"
#include "controls/menu/ContextMenuOption.h"
#include "controls/window/ToolkitApplication.h"
#include "platform/input/Shortcut.h"
#include "platform/log/Log.h"

namespace ostra {

const LocalizedTexts PianoRoll::Viewport::Texts{
    "PianoRoll.Viewport",
    {{"DeleteSelectedNotesContext", &DeleteSelectedNotesContext},
     {"DeleteNoteContext", &DeleteNoteContext},
     {"ToggleSelectedNoteAttackContext", &ToggleSelectedNoteAttackContext},
     {"ToggleNoteAttackContext", &ToggleNoteAttackContext},
     {"MakeNoteLinearSlideContext", &MakeNoteLinearSlideContext},
     {"MakeSelectedNoteLinearSlideContext", &MakeSelectedNoteLinearSlideContext},
     {"MakeFreqLinearSlideContext", &MakeFreqLinearSlideContext},
     {"MakeSelectedFreqLinearSlideContext", &MakeSelectedFreqLinearSlideContext},
     {"MakePeriodLinearSlideContext", &MakePeriodLinearSlideContext},
     {"MakeSelectedPeriodLinearSlideContext", &MakeSelectedPeriodLinearSlideContext},
     {"ClearSlideContext", &ClearSlideContext},
     {"ClearSelectedSlideContext", &ClearSelectedSlideContext},
     {"ClearSelectionContext", &ClearSelectionContext},
     {"ToggleArpeggioContext", &ToggleArpeggioContext},
     {"ToggleSelectedArpeggioContext", &ToggleSelectedArpeggioContext},
     {"ToggleManualReleaseContext", &ToggleManualReleaseContext},
     {"ToggleSelectedManualReleaseContext", &ToggleSelectedManualReleaseContext},
     {"CreateNoteTooltip", &CreateNoteTooltip},
     {"DeleteNoteTooltip", &DeleteNoteTooltip},
     {"RectangleSelectionTooltip", &RectangleSelectionTooltip},
     {"ZoomTooltip", &ZoomTooltip},
     {"PanTooltip", &PanTooltip},
     {"DuplicateNoteTooltip", &DuplicateNoteTooltip},
     {"MoveNoteTooltip", &MoveNoteTooltip},
     {"ResizeNoteTooltip", &ResizeNoteTooltip},
     {"MoveSlideNoteTooltip", &MoveSlideNoteTooltip},
     {"MoveManualReleaseTooltip", &MoveManualReleaseTooltip},
     {"MoreOptionsTooltip", &MoreOptionsTooltip}}};

namespace {

using Op = CaptureOperation;

// Adapts a viewport method to the callback type of a capture operation, dropping the float that
// the methods have no use for. The callback holds a plain pointer, which is sound because the
// operations are members of the viewport they point to.
CaptureOperation::Callback Bind(PianoRoll::Viewport* v, void (PianoRoll::Viewport::*f)(PointerEventArgs&,
                                                                                       CaptureOperationState))
{
    return [v, f](PointerEventArgs& e, CaptureOperationState s, float) { (v->*f)(e, s); };
}

} // namespace

// The flags set how each drag behaves. Creating a note has no threshold, so a mere click makes
// one, while moving has a small threshold, so that a click which only selects does not shift the
// note. Moving also updates on key presses, so a modifier pressed in mid-drag counts without a
// pointer move. The two resize operations scroll sideways only, as they change time and not pitch.
PianoRoll::Viewport::Viewport(const ControlContext& ctx, PianoRoll& editor)
    : ClippedControl(ctx),
      pianoRoll(editor),
      createNote(*this, Bind(this, &Viewport::CreateNote),
                 CaptureUpdateOnPointerMove | CaptureEndOnPointerUp | CaptureScrollNearEdgesX | CaptureScrollNearEdgesY,
                 {}, "CreateNote"),
      selectRectangle(*this, Bind(this, &Viewport::SelectRectangle),
                      CaptureThresholdMobileOnly | CaptureSupportsAbortStateMobileOnly | CaptureUpdateOnPointerMove |
                          CaptureEndOnPointerUp | CaptureScrollNearEdgesX | CaptureScrollNearEdgesY,
                      {}, "SelectRectangle"),
      resizeNote(*this, Bind(this, &Viewport::ResizeNote),
                 CaptureCursorSizeWE | CaptureGizmoMobileOnly | CaptureUpdateOnPointerMove | CaptureEndOnPointerUp |
                     CaptureScrollNearEdgesX,
                 "GizmoResizeE", "ResizeNote"),
      resizeNoteStart(*this, Bind(this, &Viewport::ResizeNoteStart),
                      CaptureCursorSizeWE | CaptureGizmoMobileOnly | CaptureUpdateOnPointerMove |
                          CaptureEndOnPointerUp | CaptureScrollNearEdgesX,
                      "GizmoResizeW", "ResizeNoteStart"),
      moveNote(*this, Bind(this, &Viewport::MoveNote),
               CaptureThresholdSmall | CaptureCursorMove | CaptureSupportsAbortStateMobileOnly |
                   CaptureUpdateOnPointerMove | CaptureUpdateOnKeyPress | CaptureEndOnPointerUp |
                   CaptureScrollNearEdgesX | CaptureScrollNearEdgesY,
               {}, "MoveNote"),
      createSlideNote(*this, Bind(this, &Viewport::CreateSlideNote),
                      CaptureThreshold | CaptureCursorMove | CaptureUpdateOnPointerMove | CaptureEndOnPointerUp |
                          CaptureScrollNearEdgesX | CaptureScrollNearEdgesY,
                      {}, "CreateSlideNote"),
      createManualRelease(*this, Bind(this, &Viewport::CreateManualRelease),
                          CaptureCursorSizeWE | CaptureUpdateOnPointerMove | CaptureEndOnPointerUp |
                              CaptureScrollNearEdgesX | CaptureScrollNearEdgesY,
                          {}, "CreateManualRelease"),
      moveSlideNote(*this, Bind(this, &Viewport::MoveSlideNote),
                    CaptureCursorMove | CaptureGizmoFlag | CaptureUpdateOnPointerMove | CaptureEndOnPointerUp |
                        CaptureScrollNearEdgesX | CaptureScrollNearEdgesY,
                    "GizmoMove", "MoveSlideNote"),
      moveManualRelease(*this, Bind(this, &Viewport::MoveManualRelease),
                        CaptureCursorMove | CaptureGizmoFlag | CaptureUpdateOnPointerMove | CaptureEndOnPointerUp |
                            CaptureScrollNearEdgesX | CaptureScrollNearEdgesY,
                        "GizmoResizeEW", "MoveManualRelease"),
      copyNote(*this, Bind(this, &Viewport::CopyNote),
               CaptureCursorMove | CaptureGizmoFlag | CaptureUpdateOnPointerMove | CaptureEndOnPointerUp |
                   CaptureScrollNearEdgesX | CaptureScrollNearEdgesY,
               "PatternCopy", "CopyNote")
{
    SetClipRegionEnabled(true);
    // Scrolling is applied by hand in the conversions below, through ScrollX and ScrollY; letting
    // the container scroll this control as well would count it twice.
    SetApplyContainerScrollX(false);
    SetApplyContainerScrollY(false);
    SetSupportsDoubleClick(true);
    resizeNote.SetTooltip("<MouseLeft><Drag> " + ResizeNoteTooltip.Value());
    resizeNoteStart.SetTooltip("<MouseLeft><Drag> " + ResizeNoteTooltip.Value());
    moveNote.SetTooltip("<MouseLeft><Drag> " + MoveNoteTooltip.Value());
    moveSlideNote.SetTooltip("<MouseLeft><Drag> " + MoveSlideNoteTooltip.Value());
    moveManualRelease.SetTooltip("<MouseLeft><Drag> " + MoveManualReleaseTooltip.Value());
    copyNote.SetTooltip("<MouseLeft><Drag> " + DuplicateNoteTooltip.Value());
    MeasureLabels();
    InitializeGeometries();
}

int32_t PianoRoll::Viewport::PixelXToTick(int32_t x, bool applyScroll, bool clampToSong, SnapMode mode) const
{
    // The sum is made in double, which holds every int32 pixel value exactly even when scrolled
    // far to the right, where float would start to round.
    int32_t tick =
        ColumnToTick(double(x) + (applyScroll ? double(pianoRoll.ScrollX()) : 0.0), pianoRoll.TicksPerPixel());
    if (mode != SnapMode::Off)
        tick = pianoRoll.SnapTick(tick, mode);
    // Clamping comes after snapping, since a snap can carry the tick past the end of the song.
    // Without a song the tick is returned unclamped.
    if (clampToSong)
        if (const ostra::Song* song = pianoRoll.Song())
            tick = ClampToSongTicks(tick, *song);
    return tick;
}

float PianoRoll::Viewport::TickToPixelX(int32_t tick, bool applyScroll) const
{
    const float column = TickToColumn(tick, pianoRoll.TicksPerPixel());
    return applyScroll ? column - float(pianoRoll.ScrollX()) : column;
}

// Rows count upwards from the bottom of the scrolled content, where note value 12 sits. With a
// content height of 1080 and rows of 10, y 1065 gives -15 / -10 = 1, so the value is 13.
int32_t PianoRoll::Viewport::PixelYToNoteValue(int32_t y, bool applyScroll, bool clamp) const
{
    const int32_t row = (y + (applyScroll ? pianoRoll.ScrollY() : 0) - pianoRoll.VirtualSizeY()) / -pianoRoll.NoteSizeY();
    const int32_t value = row + 12;
    // The range 12 to 119 covers 108 values, which is nine octaves. Hit tests ask for the
    // unclamped value.
    return clamp ? std::clamp(value, 12, 119) : value;
}

// Returns the lower edge of the note's row, or its middle when center is set. With a content
// height of 1080 and rows of 10, value 13 gives 1070, or 1065 centered; the upper edge is the
// result for the next higher value.
float PianoRoll::Viewport::NoteValueToPixelY(int32_t value, bool applyScroll, bool center) const
{
    const float y = float(pianoRoll.VirtualSizeY()) -
                    (float(value - 12) + (center ? 0.5f : 0.0f)) * float(pianoRoll.NoteSizeY());
    return applyScroll ? y - float(pianoRoll.ScrollY()) : y;
}

void PianoRoll::Viewport::GetVisibleArea(int32_t& firstOctave, int32_t& octaveBound, int32_t& firstBar,
                                         int32_t& lastBar) const
{
    const int32_t octave = pianoRoll.OctaveSizeY();
    // Height of the content hidden below the view, because octaves are counted from the bottom.
    const int32_t bottom = pianoRoll.VirtualSizeY() - pianoRoll.ScrollY() - Height();
    firstOctave = std::clamp(bottom / octave, 0, 9);
    // Rounded up, so it is the bound one past the last octave in view. With octaves of 120, a
    // bottom of 380 and a height of 400, the first octave is 3 and the bound is 7, which covers
    // octaves 3 to 6.
    octaveBound = std::clamp((bottom + Height() + octave - 1) / octave, 0, 9);
    // Without a song, or with one of no bars, both stay 0. Otherwise both are valid bar indices
    // and lastBar is included in the range, unlike octaveBound.
    firstBar = lastBar = 0;
    if (const ostra::Song* song = pianoRoll.Song(); song && song->LengthInBars() > 0) {
        // A tick left of the song's start is raised to 0 before the bar lookup, and a tick past
        // the end falls back to the last bar.
        firstBar = std::clamp(song->GetBarAtTick(std::max(PixelXToTick(0, true, false, SnapMode::Off), 0)), 0,
                              song->LengthInBars() - 1);
        lastBar = std::clamp(song->GetBarAtTick(std::max(PixelXToTick(Width(), true, false, SnapMode::Off), 0)), 0,
                             song->LengthInBars() - 1);
    }
}

Note* PianoRoll::Viewport::FindNotePlayingAtPosition(Point p, int32_t& startTick, PatternNoteIndex& location) const
{
    // Both outputs are reset first, so a caller without an open track sees tick 0 and an invalid
    // location.
    startTick = 0;
    location = PatternNoteIndex::Invalid;
    PianoRollTrack* track = pianoRoll.Track();
    if (!track)
        return nullptr;
    // Neither coordinate is snapped or clamped. Snapping could pick a neighbouring note, and
    // clamping would let a point above the grid hit a note in the top row.
    const int32_t tick = PixelXToTick(p.x, true, false, SnapMode::Off);
    const int32_t value = PixelYToNoteValue(p.y, true, false);
    return track->FindNotePlayingAt(tick, value, location, startTick);
}

// Blends between the two margins by note width, so that a short note keeps room in the middle for
// moving. Up to 20 pixels wide gives the minimum, from 40 the maximum, and 30 lies halfway between
// them.
int32_t PianoRoll::Viewport::ResizeMarginForWidth(float noteWidth)
{
    const float t = std::clamp((noteWidth - 20.0f) / 20.0f, 0.0f, 1.0f);
    return EditorUtils::Nearest((1.0f - t) * float(NoteMinResizeMarginX) + t * float(NoteMaxResizeMarginX));
}

// Splits a note into an end zone, a start zone and a middle that moves it. Returns null on an
// empty cell; location is filled by the hit test either way.
CaptureOperation* PianoRoll::Viewport::GetCaptureOperationForPosition(Point p, PatternNoteIndex& location)
{
    int32_t start = 0;
    const Note* note = FindNotePlayingAtPosition(p, start, location);
    if (!note)
        return nullptr;
    const float x0 = TickToPixelX(start, true), x1 = TickToPixelX(start + note->Duration(), true);
    const int32_t margin = ResizeMarginForWidth(x1 - x0);
    // The end zone first: on a narrow note it wins.
    if (float(p.x) > x1 - float(margin))
        return &resizeNote;
    if (float(p.x) < x0 + float(margin))
        return &resizeNoteStart;
    return &moveNote;
}

// Makes the note the only selected one, unless it is already part of the selection. Leaving a
// selection alone is what lets a drag or a menu act on several notes at once. Returns whether the
// selection changed.
bool PianoRoll::Viewport::SelectSingleNoteIfNotInSelection(PatternNoteIndex location)
{
    if (pianoRoll.IsNoteSelected(location))
        return false;
    pianoRoll.ClearSelection();
    pianoRoll.ClearSelectionRect();
    pianoRoll.AddNoteToSelection(location);
    MarkDirty();
    return true;
}

bool PianoRoll::Viewport::ShortcutKeyHeld(const Shortcut* shortcut) const
{
    const ControlWindow* window = ParentWindow();
    if (!shortcut || !window)
        return false;
    // One held key is enough, even if the shortcut lists several; Unknown entries are skipped.
    return std::any_of(shortcut->KeyValues.begin(), shortcut->KeyValues.end(),
                       [window](Keys key) { return key != Keys::Unknown && window->IsKeyHeld(key); });
}

// Release mode 1 counts as manual. A missing channel or instrument gives false, so no release drag
// starts.
bool PianoRoll::Viewport::ReleaseModeIsManual() const
{
    const InstrumentChannel* channel = pianoRoll.Channel();
    const Instrument* instrument = channel ? channel->GetInstrument() : nullptr;
    return instrument && instrument->ReleaseMode() == 1;
}

// The tests run from most to least specific: gizmo, empty cell, Shift, the held shortcut keys, and
// last the zones of the note. Each match returns, so a press has one effect only.
void PianoRoll::Viewport::OnPointerDown(PointerEventArgs& e)
{
    if (e.Handled() || !(e.Left() || e.Right()))
        return;
    int32_t start = 0;
    PatternNoteIndex location;
    Note* note = FindNotePlayingAtPosition(e.Position(), start, location);
    if (e.Left()) {
        // Gizmos come before notes, so one lying over a note can still be grabbed.
        if (CaptureGizmo* gizmo = FindGizmoAtPosition(e.Position(), false); gizmo && gizmo->Operation) {
            StartCaptureOperation(e, gizmo->Operation);
            return;
        }
        if (!note) {
            const ostra::Song* song = pianoRoll.Song();
            // Right of the song's end nothing is created.
            if (song && PixelXToTick(e.X(), true, false, SnapMode::Off) < song->LengthInTicks())
                StartCaptureOperation(e, &createNote);
            return;
        }
        if (ParentWindow() && HasModifier(GetModifierKeys(), ModifierKeys::Shift)) {
            pianoRoll.DeleteSingleNote(location);
            return;
        }
        if (ShortcutKeyHeld(Settings::AttackShortcut)) {
            // The second argument is true when the note belongs to the selection, so the toggle
            // can cover the selected notes as well.
            pianoRoll.ToggleNoteAttack(location, pianoRoll.IsNoteSelected(location));
            return;
        }
        if (ShortcutKeyHeld(Settings::SlideNoteShortcut)) {
            StartCaptureOperation(e, &createSlideNote);
            return;
        }
        if (ShortcutKeyHeld(Settings::ReleaseNoteShortcut)) {
            // The press ends here even when the release mode is not manual, so holding this key
            // never turns into an ordinary move.
            if (ReleaseModeIsManual())
                StartCaptureOperation(e, &createManualRelease);
            return;
        }
        PatternNoteIndex hit;
        if (CaptureOperation* op = GetCaptureOperationForPosition(e.Position(), hit)) {
            // Selected before the drag starts, so the drag acts on the pressed note, or on the
            // whole selection if the note was in it.
            SelectSingleNoteIfNotInSelection(location);
            StartCaptureOperation(e, op);
        }
        return;
    }
    // On an empty cell a right press may become a rectangle drag or just a click for the menu, so
    // the decision is put off. On a note no rectangle can start and no delay is needed.
    if (!note)
        e.DelayRightClick();
}

// Starts the rectangle selection once a delayed right press comes through. The hit test is
// repeated, so that it starts only on an empty cell.
void PianoRoll::Viewport::OnPointerDownDelayed(PointerEventArgs& e)
{
    if (!e.Right() || e.Handled())
        return;
    int32_t start = 0;
    PatternNoteIndex location;
    if (!FindNotePlayingAtPosition(e.Position(), start, location))
        StartCaptureOperation(e, &selectRectangle);
}

void PianoRoll::Viewport::OnPointerUp(PointerEventArgs& e)
{
    UpdateHover(e.Position());
    // A right release that belongs to the viewport's own running drag, such as a rectangle
    // selection, must not open the menu as well.
    if (!e.Right() || (HasCaptureOperation() && &captureOperation->Owner() == this))
        return;
    int32_t start = 0;
    PatternNoteIndex location;
    Note* note = FindNotePlayingAtPosition(e.Position(), start, location);
    // The clicked note is selected first, so the menu deals with it or with the selection it is
    // part of. On an empty cell the menu gets a null note.
    if (note)
        SelectSingleNoteIfNotInSelection(location);
    ShowContextMenu(note, location);
}

// Deletes the note under the pointer. A double click on an empty cell would otherwise undo itself,
// because its first click creates a note that the second one finds; the value, start tick and time
// of the last created note tell that case apart.
void PianoRoll::Viewport::OnMouseDoubleClick(PointerEventArgs& e)
{
    if (!e.Left() || e.Handled() || FindGizmoAtPosition(e.Position(), false))
        return;
    int32_t start = 0;
    PatternNoteIndex location;
    const Note* note = FindNotePlayingAtPosition(e.Position(), start, location);
    if (!note)
        return;
    const double now = ParentWindow() ? ParentWindow()->Now() : 0.0;
    // The double click whose first click made this note keeps it.
    if (note->Value() == lastCreatedNoteValue && start == lastCreatedNoteTick &&
        now - lastCreatedNoteTime <= DoubleClickKeepSeconds)
        return;
    pianoRoll.DeleteSingleNote(location);
}

void PianoRoll::Viewport::OnPointerMove(PointerEventArgs& e)
{
    UpdateHover(e.Position());
    UpdateTooltip(e.Position());
}

void PianoRoll::Viewport::OnPointerLeave() { pianoRoll.ClearHoverLocation(); }

void PianoRoll::Viewport::UpdateHover(Point p)
{
    // While this flag is set the hover mark stays on the cell where the drag began, instead of
    // following the pointer.
    if (setHoverToCaptureTick)
        pianoRoll.SetHoverLocation(captureTick, captureNoteValue);
    else
        pianoRoll.SetHoverLocation(PixelXToTick(p.x, true, false, SnapMode::Off), PixelYToNoteValue(p.y, true, false));
}

void PianoRoll::Viewport::HandleWheel(PointerEventArgs& e)
{
    if (e.Handled())
        return;
    const float factor = Settings::MouseWheelSpeedFactorLog2();
    // Scrolling down uses the reciprocal, so a step up and a step down cancel out; with a factor
    // of 2 the zoom doubles and then halves again. The pointer's column is passed along as the
    // place to zoom at.
    pianoRoll.ZoomXAtLocation(e.X(), e.ScrollY() >= 0 ? factor : 1.0f / factor);
    e.MarkHandled();
}

// Records the start of a drag for the callbacks: tick, note value, position, and the note beneath,
// if there is one.
void PianoRoll::Viewport::OnCaptureOperationStarting(Point p, CaptureOperation* op)
{
    // Cleared for each drag and filled in only for a gizmo that belongs to a note.
    captureSlideTarget = -1;
    if (op && op->Gizmo()) {
        // The gizmo's own position replaces the pointer's, so the drag starts from the gizmo and
        // not from the spot where it was grabbed.
        p = op->Gizmo()->VirtualPosition;
        const auto* gizmo = dynamic_cast<const PianoRollCaptureGizmo*>(op->Gizmo());
        if (const Note* note = gizmo && pianoRoll.Track() ? pianoRoll.Track()->GetNoteAt(gizmo->NoteIndex) : nullptr) {
            captureSlideTarget = note->SlideNoteTarget();
            captureSlideExtension = note->SlideExtension();
            captureManualRelease = note->ManualRelease();
        }
    }
    // Stored unsnapped and unclamped, so rounding or limits are left to whoever uses them.
    captureTick = PixelXToTick(p.x, true, false, SnapMode::Off);
    captureNoteValue = PixelYToNoteValue(p.y, true, false);
    capturePressPosition = p;
    createResizeThresholdMet = false;
    int32_t start = 0;
    // On an empty cell this leaves captureNoteIndex invalid; the start tick is not needed.
    FindNotePlayingAtPosition(p, start, captureNoteIndex);
}

void PianoRoll::Viewport::PlayPreviewNote(int32_t value)
{
    // A drag can ask for the same value many times over while the pointer stays in one row; the
    // note would restart each time without this test.
    if (value == lastPreviewNoteValue)
        return;
    OstraStudio* app = OstraStudio::StaticInstance;
    // The previous preview is silenced first, so that dragging across rows does not pile up notes.
    if (app && app->InstrumentPlayer())
        app->InstrumentPlayer()->StopAllNotes(false);
    if (app)
        app->PlayInstrumentNote(value, pianoRoll.Channel(), PreviewSeconds);
    lastPreviewNoteValue = value;
}

// Forgets the previewed note, so the next drag can sound the same value again. With stop false the
// note is left to play on; -1 means that no preview is remembered.
void PianoRoll::Viewport::ResetPreviewNote(bool stop)
{
    if (lastPreviewNoteValue < 0)
        return;
    if (OstraStudio* app = OstraStudio::StaticInstance; app && stop)
        app->StopOrReleaseIntrumentNote(lastPreviewNoteValue, pianoRoll.Channel());
    lastPreviewNoteValue = -1;
}

void PianoRoll::Viewport::SelectRectangle(PointerEventArgs& e, CaptureOperationState state)
{
    // Runs in the ending state too, so the release position still counts. Only the rectangle is
    // cleared afterwards; ClearSelection is not called, and the caught notes stay selected.
    pianoRoll.UpdateSelection(e.Position(), captureTick, captureNoteValue, false);
    if (state == CaptureOperationState::Ending)
        pianoRoll.ClearSelectionRect();
}

void PianoRoll::Viewport::GetCursor(Point windowPos, CursorHandle& cursor)
{
    // During a drag the cursor stays that of the operation, even when the pointer has left the
    // note or its zone.
    if (HasCaptureOperation() && &captureOperation->Owner() == this) {
        cursor = captureOperation->Cursor();
        return;
    }
    PatternNoteIndex location;
    if (CaptureOperation* op = GetCaptureOperationForPosition(WindowToControl(windowPos), location)) {
        cursor = op->Cursor();
        return;
    }
    ClippedControl::GetCursor(windowPos, cursor);
}

// Builds the text from the most specific hint to the most general: the gizmo's operation, then the
// note zone's operation, then the clicks possible here, and last the zoom and pan line.
void PianoRoll::Viewport::UpdateTooltip(Point p)
{
    std::string t;
    if (CaptureGizmo* gizmo = FindGizmoAtPosition(p, false); gizmo && gizmo->Operation)
        t = gizmo->Operation->Tooltip();
    PatternNoteIndex location;
    if (t.empty())
        if (CaptureOperation* op = GetCaptureOperationForPosition(p, location))
            t = op->Tooltip();
    int32_t start = 0;
    const bool onNote = FindNotePlayingAtPosition(p, start, location) != nullptr;
    // Puts a separator before each part except the first.
    auto append = [&t](const std::string& part) { t += (t.empty() ? "" : " - ") + part; };
    if (onNote)
        append("<MouseLeft><MouseLeft> " + DeleteNoteTooltip.Value());
    // Reached with an empty text only off the notes and gizmos, so the hints for creating and
    // selecting fit.
    if (t.empty() && !onNote)
        t = "<MouseLeft> " + CreateNoteTooltip.Value() + " - <MouseRight><Drag> " + RectangleSelectionTooltip.Value();
    // Also offered on an empty cell while notes are selected, since the menu opens there too.
    if (onNote || pianoRoll.AnyNotesSelected())
        append("<MouseRight> " + MoreOptionsTooltip.Value());
    t += "\n<MouseWheel> " + ZoomTooltip.Value() + " - <MouseWheel><Drag> " + PanTooltip.Value();
    SetToolTip(t);
}

} // namespace ostra
