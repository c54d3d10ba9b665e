#pragma once
// The last row of the track headers: a click offers a new channel of each
// kind that has a large icon, and a new track for the selected channel.
#include <vector>

#include "controls/Control.h"
#include "controls/menu/ContextMenuOption.h"
#include "editors/sequencer/Sequencer.h"

namespace ostra {

class Sequencer::AddChannelPanel : public Control {
public:
    static inline LocalizedString AddLabel, AddTrackToSelectedChannelContext,
        AddTrackToSelectedChannelContextDescription, AddTrackTooltip;
    static const LocalizedTexts Texts;

    AddChannelPanel(const ControlContext& ctx, Sequencer& sequencer);

    std::vector<ContextMenuOption> BuildMenu();
    void ClickedInternal();
    void OnRender(GraphicsBase& g) override;

protected:
    void OnPointerUp(PointerEventArgs& e) override;
    void OnTouchClick(PointerEventArgs& e) override;

private:
    Sequencer& sequencer;
    TextureAtlasRef img;
    int32_t imagePosX;
    int32_t textPosX;
    float imageScale = 1.0f;
};

} // namespace ostra
