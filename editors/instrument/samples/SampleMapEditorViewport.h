#pragma once
// The key grid of the sample-map editor and the keyboard beside it.
#include <cstdint>
#include <memory>

#include "controls/ClippedControl.h"
#include "controls/capture/CaptureOperation.h"
#include "editors/instrument/samples/SampleMapEditor.h"
#include "editors/pianoroll/VerticalPiano.h"

namespace ostra {

class SampleMapEditorCaptureGizmo;

class SampleMapEditor::Piano : public VerticalPiano {
public:
    Piano(const ControlContext& ctx, SampleMapEditor& editor);

    int32_t NoteSizeY() const override { return editor.NoteSizeY(); }
    void GetMinMaxVisibleOctave(int32_t& first, int32_t& bound) const override;
    void OnRender(GraphicsBase& g) override;

protected:
    void OnMouseWheel(PointerEventArgs& e) override;

private:
    SampleMapEditor& editor;
};

class SampleMapEditor::Viewport : public ClippedControl {
public:
    static inline LocalizedString MapSampleTooltip, MoveEntryTooltip, SelectTooltip, MoreOptionsTooltip,
        MoveKeyRangeTooltip;
    static const LocalizedTexts Texts;
    // The double click that follows the click which mapped a key keeps the entry.
    static constexpr double MapThenDoubleClickSeconds = 0.5;

    // State of the running drag, read by its callbacks: one drag runs at a time.
    static inline int32_t captureNoteValue = 0;

    Viewport(const ControlContext& ctx, SampleMapEditor& editor);
    ~Viewport() override;

    int32_t PixelYToNoteValue(int32_t y, bool addScroll) const;
    float NoteValueToPixelY(int32_t key, bool subtractScroll, bool centre) const;
    Rectangle GetSampleRectangle(int32_t key) const;
    void GetMinMaxVisibleOctave(int32_t& first, int32_t& bound) const;
    CaptureOperation* GetCaptureOperationForPosition(Point p);
    std::string BuildTooltip(Point p) const;

    CaptureOperation& MapSampleOperation() { return mapSample; }
    CaptureOperation& MoveSamplesOperation() { return moveSamples; }
    CaptureOperation& MoveKeyLowOperation() { return moveKeyLo; }
    CaptureOperation& MoveKeyHighOperation() { return moveKeyHi; }
    SampleMapEditorCaptureGizmo& KeyGizmo(bool high) const;
    double LastMappedSampleTime() const { return lastMappedSampleTime; }
    int32_t LastMappedNoteValue() const { return lastMappedNoteValue; }

    void OnRender(GraphicsBase& g) override;
    void GetCursor(Point windowPos, CursorHandle& cursor) override;
    std::unique_ptr<CaptureGizmo> CreateGizmo(CaptureOperation* op, float scale, TextureAtlasRef img) override;
    void UpdateGizmos() override;
    void OnCaptureOperationStarting(Point p, CaptureOperation* op) override;

protected:
    void OnPointerDown(PointerEventArgs& e) override;
    void OnPointerDownDelayed(PointerEventArgs& e) override;
    void OnPointerUp(PointerEventArgs& e) override;
    void OnMouseDoubleClick(PointerEventArgs& e) override;
    void OnPointerMove(PointerEventArgs& e) override;

private:
    void MapSample(PointerEventArgs& e, CaptureOperationState state);
    void MoveSamples(PointerEventArgs& e, CaptureOperationState state);
    void MoveKeyRange(PointerEventArgs& e, CaptureOperationState state, bool high);
    void SelectRectangle(PointerEventArgs& e, CaptureOperationState state);
    void UpdateMoveKeyGizmo(bool high);
    void HandleContextMenu(int32_t key);
    // Restores the open step, or begins one on the map.
    bool BeginOrRestore(CaptureOperationState state);
    // Takes the player write lock for a moving drag; an aborted drag puts the
    // map back as it was, drops its step and leaves unlocked.
    bool LockUnlessAborted(CaptureOperationState state, Project& project, UndoRedoManager& undo);

    void RenderBackground(CommandList& c);
    void RenderSelectionRect(CommandList& c);
    void RenderMappedSamples(CommandList& c);
    void RenderEditingContextLabel(GraphicsBase& g);

    SampleMapEditor& editor;
    double lastMappedSampleTime = -1000.0;
    int32_t lastMappedNoteValue = -1;
    Point captureStart;
    CaptureOperation mapSample;
    CaptureOperation moveSamples;
    CaptureOperation moveKeyLo;
    CaptureOperation moveKeyHi;
    CaptureOperation selectRectangle;
};

} // namespace ostra
