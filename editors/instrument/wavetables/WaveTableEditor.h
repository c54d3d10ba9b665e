#pragma once
// The editor of one wave table inside the set editor: a frame ruler on top,
// a value ruler on the left and the drawing area. 128 frames span the
// viewport's width at zoom 1; values run from 0 at the bottom to the set's
// largest value at the top.
#include <cstdint>
#include <utility>
#include <vector>

#include "controls/ScrollContainer.h"
#include "editors/frame/EditingContextLabel.h"
#include "platform/FastBitArray.h"
#include "platform/localization/LocalizedString.h"
#include "platform/localization/LocalizedTexts.h"

namespace ostra {

class Project;
class ProjectBuffer;
class UndoRedoManager;
class WaveTable;
class WaveTableSetEditor;

class WaveTableEditor : public ScrollContainer {
public:
    class Viewport;
    class Timeline;
    class Scale;

    static constexpr float FramesPerWidth = 128.0f;
    static constexpr float MinZoomX = 0.125f;
    static constexpr float MinZoomY = 1.0f;
    static constexpr float MaxZoomY = 4.0f;

    static inline LocalizedString MultiWaveAdvanceFreqLabel, EditingWaveTableLabel, ValuesCopiedToast;
    static const LocalizedTexts Texts;

    WaveTableEditor(const ControlContext& ctx, WaveTableSetEditor& setEditor);
    ~WaveTableEditor() override;

    // Binding.
    void StartEditWaveTable(WaveTable* table, bool keepView);
    WaveTable* Table() const { return wt; }
    bool IsValidWaveTable() const;
    void UpdateLayout();
    void UpdateEditContext();
    const EditingContextLabel& EditContext() const { return editContext; }
    WaveTableSetEditor& SetEditor() const { return setEditor; }
    int32_t FrameCount() const;
    int32_t MaxValue() const;

    // Children.
    Viewport& GetViewport() const { return *viewport; }
    Timeline& GetTimeline() const { return *timeline; }
    Scale& GetScale() const { return *scale; }
    int32_t TopDownMargins() const { return topDownMargins; }

    // Zoom.
    float ZoomX() const { return zoomX; }
    float ZoomY() const { return zoomY; }
    void SetZoomX(float z);
    void SetZoomY(float z);
    void ZoomXAtLocation(int32_t x, float factor);
    void ZoomYAtLocation(int32_t y, float factor);
    void BestFitZoom();
    float GetBestFitZoomX() const;
    // The highest zoom whose virtual width still fits in 32 bits.
    float MaxZoomX() const;
    void ReapplyZoomAndScroll();
    void WaveCountChanged();
    int32_t VirtualSizeYWithoutTopDownMargins() const;

    // Selection.
    FastBitArray& GetSelectedFrames();
    bool IsFrameSelected(int32_t frame);
    bool AnyFramesSelected();
    void SelectAll();
    void ClearSelection();
    void SelectSingleFrame(int32_t frame);
    void SetSelectionRect(int32_t min, int32_t max, bool select);
    void ClearSelectionRect();
    void UpdateSelection(int32_t pointerX, int32_t startFrame);
    bool IsSelectionRectValid() const { return selectionMin >= 0 && selectionMax >= 0; }
    int32_t SelectionMin() const { return selectionMin; }
    int32_t SelectionMax() const { return selectionMax; }
    void CenterMobileValueGizmo();
    int32_t MobileGizmoCenterFrame() const { return mobileGizmoCenterFrame; }
    void SetMobileGizmoCenterFrame(int32_t frame) { mobileGizmoCenterFrame = frame; }

    // Clipboard; each paste is one step.
    void Copy();
    void Paste();

    // Edits of the table run inside one step under the player write lock;
    // the release stamps the table.
    UndoRedoManager* Undo() const;
    Project* TableProject() const;
    void BeginTableEdit();
    void LockTable();
    // Releases the lock stamping the table, so that the players re-read it.
    void UnlockTable();
    void EndTableEdit();

    // View state.
    void Serialize(ProjectBuffer& buffer);
    void SerializeAppState(ProjectBuffer& buffer);

    void OnKeyDown(KeyEventArgs& e) override;

protected:
    void OnResize(ResizeEventArgs& e) override;
    void OnAddedToWindow() override;
    void OnRemovingFromWindow() override;

private:
    int32_t VirtualWidthAtZoom(float z) const;
    int32_t FrameAtViewportX(int32_t x) const;

    int32_t margin = 4;
    int32_t topDownMargins = 16;
    float zoomX = 1.0f;
    float zoomY = 1.0f;
    WaveTable* wt = nullptr;
    int32_t wtId = -1;
    Timeline* timeline = nullptr;
    Scale* scale = nullptr;
    Viewport* viewport = nullptr;
    EditingContextLabel editContext;
    WaveTableSetEditor& setEditor;
    int32_t selectionMin = -1;
    int32_t selectionMax = -1;
    int32_t mobileGizmoCenterFrame = -1;
    FastBitArray selectedFrames{32};
    std::vector<std::pair<int, int>> subscriptions;
};

} // namespace ostra
