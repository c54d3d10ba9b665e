/*
 * Joins fixed data such as id, name and default with optional delegates, each of which has a
 * fallback while it is empty. A description is constructed, completed through its setters and then
 * handed to ParameterSet::Add, which stamps the set id and ordinal into it. It holds no model
 * object, so every value access names the provider it works on. Writes go through SetValue, which
 * calls the setter and then raises ValueChanged. Grid bounds fall back to the value bounds, and
 * those to 0 and 1.
 */
#pragma once
// The static description of one parameter: its type, range, default, flags,
// formatter and native identifier, and the functions that read and write its
// value on a given model object. Panels, envelopes, automation, players and
// files handle values only through these descriptions.
#include <any>
#include <cmath>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "model/base/Color.h"
#include "model/base/Event.h"
#include "model/parameters/ParameterFlags.h"
#include "model/parameters/ParameterType.h"
#include "model/parameters/ParameterValue.h"
#include "model/project/TransactionFlags.h"
#include "platform/formatters/StringFormatter.h"

namespace ostra {

class IParameterProvider;
class ParameterInfo;
struct ParameterProviderEntry;

using GetMinMaxValueDelegate = std::function<float(IParameterProvider*)>;
using GetValueDelegate = std::function<ParameterValue(IParameterProvider*)>;
using SetValueDelegate = std::function<void(IParameterProvider*, ParameterValue)>;
using EditableDelegate = std::function<bool(IParameterProvider*)>;
using GetIconDelegate = std::function<std::string(IParameterProvider*)>;
using GetListItemsDelegate = std::function<std::vector<std::string>(IParameterProvider*)>;
using GetWarningsDelegate = std::function<std::vector<std::string>(IParameterProvider*)>;
using GetCustomActionArgDelegate = std::function<std::any(IParameterProvider*)>;
using QuantizeValueDelegate = std::function<ParameterValue(IParameterProvider*, ParameterValue)>;
using GetValueStringDelegate = std::function<std::string(ParameterValue)>;
using ValueChangedDelegate = std::function<void(IParameterProvider*, const ParameterInfo&, const ParameterValue&)>;

// Once added, a description belongs to its ParameterSet through a unique_ptr, so its address stays
// the same while the set lives and callers may keep pointers to it for that long.
class ParameterInfo {
public:
    // The type of the default argument selects the parameter type: 0 makes an Integer, 0.0f a
    // Float and false a Boolean. A double such as 0.5 does not compile, because it converts
    // equally well to int32_t, float and bool.
    ParameterInfo(int32_t id, std::string name, int32_t defaultValue);
    ParameterInfo(int32_t id, std::string name, float defaultValue);
    ParameterInfo(int32_t id, std::string name, std::string defaultValue);
    // Without this overload a string literal would pick the bool constructor, since pointer to
    // bool is a built-in conversion and ranks above the one to std::string. A null pointer becomes
    // an empty default.
    ParameterInfo(int32_t id, std::string name, const char* defaultValue)
        : ParameterInfo(id, std::move(name), std::string(defaultValue ? defaultValue : ""))
    {
    }
    ParameterInfo(int32_t id, std::string name, bool defaultValue);
    ParameterInfo(int32_t id, std::string name, ostra::Color defaultValue);
    // Makes a Float parameter with default 1.0 and no formatter.
    ParameterInfo(int32_t id, std::string name);
    // A description is identified by its address: ParameterSet::Contains compares pointers. A copy
    // would carry the same set id and ordinal without being in the set.
    ParameterInfo(const ParameterInfo&) = delete;
    ParameterInfo& operator=(const ParameterInfo&) = delete;

    // Builds every parameter table of the program (see ParameterProviders).
    // A duplicate set id or an overfull set throws with the provider's name.
    static void Initialize();
    // Runs only the entries passed in, in their order, so a caller can build a chosen selection of
    // tables.
    static void Initialize(std::span<const ParameterProviderEntry> providers);

    int32_t Id() const { return paramId_; }
    int32_t SetId() const { return setId_; }
    int32_t Index() const { return index_; }
    // The bit within one 64-bit word, not within the whole set: ordinals 6 and 70 both give bit 6.
    // Index() / 64 tells which word is meant, the same split that ParameterMask uses.
    uint64_t Bitmask() const { return uint64_t(1) << (index_ % 64); }
    // Tests that a delegate is installed, not that it returns items, so a list parameter can still
    // have an empty list.
    bool IsList() const { return static_cast<bool>(getListItems_); }
    const std::string& LocalizedName() const { return name_; }
    const ParameterValue& DefaultValue() const { return defaultValue_; }
    ParameterType Type() const { return type_; }
    bool IsFloat() const { return type_ == ParameterType::Float; }
    bool IsInteger() const { return type_ == ParameterType::Integer; }
    bool CanEmitWarnings() const { return static_cast<bool>(getWarnings_); }
    bool HasGetter() const { return static_cast<bool>(getter_); }
    // Returns a copy, since the fallback is a temporary; TabName returns a reference and may be
    // empty.
    std::string TabNameWithFallback() const { return tabName_.empty() ? "MISSING" : tabName_; }

    int32_t ArrayIndex() const { return arrayIndex_; }
    // Any index of 0 or more makes ToString append it in brackets; a negative one means the
    // parameter is not an array element.
    void SetArrayIndex(int32_t index) { arrayIndex_ = index; }
    int32_t NativeParameter() const { return nativeParam_; }
    void SetNativeParameter(int32_t id) { nativeParam_ = id; }
    const std::string& TabName() const { return tabName_; }
    void SetTabName(std::string name) { tabName_ = std::move(name); }
    const std::string& CustomControl() const { return customControl_; }
    void SetCustomControl(std::string name) { customControl_ = std::move(name); }
    const std::string& CustomAction() const { return customAction_; }
    void SetCustomAction(std::string name) { customAction_ = std::move(name); }
    const std::string& LocalizedTooltip() const { return tooltip_; }
    void SetLocalizedTooltip(std::string text) { tooltip_ = std::move(text); }
    int32_t Column() const { return column_; }
    void SetColumn(int32_t column) { column_ = column; }
    const std::vector<int32_t>& ClearControlOnChange() const { return clearControlOnChange_; }
    void SetClearControlOnChange(std::vector<int32_t> ids) { clearControlOnChange_ = std::move(ids); }
    float Power() const { return power_; }
    void SetPower(float power) { power_ = power; }
    float MinorGrid() const { return minorGrid_; }
    void SetMinorGrid(float step) { minorGrid_ = step; }
    float MajorGrid() const { return majorGrid_; }
    void SetMajorGrid(float step) { majorGrid_ = step; }
    const StringFormatter* Formatter() const { return formatter_; }
    // The pointer is kept, not the object, so the formatter must outlive this description. Null is
    // allowed and makes Format use ParameterValue::ToString for numbers.
    void SetFormatter(const StringFormatter* formatter) { formatter_ = formatter; }
    ParameterFlags Flags() const { return flags_; }
    void SetFlags(ParameterFlags flags) { flags_ = flags; }
    // One shared bit is enough: with only AllowCurveEnvelope (2) set, asking for AllowAllEnvelope
    // (7) gives 2 & 7 = 2, hence true. Asking for None is false for every parameter. The ostra::
    // prefix is needed because this member hides the free function.
    bool HasFlag(ParameterFlags flag) const { return ostra::HasFlag(flags_, flag); }
    // The return type needs its ostra:: prefix because inside the class the plain name means this
    // method.
    ostra::TransactionFlags TransactionFlags() const { return transactionFlags_; }
    void SetTransactionFlags(ostra::TransactionFlags flags) { transactionFlags_ = flags; }

    // Installers of the delegates.
    void SetMinValue(GetMinMaxValueDelegate f) { getMin_ = std::move(f); }
    // Bounds are functions of the provider, so one shared description can have a different range
    // on each object.
    void SetMaxValue(GetMinMaxValueDelegate f) { getMax_ = std::move(f); }
    void SetMinGridValue(GetMinMaxValueDelegate f) { getGridMin_ = std::move(f); }
    void SetMaxGridValue(GetMinMaxValueDelegate f) { getGridMax_ = std::move(f); }
    void SetGetter(GetValueDelegate f) { getter_ = std::move(f); }
    // While no setter is installed, SetValue does nothing and raises no event.
    void SetSetter(SetValueDelegate f) { setter_ = std::move(f); }
    void SetQuantize(QuantizeValueDelegate f) { quantize_ = std::move(f); }
    void SetEditable(EditableDelegate f) { editable_ = std::move(f); }
    void SetIcon(GetIconDelegate f) { getIcon_ = std::move(f); }
    void SetListItems(GetListItemsDelegate f) { getListItems_ = std::move(f); }
    void SetWarnings(GetWarningsDelegate f) { getWarnings_ = std::move(f); }
    void SetCustomActionArg(GetCustomActionArgDelegate f) { getCustomActionArg_ = std::move(f); }

    // Raised after every SetValue that reached a setter. Descriptions are
    // shared and otherwise immutable; only this list changes, on the UI thread.
    mutable Event<IParameterProvider*, const ParameterInfo&, const ParameterValue&> ValueChanged;

    ParameterValue GetValue(IParameterProvider* provider) const;
    void SetValue(IParameterProvider* provider, const ParameterValue& value);
    // Hands the value back unchanged while no quantize delegate is installed; it does not write
    // anything.
    ParameterValue QuantizeValue(IParameterProvider* provider, const ParameterValue& value) const;
    // True while no delegate is installed, so a parameter becomes read-only here only through
    // SetEditable.
    bool IsEditable(IParameterProvider* provider) const;
    std::string GetValueString(IParameterProvider* provider) const;
    std::string Format(const ParameterValue& value, StringFormatMode mode) const;
    std::vector<std::string> GetListItems(IParameterProvider* provider) const;
    std::vector<std::string> GetWarnings(IParameterProvider* provider) const;
    std::any GetCustomActionArg(IParameterProvider* provider) const;
    std::string GetIcon(IParameterProvider* provider) const;

    float GetMinValue(IParameterProvider* provider) const { return getMin_ ? getMin_(provider) : 0.0f; }
    float GetMaxValue(IParameterProvider* provider) const { return getMax_ ? getMax_(provider) : 1.0f; }
    // Both bounds are evaluated anew on each call: a minimum of -12 and a maximum of 12 give 24,
    // and with neither installed the range is 1.
    float GetValueRange(IParameterProvider* provider) const { return GetMaxValue(provider) - GetMinValue(provider); }
    float GetGridMinValue(IParameterProvider* provider) const;
    float GetGridMaxValue(IParameterProvider* provider) const;
    float GetGridRange(IParameterProvider* provider) const
    {
        return GetGridMaxValue(provider) - GetGridMinValue(provider);
    }

    std::string ToString() const;
    void ValidateIntegrity(IParameterProvider* provider) const;

private:
    // ParameterSet::Add writes setId_ and index_, which have no public setter.
    friend class ParameterSet;

    // Every public constructor ends up here, so this is the one place that initializes the type,
    // default and formatter together.
    ParameterInfo(int32_t id, std::string name, ParameterType type, ParameterValue defaultValue,
                  const StringFormatter* formatter);

    int32_t paramId_;
    int32_t setId_ = 0;
    // Position in the owning set, 0 to 127. It is 0 before Add as well, so it means nothing until
    // the description is in a set.
    int32_t index_ = 0;
    int32_t nativeParam_ = 0;
    int32_t arrayIndex_ = -1;
    std::string name_;
    std::string tooltip_;
    std::string tabName_;
    int32_t column_ = 0;
    float minGridValue_ = NAN;
    float maxGridValue_ = NAN;
    float minorGrid_ = 0.1f;
    float majorGrid_ = 1.0f;
    float power_ = 1.0f;
    ParameterValue defaultValue_;
    std::string customControl_;
    std::string customAction_;
    std::vector<int32_t> clearControlOnChange_;
    // Fixed at construction, as there is no setter; Format relies on it to choose the kind of
    // text.
    ParameterType type_;
    ParameterFlags flags_ = ParameterFlags::None;
    ostra::TransactionFlags transactionFlags_ = ostra::TransactionFlags::None;
    const StringFormatter* formatter_;
    // Calling an empty std::function throws std::bad_function_call, so every use of these
    // delegates tests for one first. A new delegate needs the same test and a fallback.
    GetMinMaxValueDelegate getMin_;
    GetMinMaxValueDelegate getMax_;
    GetMinMaxValueDelegate getGridMin_;
    GetMinMaxValueDelegate getGridMax_;
    GetValueDelegate getter_;
    SetValueDelegate setter_;
    EditableDelegate editable_;
    GetIconDelegate getIcon_;
    GetListItemsDelegate getListItems_;
    GetWarningsDelegate getWarnings_;
    GetCustomActionArgDelegate getCustomActionArg_;
    QuantizeValueDelegate quantize_;
};

} // namespace ostra
