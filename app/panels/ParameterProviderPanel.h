#pragma once
// Every parameter of one owner (project, song, channel, instrument,
// generator, effect, sample) as controls made by the parameter control
// builder, grouped in tabs by the tab name of each description, with the
// custom controls and the editors of pinned envelopes above the ordinary
// controls of their tab. Every edit made through them becomes one undoable
// change of the model, each write under its own short player write lock. The
// right-click overrides of sliders (envelopes, automation tracks, per-note
// values) live here too.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/layouts/LinearLayout.h"
#include "controls/menu/ContextMenuOption.h"
#include "model/base/Event.h"
#include "model/project/TransactionFlags.h"
#include "model/project/TransactionScope.h"
#include "platform/localization/LocalizedString.h"
#include "render/TextureAtlasRef.h"

namespace ostra {

class Channel;
class Control;
class Envelope;
class IParameterController;
class ParameterControlBase;
class ParameterControlBuilder;
class ParameterInfo;
class ParameterPanelHost;
class ParameterPanelServices;
class ParameterSlider;
class ParameterTabRow;
class Track;

class ParameterProviderPanel : public LinearLayout {
public:
    static LocalizedString PinnedLabel;
    static LocalizedString PinEnvelopeLabel;
    static LocalizedString UnpinEnvelopeLabel;
    static LocalizedString RemoveAdsrEnvelopeContext;
    static LocalizedString RemoveCurveEnvelopeContext;
    static LocalizedString RemoveSequenceEnvelopeContext;
    static LocalizedString RemoveAutomationTrackContext;
    static LocalizedString RemovePerNoteParameterContext;
    static LocalizedString ControlWithAdsrEnvelopeFormat;
    static LocalizedString ControlWithCurveEnvelopeFormat;
    static LocalizedString ControlWithSequenceEnvelopeFormat;
    static LocalizedString ControlWithAutomationTrackFormat;
    static LocalizedString ControlWithPerNoteParameterFormat;
    // Shown by the explorer's menus; kept here until the explorer owns them.
    static LocalizedString CopyEnvelopeFormatContext;
    static LocalizedString PasteEnvelopeFormatContext;
    static LocalizedString EnvelopeCopiedToast;

    // `title` (the row's text) is not shown; `margin` is the host's margin
    // around the panel; `channel` is the channel in whose view the panel is
    // shown, or none.
    ParameterProviderPanel(const ControlContext& ctx, ParameterPanelHost& host, ParameterPanelServices& services,
                           IParameterController* controller, const std::string& title, int margin,
                           Channel* channel);
    ~ParameterProviderPanel() override;

    void CreateAllControls();
    void CreateTabControls(int tabIndex);
    // Rebuilds the tab that holds the parameter (after a control-type change).
    void RecreateControlsForParameter(const ParameterInfo& param);
    ParameterControlBase* GetControlForParameter(const ParameterInfo& param) const;
    void SetupControl(Control* control, std::vector<ContextMenuOption>& options);
    void BindTransactionEventHandlers(ParameterControlBase* control);

    // The override commands of a slider's menu.
    void ChangeParameterControlType(const ParameterInfo& param, int32_t newType);
    void PinEnvelope(Envelope* envelope);
    void CopyEnvelope(Envelope* envelope);
    void PasteEnvelope(IParameterController* owner, const ParameterInfo& param);

    IParameterController* Controller() const { return controller; }
    Channel* PanelChannel() const { return channel; }
    ParameterTabRow* Tabs() const { return tabs; }
    const std::vector<std::string>& TabNames() const { return tabNames; }
    const std::vector<LinearLayout*>& TabContainers() const { return tabContainers; }
    int MaxTabHeight() const { return maxTabHeight; }
    ParameterControlBuilder& Builder() const { return *builder; }


    // Raised after a single tab was rebuilt for one parameter.
    Event<ParameterProviderPanel*> SizeChanged;

protected:
    void OnResize(ResizeEventArgs& e) override;

private:
    // What a slider's override set-up keeps for its callbacks.
    struct SliderOverride {
        const ParameterInfo* param = nullptr;
        int32_t controlType = 0;
        Envelope* envelope = nullptr;
        size_t pasteIndex = 0;
        TextureAtlasRef image;
        Track* track = nullptr;
    };

    std::vector<ParameterInfo*> Parameters() const;
    void CollectTabs();
    int InnerWidth() const;
    void AddToTab(LinearLayout& container, std::unique_ptr<Control> control);
    bool IsInTab(const ParameterInfo& param, const std::string& tabName) const;
    void PostCreateSlider(ParameterSlider* slider, int32_t controlType, bool pinned,
                          std::vector<ContextMenuOption>& options);
    void Slider_PointerUp(ParameterSlider* slider, PointerEventArgs& e, const std::vector<ContextMenuOption>& options,
                          size_t pasteIndex);
    void Tabs_SelectedIndexChanged(int index);
    void ClearParameterControlType(const ParameterInfo& param, int32_t type);
    // Answers the editor to open once the player lock is released.
    std::function<void()> BindParameterControlType(const ParameterInfo& param, int32_t type);
    void IncrementPlayerVersionForControlType(int32_t type);
    Track* FindTrackForControlType(const ParameterInfo& param, int32_t type) const;
    std::string DisplayWithOverride(const ParameterInfo& param, const SliderOverride& o) const;

    ParameterPanelHost& host;
    ParameterPanelServices& services;
    int32_t margin;
    ParameterTabRow* tabs = nullptr;
    IParameterController* controller;
    int32_t maxTabHeight = 0;
    std::vector<std::string> tabNames;
    std::vector<int32_t> tabNumColumns;
    std::vector<LinearLayout*> tabContainers;
    Channel* channel;
    std::unique_ptr<ParameterControlBuilder> builder;
    Color accentColor;
    TextureAtlasRef imgEnvelope;
    TextureAtlasRef imgAutoTrack;
    TextureAtlasRef imgPerNote;
    std::vector<std::unique_ptr<SliderOverride>> overrides;
};

// The undo scope of a change to or from the control type, or (Max, -1) for
// none; `flags` gathers what the players must rebuild.
TransactionScopeAndId GetTransactionScopeAndFlagsForControlType(IParameterController* controller, Channel* channel,
                                                               int32_t type, TransactionFlags& flags);

} // namespace ostra
