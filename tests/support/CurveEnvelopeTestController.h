/*
 * Holds one parameter table that is built on first use and shared by the controllers that answer
 * from it. Bounds are callbacks that receive the provider, so a bound is either a constant or read
 * from the controller being asked, and the table itself keeps no state of a single controller.
 * Parameters() and Param() both reach the table through ShapedParams::Set(), so whichever runs
 * first builds it.
 */
#pragma once
// A parameter controller whose parameters cover the ranges, families and
// styles that the curve and sequence envelope tests need.
#include <memory>

#include "model/base/HashName.h"
#include "model/parameters/ParameterController.h"
#include "model/parameters/ParameterInfo.h"
#include "model/parameters/ParameterSet.h"

namespace ostra::testing_support {

struct ShapedParams {
    static constexpr HashName SetId{"ShapedEnvelopeTestController"};
    static constexpr HashName Bipolar{"Bipolar"};   // -1..1, default 0.25
    static constexpr HashName Unit{"Unit"};         // 0..1
    static constexpr HashName FmLevel{"FmLevel"};   // FM preset family
    static constexpr HashName Channel{"Channel"};   // channel style
    static constexpr HashName Volume{"Volume"};     // volume style
    static constexpr HashName NoTime{"NoTime"};     // no time control
    static constexpr HashName Inverted{"Inverted"}; // minimum above maximum
    static constexpr HashName Limited{"Limited"};   // 0..the controller's limit

    static ParameterSet& Set();
};

class ShapedController : public ParameterController {
public:
    ShapedController() = default;
    ShapedController(ostra::Project* project, int32_t id) : ParameterController(project, id) {}

    ParameterSet& Parameters() const override { return ShapedParams::Set(); }
    Color ParameterColor() const override { return {}; }
    // The lookup result is dereferenced unchecked, so id must be one of the names in ShapedParams.
    const ParameterInfo& Param(int32_t id) const { return *Parameters().Find(id); }

    float limit = 1.0f;
};

// Defined below ShapedController because the bound of Limited reads a member of that class, which
// needs the complete type.
inline ParameterSet& ShapedParams::Set()
{
    static const std::unique_ptr<ParameterSet> set = [] {
        auto s = std::make_unique<ParameterSet>(SetId);
        // AllowAllEnvelope is merged in here, so a call passes only the flags that set its
        // parameter apart. The returned reference is to the info the set now owns, which lets the
        // caller adjust bounds after the add.
        auto add = [&](int32_t id, ParameterFlags flags, float defaultValue = 0.5f) -> ParameterInfo& {
            auto info = std::make_unique<ParameterInfo>(id, "P", defaultValue);
            info->SetFlags(ParameterFlags::AllowAllEnvelope | flags);
            return s->Add(std::move(info));
        };
        auto& bipolar = add(Bipolar, ParameterFlags::None, 0.25f);
        bipolar.SetMinValue([](IParameterProvider*) { return -1.0f; });
        add(Unit, ParameterFlags::None);
        add(FmLevel, ParameterFlags::EnvelopeFamilyFM);
        add(Channel, ParameterFlags::EnvelopeStyleChannel);
        add(Volume, ParameterFlags::EnvelopeStyleVolume);
        add(NoTime, ParameterFlags::EnvelopeNoTimeControl);
        auto& inverted = add(Inverted, ParameterFlags::None);
        inverted.SetMinValue([](IParameterProvider*) { return 1.0f; });
        inverted.SetMaxValue([](IParameterProvider*) { return 0.0f; });
        // The cast is unchecked: only a ShapedController may be passed as provider. The limit is
        // read on each call, so a test can change it without rebuilding the table.
        add(Limited, ParameterFlags::None).SetMaxValue([](IParameterProvider* provider) {
            return static_cast<ShapedController*>(provider)->limit;
        });
        s->Build();
        return s;
    }();
    return *set;
}

} // namespace ostra::testing_support
