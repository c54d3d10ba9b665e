/*
 * Gives the generator operators their stored numbers, so that an operator read from a bank can
 * index an array of generator values directly. Count is one past the highest operator and sets the
 * length of those arrays, so renumbering an entry would misread banks.
 */
#pragma once
// The generator operators of a SoundFont 2.01 bank, by their stored number.
#include <cstddef>
#include <cstdint>

namespace ostra {

enum class SoundFontParameterType : int32_t {
    // The four address offsets here have coarse partners at 4, 12, 45 and 50, which count in steps
    // of 32768.
    StartAddrsOffset = 0,
    EndAddrsOffset = 1,
    StartloopAddrsOffset = 2,
    EndloopAddrsOffset = 3,
    StartAddrsCoarseOffset = 4,
    ModLfoToPitch = 5,
    VibLfoToPitch = 6,
    ModEnvToPitch = 7,
    InitialFilterFc = 8,
    InitialFilterQ = 9,
    ModLfoToFilterFc = 10,
    ModEnvToFilterFc = 11,
    EndAddrsCoarseOffset = 12,
    ModLfoToVolume = 13,
    Unused1 = 14,
    ChorusEffectsSend = 15,
    ReverbEffectsSend = 16,
    Pan = 17,
    Unused2 = 18,
    Unused3 = 19,
    Unused4 = 20,
    DelayModLFO = 21,
    FreqModLFO = 22,
    DelayVibLFO = 23,
    FreqVibLFO = 24,
    DelayModEnv = 25,
    AttackModEnv = 26,
    HoldModEnv = 27,
    DecayModEnv = 28,
    SustainModEnv = 29,
    ReleaseModEnv = 30,
    KeynumToModEnvHold = 31,
    KeynumToModEnvDecay = 32,
    DelayVolEnv = 33,
    AttackVolEnv = 34,
    HoldVolEnv = 35,
    DecayVolEnv = 36,
    SustainVolEnv = 37,
    ReleaseVolEnv = 38,
    KeynumToVolEnvHold = 39,
    KeynumToVolEnvDecay = 40,
    // Ends a playable preset zone, its amount being an index; SampleIndex does the same in an
    // instrument zone.
    Instrument = 41,
    Reserved1 = 42,
    // Both ranges pack their low bound in the low byte and their high bound in the high byte.
    KeyRange = 43,
    VelRange = 44,
    StartloopAddrsCoarseOffset = 45,
    Keynum = 46,
    Velocity = 47,
    InitialAttenuation = 48,
    // 49 has no name.
    EndloopAddrsCoarseOffset = 50,
    CoarseTune = 51,
    FineTune = 52,
    SampleIndex = 53,
    SampleModes = 54,
    Reserved3 = 55,
    ScaleTuning = 56,
    ExclusiveClass = 57,
    OverridingRootKey = 58,
    Unused5 = 59,
    EndOper = 60,
    Count = 61,
};

// Every array of generator values has one slot per operator.
inline constexpr int32_t SoundFontParameterCount = int32_t(SoundFontParameterType::Count);

constexpr int32_t Operator(SoundFontParameterType type) { return int32_t(type); }

} // namespace ostra
