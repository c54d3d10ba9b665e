#pragma once
// The sequencer's floating tool panel with its one "View" section: the
// mixer view and follow mode switches.
#include <functional>
#include <string>

#include "controls/Container.h"
#include "render/TextureAtlasRef.h"

namespace ostra {

class CheckBox;

class SequencerViewTool : public Container {
public:
    SequencerViewTool(const ControlContext& ctx, const std::string& title, int32_t width);

    CheckBox& ShowMixerCheck() const { return *showMixer; }
    CheckBox& FollowModeCheck() const { return *followMode; }
    int32_t ContentHeight() const { return contentHeight; }
    int32_t MaxSizeY() const { return maxSizeY; }
    void SetMaxSizeY(int32_t value) { maxSizeY = value; }

    // Inside a clip region of its own, opened after the grid's, so the grid
    // does not hide the panel.
    void Render(GraphicsBase& g) override;
    void OnRender(GraphicsBase& g) override;

private:
    std::string title;
    TextureAtlasRef image;
    CheckBox* showMixer = nullptr;
    CheckBox* followMode = nullptr;
    int32_t titleHeight;
    int32_t contentHeight = 0;
    int32_t maxSizeY = 0;
};

} // namespace ostra
