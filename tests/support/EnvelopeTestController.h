/*
 * Gives tests a controller whose parameters differ in which overrides they permit, plus one
 * maximum that follows a field of the controller. The table is static and shared, while limit
 * belongs to each controller and is serialized with it. A query goes from the controller to
 * TestParams::Set(), and for the maximum of Limited back to the controller through the provider
 * argument.
 */
#pragma once
// A parameter controller with a small table of its own, one parameter per
// envelope style, for the envelope and controller tests.
#include <memory>

#include "model/base/HashName.h"
#include "model/parameters/ParameterController.h"
#include "model/parameters/ParameterInfo.h"
#include "model/parameters/ParameterSet.h"
#include "model/project/ProjectBuffer.h"

namespace ostra::testing_support {

struct TestParams {
    static constexpr HashName SetId{"EnvelopeTestController"};
    static constexpr HashName Volume{"Volume"};   // volume style, every override
    static constexpr HashName Pitch{"Pitch"};     // default style
    static constexpr HashName Limited{"Limited"}; // default style, maximum from the controller
    static constexpr HashName Arp{"Arp"};         // channel style
    static constexpr HashName NoAdsr{"NoAdsr"};   // curve and sequence only, automation, per note
    static constexpr HashName Plain{"Plain"};     // automation only
    static constexpr HashName Pinned{"Pinned"};   // always pinned

    static ParameterSet& Set();
};

class TestController : public ParameterController {
public:
    TestController() = default;
    TestController(ostra::Project* project, int32_t id) : ParameterController(project, id) {}

    ParameterSet& Parameters() const override { return TestParams::Set(); }
    Color ParameterColor() const override { return {}; }
    // The limit follows the base class's values in the buffer; moving it ahead of them would
    // change the serialized layout.
    void SerializeParameterValues(ProjectBuffer& buffer) override
    {
        ParameterController::SerializeParameterValues(buffer);
        buffer.Serialize(limit);
    }

    const ParameterInfo& Param(int32_t id) const { return *Parameters().Find(id); }

    float limit = 0.5f;
};

inline ParameterSet& TestParams::Set()
{
    static const std::unique_ptr<ParameterSet> set = [] {
        auto s = std::make_unique<ParameterSet>(SetId);
        // The flags are used exactly as given, with no envelope permission added, so each call
        // must name the permissions its parameter needs.
        auto add = [&](int32_t id, ParameterFlags flags) -> ParameterInfo& {
            auto info = std::make_unique<ParameterInfo>(id, "P", 0.5f);
            info->SetFlags(flags);
            return s->Add(std::move(info));
        };
        add(Volume, ParameterFlags::AllowAllOverrides | ParameterFlags::EnvelopeStyleVolume);
        add(Pitch, ParameterFlags::AllowAllEnvelope);
        // With the initial limit of 0.5 the default of 0.5 sits exactly on the maximum; after a
        // test sets limit to 0.3, the default lies above it. The provider must be a
        // TestController, as the cast is unchecked.
        add(Limited, ParameterFlags::AllowAllEnvelope).SetMaxValue([](IParameterProvider* provider) {
            return static_cast<TestController*>(provider)->limit;
        });
        add(Arp, ParameterFlags::AllowAllEnvelope | ParameterFlags::EnvelopeStyleChannel);
        add(NoAdsr, ParameterFlags::AllowAllOverridesNoAdsr);
        add(Plain, ParameterFlags::AllowAutomationTrack);
        add(Pinned, ParameterFlags::AllowAllEnvelope | ParameterFlags::EnvelopeAlwaysPinned);
        // Runs once, after the last parameter has been added and its bound set.
        s->Build();
        return s;
    }();
    return *set;
}

} // namespace ostra::testing_support
