/*
 * Holds loaded zones as a tree: a preset region owns its instrument, which owns its regions, while
 * those only borrow their samples. Accessors read the generator array by operator, so key matching
 * and sample offsets are worked out from the stored amounts on each call. The samples must outlive
 * the regions that point at them.
 */
#pragma once
// The zones of a loaded preset: preset regions pointing at instruments,
// instrument regions pointing at samples. Every region holds all 61
// generator values, defaults and global zone included, and its final list
// of modulators.
#include <cstddef>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "soundfont/SoundFontModulator.h"
#include "soundfont/SoundFontParameter.h"
#include "soundfont/SoundFontParameterType.h"

namespace ostra {

class SoundFontSample;
class SoundFontInstrument;

class SoundFontRegionBase {
public:
    // Starts at zero, which makes both ranges 0..0; the loader writes the real defaults before it
    // applies any zone.
    std::array<SoundFontParameter, SoundFontParameterCount> parameters{};
    std::vector<SoundFontModulator> modulators;

    // Not bounds-checked: Count is one past the last slot.
    SoundFontParameter& operator[](SoundFontParameterType type) { return parameters[size_t(type)]; }
    const SoundFontParameter& operator[](SoundFontParameterType type) const { return parameters[size_t(type)]; }
    int32_t KeyLo() const { return (*this)[SoundFontParameterType::KeyRange].LoByte(); }
    int32_t KeyHi() const { return (*this)[SoundFontParameterType::KeyRange].HiByte(); }
    int32_t VelocityLo() const { return (*this)[SoundFontParameterType::VelRange].LoByte(); }
    int32_t VelocityHi() const { return (*this)[SoundFontParameterType::VelRange].HiByte(); }
    // Both ends are inclusive, and a reversed range such as 60..50 matches nothing.
    bool ContainsKey(int32_t key, int32_t velocity) const
    {
        return KeyLo() <= key && key <= KeyHi() && VelocityLo() <= velocity && velocity <= VelocityHi();
    }
};

class SoundFontInstrumentRegion : public SoundFontRegionBase {
public:
    // Borrowed: the preset's sample list owns it.
    const SoundFontSample* sample = nullptr;

    int32_t OverridingRootKey() const { return (*this)[SoundFontParameterType::OverridingRootKey].Value(); }
    int32_t SampleLoopMode() const { return (*this)[SoundFontParameterType::SampleModes].Value(); }
    // The fine part is signed, so coarse 1 and fine -100 give 32668. Amounts that fit in 16 bits
    // can't overflow the result.
    int32_t CombineCoarseFine(SoundFontParameterType coarse, SoundFontParameterType fine) const
    {
        return (*this)[coarse].Value() * 32768 + (*this)[fine].Value();
    }
    int32_t SampleStartOffset() const
    {
        return CombineCoarseFine(SoundFontParameterType::StartAddrsCoarseOffset, SoundFontParameterType::StartAddrsOffset);
    }
    int32_t SampleEndOffset() const
    {
        return CombineCoarseFine(SoundFontParameterType::EndAddrsCoarseOffset, SoundFontParameterType::EndAddrsOffset);
    }
    int32_t SampleStartLoopOffset() const
    {
        return CombineCoarseFine(SoundFontParameterType::StartloopAddrsCoarseOffset,
                                 SoundFontParameterType::StartloopAddrsOffset);
    }
    int32_t SampleEndLoopOffset() const
    {
        return CombineCoarseFine(SoundFontParameterType::EndloopAddrsCoarseOffset,
                                 SoundFontParameterType::EndloopAddrsOffset);
    }
    std::string ToString() const;
};

class SoundFontInstrument {
public:
    std::string name;
    std::vector<SoundFontInstrumentRegion> regions;
};

class SoundFontPresetRegion : public SoundFontRegionBase {
public:
    // Sole owner, so a preset region can be moved but not copied.
    std::unique_ptr<SoundFontInstrument> instrument;

    std::string ToString() const { return instrument ? instrument->name : std::string(); }
};

} // namespace ostra
