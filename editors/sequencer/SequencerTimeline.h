#pragma once
// The bar ruler above the arrangement: bar shades and numbers, time
// signatures, the loop point, the time selection and the play head. The
// left button drags the play head (seeking when released), the right button
// selects whole bars when held or dragged and otherwise opens a menu for
// the loop point and the bar's own time signature.
#include <cstdint>
#include <vector>

#include "controls/menu/ContextMenuOption.h"
#include "editors/frame/PlayheadRuler.h"
#include "editors/sequencer/Sequencer.h"

namespace ostra {

class Sequencer::Timeline : public PlayheadRuler {
public:
    static inline LocalizedString ClearLoopPointLabel, SetLoopPointLabel, EditCustomTimeSignatureLabel,
        CustomTimeSignatureTitle, CustomTimeSignatureEnableLabel, CustomTimeSignatureTooltip,
        TimeSignatureUpperLabel, TimeSignatureLowerLabel, TimeSignatureTooltip, SeekTooltip, TimeSelectionTooltip,
        MoreOptionsTooltip;
    static const LocalizedTexts Texts;

    // The song tick under the pointer when a drag of the ruler began.
    static inline int32_t captureTick = 0;

    Timeline(const ControlContext& ctx, Sequencer& sequencer);

    bool IsDraggingPlayhead() const { return IsPlayheadDragActive(); }

    // The bar at x (ruler pixels), or -1 outside the song.
    int32_t BarAtPosition(int32_t x) const;
    std::vector<ContextMenuOption> BuildContextMenu(Point position);
    void HandleContextMenu(Point position, bool fromPointerUp);
    // The loop point's own bar clears it; any other bar becomes it.
    void SetLoopPoint(int32_t bar);
    // The selected bars, or the clicked one alone, get a time signature of
    // their own (or lose it) through a small dialog.
    void EditCustomTimeSignature(Point position, int32_t bar);

    void OnRender(GraphicsBase& g) override;
    void Tick(float delta) override;

protected:
    void OnMouseWheel(PointerEventArgs& e) override;
    void OnPointerUp(PointerEventArgs& e) override;
    void OnTouchClick(PointerEventArgs& e) override;
    void OnCaptureOperationStarting(Point p, CaptureOperation* op) override;

private:
    bool TakesPresses() const override;
    OstraStudio* PlayheadStudio() const override;
    int32_t PlayheadColumn(int32_t tick) const override;
    std::optional<int32_t> PlayheadTickAt(int32_t x) const override;
    void SelectTimeRange(PointerEventArgs& e, CaptureOperationState state) override;
    void CornerPointerUp(PointerEventArgs& e);
    int32_t TickAtPosition(int32_t x) const;

    Sequencer& sequencer;
};

} // namespace ostra
