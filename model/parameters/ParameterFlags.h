#pragma once
// What may drive a parameter and how its envelopes and controls behave.
#include <cstdint>

namespace ostra {

enum class ParameterFlags : uint32_t {
    None = 0,
    AllowAdsrEnvelope = 1,
    AllowCurveEnvelope = 2,
    AllowSequenceEnvelope = 4,
    AllowAutomationTrack = 8,
    AllowPerNoteValue = 16,
    AllowAllEnvelope = 7,
    AllowAllEnvelopeNoAdsr = 6,
    AllowAllOverrides = 31,
    AllowAllOverridesNoAdsr = 30,
    EnvelopeMandatory = 0x100,
    EnvelopeStyleChannel = 0x200,
    EnvelopeStyleVolume = 0x400,
    EnvelopeAlwaysPinned = 0x800,
    EnvelopeHideWhenPinned = 0x1000,
    EnvelopeNoState = 0x2000,
    EnvelopeHighFrequency = 0x4000,
    EnvelopeNoTimeControl = 0x8000,
    EnvelopeNoResize = 0x10000,
    EnvelopeFamilyFM = 0x100000,
    ShowOnlyInProjectExplorer = 0x1000000,
    HideInProjectExplorer = 0x2000000,
    PerNoteParameterMandatory = 0x4000000,
    PerNoteParameterAllowCurve = 0x8000000,
    NoKeyboardInput = 0x10000000,
    NoListContextMenu = 0x20000000,
    // The envelope family is (flags >> EnvelopeFamilyShift) & EnvelopeFamilyMask.
    EnvelopeFamilyShift = 20,
    EnvelopeFamilyMask = 1,
};

constexpr ParameterFlags operator|(ParameterFlags a, ParameterFlags b)
{
    return ParameterFlags(uint32_t(a) | uint32_t(b));
}

constexpr ParameterFlags operator&(ParameterFlags a, ParameterFlags b)
{
    return ParameterFlags(uint32_t(a) & uint32_t(b));
}

// True when any bit of `flag` is set in `flags`.
constexpr bool HasFlag(ParameterFlags flags, ParameterFlags flag)
{
    return (uint32_t(flags) & uint32_t(flag)) != 0;
}

// 0 for the default envelope preset family, 1 for the FM family.
constexpr int32_t EnvelopeFamily(ParameterFlags flags)
{
    return int32_t((uint32_t(flags) >> uint32_t(ParameterFlags::EnvelopeFamilyShift)) &
                   uint32_t(ParameterFlags::EnvelopeFamilyMask));
}

} // namespace ostra
