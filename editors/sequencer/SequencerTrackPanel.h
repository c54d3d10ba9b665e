#pragma once
// One row of the track headers: the channel's icon, name and colour, the
// track's kind, a level meter, and in the mixer view the volume and balance
// sliders and the reorder grip. The icon mutes on a click and solos on a
// double click; the name selects the channel; a right click offers the
// channel and track commands.
#include <cstdint>
#include <memory>
#include <string>

#include "controls/Container.h"
#include "controls/menu/ContextMenuOption.h"
#include "editors/sequencer/Sequencer.h"

namespace ostra {

class ImageBox;
class ParameterControlBase;
class ParameterControlBuilder;
class ParameterInfo;
class ParameterList;
class ParameterSlider;

class Sequencer::TrackPanel : public Container {
public:
    static inline LocalizedString NoTracksLabel, AddTrackContext, DeleteTrackContext, DeleteChannelContext,
        MixerVolShortLabel, MixerBalShortLabel, MixerFxShortLabel, MakeCurrentOpenChannelSettingsTooltip,
        OpenChannelSettingsTooltip, MoreOptionsTooltip, ReorderGripTooltip, ToggleMuteTooltip, ToggleSoloTooltip,
        ToggleMuteLabel, ToggleSoloLabel;
    static const LocalizedTexts Texts;

    TrackPanel(const ControlContext& ctx, Sequencer& sequencer, Channel& channel, Track* track);
    ~TrackPanel() override;

    Channel& GetChannel() const { return channel; }
    Track* GetTrack() const { return track; }
    int32_t ChannelIndex() const { return channelIndex; }
    bool IsChannelTrack() const { return isChannelTrack; }
    ImageBox* ReorderButton() const { return reorderIcon; }
    ParameterSlider* VolumeSlider() const { return volSlider; }
    ParameterSlider* BalanceSlider() const { return balSlider; }
    ParameterList* EffectList() const { return fxList; }
    int32_t ChannelNamePosX() const { return channelNamePosX; }
    float BlinkTimer() const { return blinkTimer; }

    void Blink();
    void SetMixerControlsVisible(bool visible);
    void ConditionalRefreshIcon();
    void RepositionControls();
    // The items of the right-click menu.
    std::vector<ContextMenuOption> BuildContextMenu();
    // The fill's alpha: faint, stronger when selected, pulsing while blinking.
    static int32_t FillAlpha(bool selected, float blinkTimer);

    Event<Control*> TrackNameClicked;
    Event<Control*> TrackNameDoubleClicked;

    void Tick(float delta) override;
    void OnRender(GraphicsBase& g) override;

protected:
    void OnResize(ResizeEventArgs& e) override;
    void OnPointerDown(PointerEventArgs& e) override;
    void OnPointerUp(PointerEventArgs& e) override;
    void OnPointerMove(PointerEventArgs& e) override;
    void OnPointerLeave() override;
    void OnMouseDoubleClick(PointerEventArgs& e) override;

private:
    void ClickAction(int32_t x);
    void CreateMixerControls();
    // One edit of a mixer control is one step in the channel's scope; each
    // value is set under the player write lock and stamps the parameters.
    void WireUndo(ParameterControlBase& control, const ParameterInfo& parameter);
    std::string SecondLine() const;

    Sequencer& sequencer;
    Channel& channel;
    Track* track;
    TextureAtlasRef img;
    std::string imgName;
    int32_t sideMarginX;
    int32_t paramMarginX;
    int32_t channelNamePosX = 0;
    int32_t channelIndex;
    bool isChannelTrack;
    bool pressed = false;
    float imageScale = 1.0f;
    float blinkTimer = 0.0f;
    std::unique_ptr<ParameterControlBuilder> builder;
    ParameterSlider* volSlider = nullptr;
    ParameterSlider* balSlider = nullptr;
    ParameterList* fxList = nullptr;
    ImageBox* reorderIcon = nullptr;
};

} // namespace ostra
