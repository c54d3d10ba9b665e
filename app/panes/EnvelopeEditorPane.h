#pragma once
// What the three envelope editors share: the full editor in the lower pane
// and the compact one embedded in a parameter panel.
#include "controls/EditorScrollContainer.h"
#include "model/base/Event.h"

namespace ostra {

class EnvelopeEditorPane : public EditorScrollContainer {
public:
    EnvelopeEditorPane(const ControlContext& ctx, bool compact) : EditorScrollContainer(ctx), compact(compact) {}

    bool IsCompact() const { return compact; }

    virtual void SetZoomX(float zoom) = 0;
    virtual void SetZoomY(float zoom) = 0;
    virtual void ResizeToolPanel() = 0;
    // Fits the zoom to the editor's size.
    virtual void BestFitZoom() = 0;

    // Raised by the embedded form's edit button.
    Event<> EditButtonClicked;

private:
    bool compact;
};

} // namespace ostra
