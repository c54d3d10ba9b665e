/*
 * Connects pointer input, note edits and drawing for the area where notes are laid out. A press
 * picks a capture operation, whose callback is told whether the drag is starting or ending,
 * converts pixels to ticks and note values, and edits the track through the piano roll. The static
 * capture fields hold values from the press; updates measure their offsets against them, so they
 * have to be set before a drag begins. Drawing uses the same track, selection and coordinate
 * conversions.
 */
#pragma once
// The note grid: 108 rows of note values over the song's ticks. Turns
// presses and drags into new notes and selections and previews the pitch.
#include <cstdint>
#include <memory>
#include <vector>

#include "controls/ClippedControl.h"
#include "controls/capture/CaptureOperation.h"
#include "editors/frame/SnapMode.h"
#include "editors/pianoroll/PianoRoll.h"
#include "model/song/PatternNoteIndex.h"
#include "render/types/RectangleF.h"

namespace ostra {

class CommandList;
class Shortcut;

// Selection, scroll, zoom and snapping are asked of the piano roll. What is kept here is the state
// of the current drag, the hover and preview helpers, and the measurements that drawing reuses.
class PianoRoll::Viewport : public ClippedControl {
public:
    static constexpr int32_t NoteMinResizeMarginX = 4;
    static constexpr int32_t NoteMaxResizeMarginX = 10;
    static constexpr float PreviewSeconds = 0.25f;
    static constexpr double DoubleClickKeepSeconds = 0.5;
    static constexpr int32_t ResizeThresholdPixels = 5;

    // Apart from the clear selection entry, the menu texts come in pairs, one for a single note
    // and one for a selection. ShowContextMenu picks the second kind once more than one note is
    // selected.
    static inline LocalizedString DeleteSelectedNotesContext, DeleteNoteContext, ToggleSelectedNoteAttackContext,
        ToggleNoteAttackContext, MakeNoteLinearSlideContext, MakeSelectedNoteLinearSlideContext,
        MakeFreqLinearSlideContext, MakeSelectedFreqLinearSlideContext, MakePeriodLinearSlideContext,
        MakeSelectedPeriodLinearSlideContext, ClearSlideContext, ClearSelectedSlideContext, ClearSelectionContext,
        ToggleArpeggioContext, ToggleSelectedArpeggioContext, ToggleManualReleaseContext,
        ToggleSelectedManualReleaseContext;
    static inline LocalizedString CreateNoteTooltip, DeleteNoteTooltip, RectangleSelectionTooltip, ZoomTooltip,
        PanTooltip, DuplicateNoteTooltip, MoveNoteTooltip, ResizeNoteTooltip, MoveSlideNoteTooltip,
        MoveManualReleaseTooltip, MoreOptionsTooltip;
    static const LocalizedTexts Texts;

    // State of the running drag, read by its callbacks: one drag runs at a time.
    static inline int32_t captureTick = 0;
    // Together with captureTick this names the grabbed note: drags without a handle look up the
    // note playing at this tick and value again on later updates, so both must keep their values
    // from the press.
    static inline int32_t captureNoteValue = 0;
    // For a handle drag this is the target before the drag; for a new slide SlideRoutine stores
    // the note's own value here. Other selected notes move by the difference, so dragging from 60
    // to 64 shifts them by 4.
    static inline int32_t captureSlideTarget = -1;
    static inline int32_t captureSlideExtension = 0;
    static inline int32_t captureManualRelease = 0;

    Viewport(const ControlContext& ctx, PianoRoll& editor);

    // Coordinates (pixels relative to the grid).
    int32_t PixelXToTick(int32_t x, bool applyScroll, bool clampToSong, SnapMode mode) const;
    // With applyScroll the result is a position in the view. Without it the result is the width of
    // a span of ticks, which is how arpeggio steps and slides are measured.
    float TickToPixelX(int32_t tick, bool applyScroll) const;
    int32_t PixelYToNoteValue(int32_t y, bool applyScroll, bool clamp) const;
    // Without center this is the lower edge of the row, so drawing subtracts NoteSizeY to reach
    // the top.
    float NoteValueToPixelY(int32_t value, bool applyScroll, bool center) const;
    void GetVisibleArea(int32_t& firstOctave, int32_t& octaveBound, int32_t& firstBar, int32_t& lastBar) const;

    Note* FindNotePlayingAtPosition(Point p, int32_t& startTick, PatternNoteIndex& location) const;
    CaptureOperation* GetCaptureOperationForPosition(Point p, PatternNoteIndex& location);
    // The width of a note's resize zones: 4 px up to 20 px wide, 10 from 40.
    static int32_t ResizeMarginForWidth(float noteWidth);
    bool SelectSingleNoteIfNotInSelection(PatternNoteIndex location);

    CaptureOperation& CreateNoteOperation() { return createNote; }
    CaptureOperation& SelectRectangleOperation() { return selectRectangle; }
    CaptureOperation& ResizeNoteOperation() { return resizeNote; }
    CaptureOperation& ResizeNoteStartOperation() { return resizeNoteStart; }
    CaptureOperation& MoveNoteOperation() { return moveNote; }
    CaptureOperation& MoveSlideNoteOperation() { return moveSlideNote; }
    CaptureOperation& CreateSlideNoteOperation() { return createSlideNote; }
    CaptureOperation& MoveManualReleaseOperation() { return moveManualRelease; }
    CaptureOperation& CreateManualReleaseOperation() { return createManualRelease; }
    CaptureOperation& CopyNoteOperation() { return copyNote; }

    // The handles: a slide's end, a manual release point, and the copy
    // handle below a selection of several notes.
    std::unique_ptr<CaptureGizmo> CreateGizmo(CaptureOperation* op, float scale, TextureAtlasRef img) override;
    void UpdateGizmos() override;

    void PlayPreviewNote(int32_t value);
    void ResetPreviewNote(bool stop);
    int32_t LastPreviewNoteValue() const { return lastPreviewNoteValue; }

    void OnRender(GraphicsBase& g) override;
    void GetCursor(Point windowPos, CursorHandle& cursor) override;
    void HandleWheel(PointerEventArgs& e);

protected:
    void OnPointerDown(PointerEventArgs& e) override;
    void OnPointerDownDelayed(PointerEventArgs& e) override;
    void OnPointerUp(PointerEventArgs& e) override;
    void OnPointerMove(PointerEventArgs& e) override;
    void OnPointerLeave() override;
    void OnMouseWheel(PointerEventArgs& e) override { HandleWheel(e); }
    void OnMouseDoubleClick(PointerEventArgs& e) override;
    void OnCaptureOperationStarting(Point p, CaptureOperation* op) override;

private:
    void CreateNote(PointerEventArgs& e, CaptureOperationState state);
    void SelectRectangle(PointerEventArgs& e, CaptureOperationState state);
    // Drags of existing notes and of their handles.
    void MoveNote(PointerEventArgs& e, CaptureOperationState state);
    void CopyNote(PointerEventArgs& e, CaptureOperationState state);
    void ResizeNoteStart(PointerEventArgs& e, CaptureOperationState state);
    void ResizeNote(PointerEventArgs& e, CaptureOperationState state);
    void MoveSlideNote(PointerEventArgs& e, CaptureOperationState state);
    void CreateSlideNote(PointerEventArgs& e, CaptureOperationState state);
    void MoveManualRelease(PointerEventArgs& e, CaptureOperationState state);
    void CreateManualRelease(PointerEventArgs& e, CaptureOperationState state);
    // Shared by MoveNote, CopyNote and ResizeNoteStart. The hint stops a resize from changing note
    // values, but whether notes are copied depends on the running operation and Ctrl, not on the
    // hint.
    void MoveRoutine(PointerEventArgs& e, CaptureOperationState state, NoteActionHint hint);
    void SlideRoutine(PointerEventArgs& e, CaptureOperationState state, bool create);
    void ReleaseRoutine(PointerEventArgs& e, CaptureOperationState state, bool create);
    // Opens a handle drag's step and takes the lock; false without an editable note.
    bool LockForHandleDrag(PatternNoteIndex location, bool multi, CaptureOperationState state);
    // Pairs with a LockForHandleDrag that returned true; the slide and release routines change
    // notes between the two calls.
    void UnlockAfterHandleDrag(PatternNoteIndex location, CaptureOperationState state);
    void UpdateSlideGizmo(Point pointer);
    void UpdateReleaseGizmo(Point pointer);
    void UpdateCopyGizmo();
    Point SlideGizmoPosition(int32_t noteStart, const Note& note) const;
    // Takes the note's own start in the song, with Tick() already added. The drawing methods take
    // the start of the pattern instance and add Tick() themselves.
    Point ReleaseGizmoPosition(int32_t noteStart, const Note& note) const;
    void ShowContextMenu(Note* note, PatternNoteIndex location);
    void UpdateHover(Point p);
    void UpdateTooltip(Point p);
    bool ReleaseModeIsManual() const;
    // A key of one of the shortcut's bindings held while pressing a note.
    bool ShortcutKeyHeld(const Shortcut* shortcut) const;

    // Drawing (PianoRollViewportDrawing.cpp).
    void MeasureLabels();
    void InitializeGeometries();
    void RenderBackground(GraphicsBase& g, int32_t firstOctave, int32_t octaveBound);
    void RenderVerticalGrid(GraphicsBase& g, int32_t firstBar, int32_t lastBar);
    void RenderSelectionRect(GraphicsBase& g);
    void RenderPatterns(GraphicsBase& g, int32_t firstOctave, int32_t octaveBound, int32_t firstBar, int32_t lastBar);
    void RenderTrackPatterns(GraphicsBase& g, PianoRollTrack& track, bool ghost, int32_t firstOctave,
                             int32_t octaveBound, int32_t firstBar, int32_t lastBar);
    void DrawPreviousNotesFromCache(CommandList& c, PianoRollTrack& track, int32_t instanceIndex, bool ghost,
                                    Color color);
    void DrawNote(CommandList& c, int32_t instanceStart, const Note& note, bool selected, bool ghost, Color color);
    void DrawNoteLabel(CommandList& c, int32_t instanceStart, const Note& note, const RectangleF& r);
    void DrawSlide(CommandList& c, const Note& note, const RectangleF& r, Color color);
    RectangleF GetNoteRectangle(int32_t instanceStart, const Note& note) const;

    PianoRoll& pianoRoll;
    int32_t lastPreviewNoteValue = -1;
    double lastCreatedNoteTime = -1000.0;
    int32_t lastCreatedNoteValue = -1;
    int32_t lastCreatedNoteTick = -1;
    bool setHoverToCaptureTick = false;
    bool createResizeThresholdMet = false;
    // Stays set once the pointer has left the starting row, so a move drag also previews the pitch
    // when it comes back to that row.
    bool captureChangedNoteValue = false;
    Point capturePressPosition;
    // The pressed note for new slides and release points, which have no handle to carry a
    // location.
    PatternNoteIndex captureNoteIndex;
    // MoveRoutine recognises the running drag by comparing addresses with these members, so
    // captureOperation has to point at the member itself and not at a copy.
    CaptureOperation createNote;
    CaptureOperation selectRectangle;
    CaptureOperation resizeNote;
    CaptureOperation resizeNoteStart;
    CaptureOperation moveNote;
    CaptureOperation createSlideNote;
    CaptureOperation createManualRelease;
    CaptureOperation moveSlideNote;
    CaptureOperation moveManualRelease;
    CaptureOperation copyNote;
    int32_t noteLabelSizeX = 0;
    int32_t noteGroupLabelSizeX = 0;
    int32_t noteNoAttackLabelSizeX = 0;
    int32_t noteLabelSizeY = 0;
    // The three shapes are x, y pairs with x from 0 to 1; DrawSlide stretches them to the slide's
    // length and interval.
    std::vector<float> slideGeoLin;
    std::vector<float> slideGeoCurvedUp;
    std::vector<float> slideGeoCurvedDown;
};

} // namespace ostra
