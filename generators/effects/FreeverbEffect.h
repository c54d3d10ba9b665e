/*
 * Keeps the four settings of one reverb and declares the set that describes them to generic code.
 * Mix, room size, damp and width are plain floats meant to lie between 0 and 1, the range of their
 * sliders. The setters do not enforce that range, so code that bypasses the sliders must keep to
 * it.
 */
#pragma once
// The comb-and-allpass room reverb.
#include <cstdint>

#include "model/instruments/Effect.h"
#include "model/instruments/EffectParameters.h"

namespace ostra {

// Shared by all reverbs: it holds keys and texts, and its bindings reach the values in the effect.
class FreeverbEffectParameters : public EffectParameters {
public:
    FreeverbEffectParameters();

    static constexpr HashName Control{"Control"};
    static constexpr HashName Mix{"Mix"};
    static constexpr HashName RoomSize{"RoomSize"};
    static constexpr HashName Damp{"Damp"};
    static constexpr HashName Width{"Width"};

    static inline LocalizedString MixLabel, MixTooltip, RoomSizeLabel, RoomSizeTooltip, DampLabel, DampTooltip,
        WidthLabel, WidthTooltip;
    static const LocalizedTexts Texts;
};

class FreeverbEffect : public Effect {
public:
    FreeverbEffect() = default;
    FreeverbEffect(ostra::Channel* channel, int32_t id) : Effect(channel, id) {}

    static FreeverbEffectParameters& StaticParameters();
    ParameterSet& Parameters() const override { return StaticParameters(); }
    HashName TypeName() const override;
    int32_t NativeType() const override;
    void SerializeParameterValues(ProjectBuffer& buffer) override;

    float Mix() const { return mix_; }
    void SetMix(float value) { mix_ = value; }
    float RoomSize() const { return roomSize_; }
    void SetRoomSize(float value) { roomSize_ = value; }
    float Damp() const { return damp_; }
    void SetDamp(float value) { damp_ = value; }
    float Width() const { return width_; }
    void SetWidth(float value) { width_ = value; }

private:
    // Written as a quotient, the same expression as the slider's default, so the two floats are
    // exactly equal.
    float mix_ = 1.0f / 3.0f;
    float roomSize_ = 0.5f;
    float damp_ = 0.5f;
    float width_ = 1.0f;
};

} // namespace ostra
