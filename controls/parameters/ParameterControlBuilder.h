#pragma once
// Turns one parameter description of one provider into a ready control: it
// picks the kind from the description, creates it and attaches the callbacks
// that read and write the value through the description. It neither places
// controls nor binds undo transactions: the host does both.
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "render/TextureAtlasRef.h"
#include "render/types/Color.h"
#include "render/window/ControlContext.h"

namespace ostra {

class Control;
class IParameterProvider;
class ParameterBuilderServices;
class ParameterButton;
class ParameterCheckBox;
class ParameterColorPicker;
class ParameterControlBase;
class ParameterInfo;
class ParameterList;
class ParameterSlider;
class ParameterTextBox;

class ParameterControlBuilder {
public:
    ParameterControlBuilder(const ControlContext& ctx, ParameterBuilderServices& services,
                            IParameterProvider* provider, int margin, Color accentColor, bool handlesContextMenu);

    IParameterProvider* Provider() const { return provider; }
    void SetParameterProvider(IParameterProvider* value) { provider = value; }
    int Margin() const { return margin; }

    // None for a description that names a custom control.
    std::unique_ptr<ParameterControlBase> CreateControl(const ParameterInfo& param);
    // None when no class of that name exists.
    std::unique_ptr<Control> CreateCustomControl(const ParameterInfo& param);
    int GetCustomControlHeight(int numSlots) const;

    std::unique_ptr<ParameterTextBox> CreateTextBox(const ParameterInfo& param);
    std::unique_ptr<ParameterSlider> CreateSlider(const ParameterInfo& param);
    std::unique_ptr<ParameterList> CreateList(const ParameterInfo& param);
    std::unique_ptr<ParameterCheckBox> CreateCheckBox(const ParameterInfo& param);
    std::unique_ptr<ParameterColorPicker> CreateColorPicker(const ParameterInfo& param);
    std::unique_ptr<ParameterButton> CreateCustomActionButton(const ParameterInfo& param);

    TextureAtlasRef GetCachedTextureAtlasRef(const std::string& name);

    // A parameter action started from an action button has completed.
    std::vector<std::function<void(ParameterButton*)>> CustomActionButtonClicked;
    // An edit of a colour control has ended, changed or not.
    std::vector<std::function<void(ParameterColorPicker*, IParameterProvider*)>> AccentColorChanged;

private:
    void SetCommon(ParameterControlBase& control, const ParameterInfo& param) const;
    bool ProviderIsEditable(const ParameterInfo& param) const;
    TextureAtlasRef GetAdditionalIcons(ParameterControlBase* control, int index);

    int32_t margin;
    bool handlesContextMenu;
    const ControlContext* context;
    ParameterBuilderServices* services;
    IParameterProvider* provider;
    std::unordered_map<std::string, TextureAtlasRef> iconCache;
    Color accentColor;
};

} // namespace ostra
