/*
 * Builds the input control for one parameter and routes its reads and writes to the provider
 * through callbacks. CreateControl picks the control kind, and the creator it calls sets the
 * callbacks, user data, accent colour and tooltip. The callbacks hold raw pointers to this builder
 * and to the parameter description, so both must outlive the controls. They look up the provider
 * on each call, so after SetParameterProvider existing controls read and write the new one, while
 * captions and tooltips stay as they were at creation. CreateCustomControl is the separate path
 * for descriptions that name a custom control.
 */
#include "controls/parameters/ParameterControlBuilder.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "controls/parameters/IParameterCustomControl.h"
#include "controls/parameters/ParameterBuilderServices.h"
#include "controls/parameters/ParameterButton.h"
#include "controls/parameters/ParameterCheckBox.h"
#include "controls/parameters/ParameterColorPicker.h"
#include "controls/parameters/ParameterCustomControlRegistry.h"
#include "controls/parameters/ParameterList.h"
#include "controls/parameters/ParameterSlider.h"
#include "controls/parameters/ParameterTextBox.h"
#include "model/base/HashName.h"
#include "model/parameters/ParameterInfo.h"
#include "render/GraphicsBase.h"

namespace ostra {

namespace {

// The cast is unchecked: it holds only for controls whose user data was set to a ParameterInfo, as
// SetCommon does.
const ParameterInfo& ParamOf(const Control* control) { return *static_cast<const ParameterInfo*>(control->UserData()); }

// The item index an Integer list value stands for. A float rounds half away
// from zero; NaN or a value beyond the int range is no item at all.
int ListIndexOf(const ParameterValue& value)
{
    // Values of other types are taken as integers directly, with no range check against the item
    // count.
    if (value.Type() != ParameterType::Float)
        return value.Integer();
    const float f = value.Float();
    // The upper limit is 2^31 because the largest int, 2147483647, has no exact float form, while
    // -2^31 has one and is allowed. The test must precede the cast, since converting a NaN or an
    // out-of-range float to int is undefined behaviour.
    if (std::isnan(f) || f >= 2147483648.0f || f < -2147483648.0f)
        return -1;
    // For example 2.5 gives item 3 and 2.4 gives item 2, while -0.5 gives -1, which no item has.
    return int(std::round(f));
}

} // namespace

ParameterControlBuilder::ParameterControlBuilder(const ControlContext& ctx, ParameterBuilderServices& svc,
                                                 IParameterProvider* prov, int m, Color accent, bool menu)
    : margin(m), handlesContextMenu(menu), context(&ctx), services(&svc), provider(prov), accentColor(accent)
{
}

bool ParameterControlBuilder::ProviderIsEditable(const ParameterInfo& param) const
{
    return param.IsEditable(provider);
}

// The user data is what GetAdditionalIcons later uses to find the parameter again, so it must be
// set before an icon callback runs. Only the pointer is stored.
void ParameterControlBuilder::SetCommon(ParameterControlBase& control, const ParameterInfo& param) const
{
    control.SetUserData(&param);
    control.SetAccentColor(accentColor);
}

// The order of the tests decides: a parameter with a custom action becomes a button even if it is
// also a list, and a list becomes a list control whatever its value type. Only what is left is
// chosen by type, with the slider taking every type not named in the switch.
std::unique_ptr<ParameterControlBase> ParameterControlBuilder::CreateControl(const ParameterInfo& param)
{
    if (!param.CustomControl().empty())
        return nullptr;
    if (!param.CustomAction().empty())
        return CreateCustomActionButton(param);
    if (param.IsList())
        return CreateList(param);
    switch (param.Type()) {
    case ParameterType::Boolean:
        return CreateCheckBox(param);
    case ParameterType::Color:
        return CreateColorPicker(param);
    case ParameterType::String:
        return CreateTextBox(param);
    default:
        return CreateSlider(param);
    }
}

// The range passed to the constructor is the one at creation. GetMin and GetMax ask the provider
// again, so a range that depends on the provider's state can be followed later.
std::unique_ptr<ParameterSlider> ParameterControlBuilder::CreateSlider(const ParameterInfo& param)
{
    auto slider = std::make_unique<ParameterSlider>(*context, param.LocalizedName(), param.GetMinValue(provider),
                                                    param.GetMaxValue(provider), param.Formatter());
    slider->SetHandlesContextMenu(handlesContextMenu);
    SetCommon(*slider, param);
    slider->SetBaseToolTip(param.LocalizedTooltip());
    slider->UpdateTooltip(false);
    const ParameterInfo* p = &param;
    slider->EnabledEvent = [this, p](ParameterControlBase*) { return ProviderIsEditable(*p); };
    slider->GetValue = [this, p](ParameterSlider*) { return p->GetValue(provider).Float(); };
    slider->GetMin = [this, p](ParameterSlider*) { return p->GetMinValue(provider); };
    slider->GetMax = [this, p](ParameterSlider*) { return p->GetMaxValue(provider); };
    slider->GetDefaultValue = [p](ParameterControlBase*) { return p->DefaultValue().Float(); };
    // SetValue is not const, while the creators take the description as const, hence the cast here
    // and in the other write callbacks. The value itself goes to the provider.
    slider->ValueChanged = [this, p](ParameterSlider*, float value) {
        const_cast<ParameterInfo*>(p)->SetValue(provider, ParameterValue(value));
    };
    slider->QuantizeValue = [this, p](ParameterSlider*, float value) {
        return p->QuantizeValue(provider, ParameterValue(value)).Float();
    };
    return slider;
}

// ParameterList works with item indexes only, so the two branches translate between an index and
// the stored value: integer parameters store the index itself, others store the item's text.
std::unique_ptr<ParameterList> ParameterControlBuilder::CreateList(const ParameterInfo& param)
{
    auto list = std::make_unique<ParameterList>(*context, param.LocalizedName());
    SetCommon(*list, param);
    list->SetBaseToolTip(param.LocalizedTooltip());
    list->SetAllowContextMenuList(!param.HasFlag(ParameterFlags::NoListContextMenu));
    const ParameterInfo* p = &param;
    if (param.IsInteger()) {
        list->GetValue = [this, p](ParameterList*) { return ListIndexOf(p->GetValue(provider)); };
        list->ValueChanged = [this, p](ParameterList*, int index) {
            const_cast<ParameterInfo*>(p)->SetValue(provider, ParameterValue(int32_t(index)));
        };
    } else {
        // The stored text is looked up in the current items. A text that is not among them gives
        // -1, which the list shows as its invalid item label. With duplicates the first match
        // wins: in A, B, A a stored A reads as index 0.
        list->GetValue = [this, p](ParameterList*) {
            const std::vector<std::string> items = p->GetListItems(provider);
            const auto it = std::find(items.begin(), items.end(), p->GetValue(provider).String());
            return it == items.end() ? -1 : int(it - items.begin());
        };
        list->ValueChanged = [this, p](ParameterList*, int index) {
            // The items are fetched again at the time of the write, and an index that no longer
            // fits them writes nothing.
            const std::vector<std::string> items = p->GetListItems(provider);
            if (index >= 0 && index < int(items.size()))
                const_cast<ParameterInfo*>(p)->SetValue(provider, ParameterValue(items[size_t(index)]));
        };
    }
    list->EnabledEvent = [this, p](ParameterControlBase*) { return ProviderIsEditable(*p); };
    list->GetListItems = [this, p](ParameterList*) { return p->GetListItems(provider); };
    list->GetAdditionalIcon = [this](ParameterControlBase* c, int i) { return GetAdditionalIcons(c, i); };
    return list;
}

std::unique_ptr<ParameterCheckBox> ParameterControlBuilder::CreateCheckBox(const ParameterInfo& param)
{
    auto box = std::make_unique<ParameterCheckBox>(*context, param.LocalizedName(), false);
    const ParameterInfo* p = &param;
    box->GetChecked = [this, p](ParameterCheckBox*) { return p->GetValue(provider).Boolean(); };
    box->CheckedChanged = [this, p](ParameterCheckBox*, bool checked) {
        const_cast<ParameterInfo*>(p)->SetValue(provider, ParameterValue(checked));
    };
    box->EnabledEvent = [this, p](ParameterControlBase*) { return ProviderIsEditable(*p); };
    SetCommon(*box, param);
    box->SetBaseToolTip(param.LocalizedTooltip());
    return box;
}

std::unique_ptr<ParameterColorPicker> ParameterControlBuilder::CreateColorPicker(const ParameterInfo& param)
{
    auto picker = std::make_unique<ParameterColorPicker>(*context, param.LocalizedName());
    const ParameterInfo* p = &param;
    picker->GetValue = [this, p](ParameterColorPicker*) { return p->GetValue(provider).Color(); };
    picker->ValueChanged = [this, p](ParameterColorPicker*, Color value) {
        const_cast<ParameterInfo*>(p)->SetValue(provider, ParameterValue(value));
    };
    ParameterColorPicker* raw = picker.get();
    // This handler is owned by the picker, so the raw pointer is valid whenever it runs. It is the
    // first one the builder attaches, ahead of handlers the host adds later.
    picker->TransactionEnd.push_back([this, raw](Control*, bool) {
        // Walking a copy lets a handler add or remove entries in AccentColorChanged without
        // invalidating the loop.
        for (const auto& h : std::vector(AccentColorChanged))
            h(raw, provider);
    });
    picker->EnabledEvent = [this, p](ParameterControlBase*) { return ProviderIsEditable(*p); };
    SetCommon(*picker, param);
    picker->SetBaseToolTip(param.LocalizedTooltip());
    return picker;
}

std::unique_ptr<ParameterTextBox> ParameterControlBuilder::CreateTextBox(const ParameterInfo& param)
{
    auto box = std::make_unique<ParameterTextBox>(*context, param.LocalizedName(), param.GetValue(provider).String());
    SetCommon(*box, param);
    box->SetBaseToolTip(param.LocalizedTooltip());
    const ParameterInfo* p = &param;
    box->GetValue = [this, p](ParameterTextBox*) { return p->GetValue(provider).String(); };
    box->ValueChanged = [this, p](ParameterTextBox*, const std::string& text) {
        const_cast<ParameterInfo*>(p)->SetValue(provider, ParameterValue(text));
        // The rename is announced after the write, so listeners that ask the provider for its name
        // get the new one.
        if (p->Id() == HashName("Name"))
            services->RaiseObjectRenamed(provider);
    };
    return box;
}

std::unique_ptr<ParameterButton> ParameterControlBuilder::CreateCustomActionButton(const ParameterInfo& param)
{
    auto button = std::make_unique<ParameterButton>(*context, param.LocalizedName());
    const ParameterInfo* p = &param;
    // GetValueString is set only when the parameter has a getter, because the callback reads the
    // value on each call.
    if (param.HasGetter())
        button->GetValueString = [this, p](ParameterButton*) {
            return p->Format(p->GetValue(provider), StringFormatMode::Display);
        };
    button->GetAdditionalIcon = [this](ParameterControlBase* c, int i) { return GetAdditionalIcons(c, i); };
    // The action receives a completion callback and decides when to call it, so
    // CustomActionButtonClicked runs on completion and not on the press. The callback holds the
    // raw button and this builder, and both must still exist then.
    button->ButtonClicked.push_back([this, p](ParameterButton* b) {
        services->ExecuteParameterAction(*p, provider, [this, b] {
            for (const auto& h : std::vector(CustomActionButtonClicked))
                h(b);
        });
    });
    button->PointerUp.Subscribe([this, p](Control*, PointerEventArgs& e) {
        // A right release that another handler has already marked as handled does not reach the
        // parameter's context menu.
        if (e.Right() && !e.Handled())
            services->ExecuteParameterActionContextMenu(*p, provider);
    });
    SetCommon(*button, param);
    button->SetBaseToolTip(param.LocalizedTooltip());
    return button;
}

// Index 0 is the first icon on the left and -1 the first on the right. Buttons get their action's
// icon at 0, and any control using this callback can get the warning icon at -1. Every other index
// gives an empty reference. The warnings are queried on each call, so the icon follows the
// provider's state.
TextureAtlasRef ParameterControlBuilder::GetAdditionalIcons(ParameterControlBase* control, int index)
{
    const ParameterInfo& param = ParamOf(control);
    if (index == 0 && dynamic_cast<ParameterButton*>(control))
        return GetCachedTextureAtlasRef(services->ParameterActionIcon(param.CustomAction()));
    if (index == -1 && param.CanEmitWarnings() && !param.GetWarnings(provider).empty())
        return GetCachedTextureAtlasRef("Warning");
    return TextureAtlasRef();
}

std::unique_ptr<Control> ParameterControlBuilder::CreateCustomControl(const ParameterInfo& param)
{
    // The provider pointer is handed over at creation, so a later SetParameterProvider does not
    // reach the custom control through this builder.
    std::unique_ptr<Control> control =
        ParameterCustomControlRegistry::Create(param.CustomControl(), *context, provider, param);
    if (!control)
        return nullptr;
    const auto* custom = dynamic_cast<IParameterCustomControl*>(control.get());
    // A control without the IParameterCustomControl interface gets a height of four slots.
    const int slots = custom ? custom->NumSlotsHeight() : 4;
    control->Resize(std::max(1, control->Width()), GetCustomControlHeight(slots));
    control->SetUserData(&param);
    control->SetToolTip(param.LocalizedTooltip());
    return control;
}

// The margins between the rows are part of the height, so a control of n slots lines up with n
// ordinary rows. With rows of 23 and a margin of 2, four slots give 4 * 23 + 3 * 2 = 98.
int ParameterControlBuilder::GetCustomControlHeight(int numSlots) const
{
    return numSlots * ParameterControlBase::GetDefaultHeight(*context->Dpi) + (numSlots - 1) * margin;
}

// Each name is looked up in the graphics once per builder. The result is kept as returned and is
// not refreshed while the builder lives.
TextureAtlasRef ParameterControlBuilder::GetCachedTextureAtlasRef(const std::string& name)
{
    const auto it = iconCache.find(name);
    if (it != iconCache.end())
        return it->second;
    const TextureAtlasRef ref = context->Graphics->GetTextureAtlasRef(name);
    iconCache.emplace(name, ref);
    return ref;
}

} // namespace ostra
