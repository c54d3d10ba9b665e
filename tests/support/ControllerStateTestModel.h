#pragma once
// A parameter controller with one parameter of every kind the controller
// states classify, a controller state double that logs every value it
// would send, and helpers to build envelopes with exact stage times.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/states/ChannelState.h"
#include "engine/states/ParameterControllerState.h"
#include "ostracore/binding/OstraCore.h"
#include "model/envelopes/AdsrEnvelope.h"
#include "model/envelopes/CurveEnvelope.h"
#include "model/envelopes/EnvelopeType.h"
#include "model/base/HashName.h"
#include "model/parameters/ParameterController.h"
#include "model/parameters/ParameterInfo.h"
#include "model/parameters/ParameterSet.h"
#include "model/envelopes/SequenceEnvelope.h"

namespace ostra::test {

struct StateParams {
    static constexpr HashName SetId{"ControllerStateTestParams"};
    static constexpr HashName Gain{"Gain"};           // volume style, any driver
    static constexpr HashName Pitch{"Pitch"};         // high-frequency envelope
    static constexpr HashName Tint{"Tint"};           // colour, no native id
    static constexpr HashName Label{"Label"};         // text, no native id
    static constexpr HashName Knob{"Knob"};           // custom control, no native id
    static constexpr HashName Local{"Local"};         // plain float, no native id
    static constexpr HashName Cutoff{"Cutoff"};       // automation
    static constexpr HashName Velocity{"Velocity"};   // per note
    static constexpr HashName Stateless{"Stateless"}; // envelope without state
    static constexpr HashName Mix{"Mix"};             // fixed

    static constexpr uint32_t NativeOf(HashName id) { return uint32_t(id.hash) ^ 0x5a5a0000u; }
    static ParameterSet& Set();
};

// Values and forced drivers of the test parameters, shared by the test
// controller and the test effect.
struct ValueTable {
    virtual ~ValueTable() = default;
    std::map<int32_t, float> values;
    std::map<int32_t, int32_t> forcedTypes;
};

class StateTestController : public ParameterController, public ValueTable {
public:
    StateTestController() : ParameterController(nullptr, 42) {}

    ParameterSet& Parameters() const override { return StateParams::Set(); }
    Color ParameterColor() const override { return {}; }
    // Tests force a driver per parameter; the rest follow the model's rules.
    int32_t GetParameterControlType(int32_t paramId, const Channel* channel) const override
    {
        auto forced = forcedTypes.find(paramId);
        if (forced != forcedTypes.end())
            return forced->second;
        return ParameterController::GetParameterControlType(paramId, channel);
    }

    const ParameterInfo& Param(int32_t id) const { return *Parameters().Find(id); }
    AdsrEnvelope& AddAdsr(int32_t paramId)
    {
        auto envelope = std::make_unique<AdsrEnvelope>(this, 100 + int32_t(Envelopes().size()), &Param(paramId));
        AdsrEnvelope& made = *envelope;
        AddEnvelope(paramId, std::move(envelope));
        return made;
    }
    // A curve envelope through the given points, straight segments.
    CurveEnvelope& AddCurve(int32_t paramId, std::initializer_list<PointF> points)
    {
        auto envelope = std::make_unique<CurveEnvelope>(this, 100 + int32_t(Envelopes().size()), &Param(paramId));
        CurveEnvelope& made = *envelope;
        made.GetCurve().Clear();
        made.GetCurve().SetSmoothStep(false);
        for (PointF point : points)
            made.GetCurve().AddVertex(point, 0.0f);
        AddEnvelope(paramId, std::move(envelope));
        return made;
    }
    SequenceEnvelope& AddSequence(int32_t paramId, std::vector<float> steps, int32_t rate = 1)
    {
        auto envelope = std::make_unique<SequenceEnvelope>(this, 100 + int32_t(Envelopes().size()), &Param(paramId));
        SequenceEnvelope& made = *envelope;
        made.Values() = std::move(steps);
        made.SetAdvanceRate(rate);
        made.SetLoopAndRelease(-1, -1);
        AddEnvelope(paramId, std::move(envelope));
        return made;
    }
};

inline ParameterSet& StateParams::Set()
{
    static const std::unique_ptr<ParameterSet> set = [] {
        auto s = std::make_unique<ParameterSet>(SetId);
        auto add = [&](HashName id, ParameterFlags flags, bool native = true) -> ParameterInfo& {
            auto info = std::make_unique<ParameterInfo>(id, "P", 0.5f);
            info->SetFlags(flags);
            if (native)
                info->SetNativeParameter(int32_t(NativeOf(id)));
            const int32_t key = id.hash;
            info->SetGetter([key](IParameterProvider* provider) {
                auto& values = dynamic_cast<ValueTable&>(*provider).values;
                auto found = values.find(key);
                return ParameterValue(found == values.end() ? 0.5f : found->second);
            });
            return s->Add(std::move(info));
        };
        add(Gain, ParameterFlags::AllowAllOverrides | ParameterFlags::EnvelopeStyleVolume);
        add(Pitch, ParameterFlags::AllowAllEnvelope | ParameterFlags::EnvelopeHighFrequency);
        s->Add(std::make_unique<ParameterInfo>(Tint, "P", Color{}));
        s->Add(std::make_unique<ParameterInfo>(Label, "P", std::string("text")));
        add(Knob, ParameterFlags::None, false).SetCustomControl("Knob");
        add(Local, ParameterFlags::AllowAllEnvelope, false);
        add(Cutoff, ParameterFlags::AllowAutomationTrack);
        add(Velocity, ParameterFlags::AllowPerNoteValue);
        add(Stateless, ParameterFlags::AllowAllEnvelope | ParameterFlags::EnvelopeNoState);
        add(Mix, ParameterFlags::None);
        s->Build();
        return s;
    }();
    return *set;
}

struct SentValue {
    uint32_t nativeId;
    ParameterControlGroup group;
    float value;
    friend bool operator==(const SentValue&, const SentValue&) = default;
};

// Logs what a subclass would hand to its native object; never sends a
// parameter without a native id, as every real subclass does.
class RecordingControllerState : public ParameterControllerState {
public:
    RecordingControllerState(ChannelState* owner, ParameterController* model)
    {
        InitializeParameterControllerState(owner, model);
    }
    void UpdateNativeParameter(const ParameterInfo& parameter, ParameterControlGroup group) override
    {
        if (parameter.NativeParameter() == 0)
            return;
        sent.push_back({uint32_t(parameter.NativeParameter()), group, GetParameterValue(parameter, group)});
    }

    std::vector<SentValue> sent;
};

// A channel state whose automation tracks are a fixed table of values.
class TableChannelState : public ChannelState {
public:
    using ChannelState::ChannelState;
    bool GetAutomationTrackValue(ControllerParamId target, float& value) const override
    {
        auto found = automation.find(target.ParamId);
        value = found == automation.end() ? 0.0f : found->second;
        return found != automation.end();
    }
    OstraCore::EffectChainHandle NativeEffectChain() const override { return chain; }

    std::map<int32_t, float> automation;
    OstraCore::EffectChainHandle chain = nullptr;
};

// Linear stages with exact times: attack, no hold, decay to sustain, release.
inline void ShapeAdsr(AdsrEnvelope& envelope, float attack, float decay, float sustain, float release,
                      float delay = 0.0f)
{
    envelope.SetDelayTime(delay);
    auto& v = envelope.GetCurve().Vertices();
    v[0] = {0.0f, 0.0f};
    v[1] = {attack, 1.0f};
    v[2] = {attack, 1.0f};
    v[3] = {attack + decay, sustain};
    v[4] = {attack + decay + release, 0.0f};
    for (int32_t i = 0; i < 4; ++i)
        envelope.GetCurve().SetPower(i, 0.0f);
}

} // namespace ostra::test
