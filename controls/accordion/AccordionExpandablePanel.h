#pragma once
// The collapsible panel of an Expand-style accordion header. It fades and
// blends its colour with the header's animation and grows to its content.
#include <functional>
#include <unordered_map>

#include "controls/Container.h"
#include "render/types/Color.h"

namespace ostra {

class AccordionButton;

class AccordionExpandablePanel : public Container {
public:
    AccordionExpandablePanel(const ControlContext& ctx, AccordionButton* parentButton, Color collapsedColor,
                             Color expandedColor);
    ~AccordionExpandablePanel() override;

    Color CurrentColor() const;
    void AdjustHeight();

    bool Enabled() const override;
    void SetEnabled(bool value) override;
    void Render(GraphicsBase& g) override;
    void OnRender(GraphicsBase& g) override;

    std::function<bool(AccordionExpandablePanel*)> EnabledEvent;

protected:
    void OnControlAdded(Control* ctrl) override;
    void OnControlRemoved(Control* ctrl) override;

private:
    Color color0;
    Color color1;
    AccordionButton* parentButton;
    std::unordered_map<Control*, int> subscriptions;
};

} // namespace ostra
