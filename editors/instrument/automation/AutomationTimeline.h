/*
 * Fits the shared bar ruler to one automation editor through virtual hooks. The base class asks
 * for the song, the track, column conversions and the time selection, and the overrides pass each
 * request on to the editor. The class adds no selection or view state of its own.
 */
#pragma once
// The bar ruler above the automation viewport, on the shared editor ruler.
// A tap seeks the song.
#include <cstdint>

#include "editors/frame/EditorTimeline.h"
#include "editors/instrument/automation/AutomationEditor.h"

namespace ostra {

class AutomationEditor::Timeline : public EditorTimeline {
public:
    // The strings are shared by all instances, and the table below holds pointers to them for
    // lookup by name.
    static inline LocalizedString SeekTooltip, TimeSelectionTooltip, MoreOptionsTooltip, SelectAllContext,
        SelectPatternContext;
    static const LocalizedTexts Texts;

    Timeline(const ControlContext& ctx, AutomationEditor& editor);

    void Tick(float delta) override;
    void OnTouchClick(PointerEventArgs& e) override;

protected:
    bool TakesPresses() const override;
    const ostra::Song* EditedSong() const override;
    const ostra::Track* EditedTrack() const override;
    float TickToColumn(int32_t tick, bool asPosition) const override;
    int32_t ColumnToTick(int32_t x, bool asPosition, bool clamp, SnapMode mode) const override;
    void GetVisibleBars(int32_t& firstBar, int32_t& lastBar) const override;
    bool GetTimeSelection(int32_t& tickMin, int32_t& tickMax) const override;
    void UpdateTimeSelection(Point pointer) override;
    void ClearTimeSelection() override;
    void SelectAllInEditor() override;
    void SelectPatternInstance(int32_t instance) override;
    void RenderPlayHead(GraphicsBase& g, int32_t height, int32_t columnOffset) override;
    int32_t CornerColumnOffset() const override;

private:
    // Not owned: the editor must outlive the ruler, since nearly every hook goes through this
    // reference.
    AutomationEditor& editor;
};

} // namespace ostra
