#include "generators/ym/YM2413FMGeneratorBase.h"

#include <algorithm>

namespace ostra {

namespace {

constexpr int32_t Modulator = 0;
constexpr int32_t Carrier = 1;

bool Bit(uint8_t value, int bit)
{
    return ((value >> bit) & 1) != 0;
}

} // namespace

std::span<const FMAlgorithm> YM2413FMGeneratorBase::Algorithms() const
{
    // Operator 1 (feedback allowed) above operator 2, the carrier.
    static const std::array<FMAlgorithm, 1> algorithmsInfo{
        FMAlgorithm{FMAlgorithmOpInfo(0b10, 0, 0, true), FMAlgorithmOpInfo(0, 0, 1, false)}};
    return algorithmsInfo;
}

const YMRegisterRanges& YM2413FMGeneratorBase::RegisterRanges() const
{
    static const YMRegisterRanges ranges = [] {
        YMRegisterRanges r;
        r.feedback = {0, 7};
        r.patch = {0, 15};
        r.attackRate = {0, 15};
        r.decayRate = {0, 15};
        r.sustainRate = {0, 1};
        r.sustainLevel = {0, 15};
        r.releaseRate = {0, 15};
        r.level = {0, 63};
        r.freqRatio = {0, 15};
        r.keyScaleRate = {0, 1};
        r.keyScaleLevel = {0, 3};
        r.waveform = {0, 3};
        return r;
    }();
    return ranges;
}

void YM2413FMGeneratorBase::SetFeedback(int32_t value)
{
    Store(feedback_, value, RegisterRanges().feedback);
    MarkCustomPatch();
}

void YM2413FMGeneratorBase::SetOpAttackRate(int32_t op, int32_t value)
{
    StoreOp(attackRates_, op, value, RegisterRanges().attackRate);
    MarkCustomPatch();
}

void YM2413FMGeneratorBase::SetOpDecayRate(int32_t op, int32_t value)
{
    StoreOp(decayRates_, op, value, RegisterRanges().decayRate);
    MarkCustomPatch();
}

void YM2413FMGeneratorBase::SetOpSustainRate(int32_t op, int32_t value)
{
    StoreOp(sustainRates_, op, value, RegisterRanges().sustainRate);
    MarkCustomPatch();
}

void YM2413FMGeneratorBase::SetOpSustainLevel(int32_t op, int32_t value)
{
    StoreOp(sustainLevels_, op, value, RegisterRanges().sustainLevel);
    MarkCustomPatch();
}

void YM2413FMGeneratorBase::SetOpReleaseRate(int32_t op, int32_t value)
{
    StoreOp(releaseRates_, op, value, RegisterRanges().releaseRate);
    MarkCustomPatch();
}

void YM2413FMGeneratorBase::SetOpLevel(int32_t op, int32_t value)
{
    StoreOp(levels_, op, value, RegisterRanges().level);
    MarkCustomPatch();
}

void YM2413FMGeneratorBase::SetOpFrequencyRatio(int32_t op, int32_t value)
{
    StoreOp(freqRatios_, op, value, RegisterRanges().freqRatio);
    MarkCustomPatch();
}

void YM2413FMGeneratorBase::SetOpKeyScaleRate(int32_t op, int32_t value)
{
    StoreOp(keyScaleRates_, op, value, RegisterRanges().keyScaleRate);
    MarkCustomPatch();
}

void YM2413FMGeneratorBase::SetOpKeyScaleLevel(int32_t op, int32_t value)
{
    StoreOp(keyScaleLevels_, op, value, RegisterRanges().keyScaleLevel);
    MarkCustomPatch();
}

void YM2413FMGeneratorBase::SetOpTremolo(int32_t op, bool value)
{
    StoreOp(tremolo_, op, value);
    MarkCustomPatch();
}

void YM2413FMGeneratorBase::SetOpVibrato(int32_t op, bool value)
{
    StoreOp(vibrato_, op, value);
    MarkCustomPatch();
}

void YM2413FMGeneratorBase::SetOpRectified(int32_t op, bool value)
{
    StoreOp(rectified_, op, value);
    MarkCustomPatch();
}

void YM2413FMGeneratorBase::SetPatch(int32_t index)
{
    index = std::clamp(index, 0, NumPatches() - 1);
    LoadPatch(index);
    patch_ = index;
}

void YM2413FMGeneratorBase::LoadPatch(int32_t index)
{
    const PatchRegs& regs = GetPatchRegs(index);
    const YMRegisterRanges& r = RegisterRanges();
    for (int32_t op : {Modulator, Carrier}) {
        const uint8_t flags = regs[size_t(op)];
        StoreOp(tremolo_, op, Bit(flags, 7));
        StoreOp(vibrato_, op, Bit(flags, 6));
        StoreOp(sustainRates_, op, Bit(flags, 5) ? 1 : 0, r.sustainRate);
        StoreOp(keyScaleRates_, op, Bit(flags, 4) ? 1 : 0, r.keyScaleRate);
        StoreOp(freqRatios_, op, flags & 0x0F, r.freqRatio);
        const uint8_t rates = regs[size_t(4 + op)];
        StoreOp(attackRates_, op, rates >> 4, r.attackRate);
        StoreOp(decayRates_, op, rates & 0x0F, r.decayRate);
        const uint8_t release = regs[size_t(6 + op)];
        StoreOp(sustainLevels_, op, release >> 4, r.sustainLevel);
        StoreOp(releaseRates_, op, release & 0x0F, r.releaseRate);
    }
    StoreOp(keyScaleLevels_, Modulator, regs[2] >> 6, r.keyScaleLevel);
    StoreOp(levels_, Modulator, regs[2] & 0x3F, r.level);
    StoreOp(keyScaleLevels_, Carrier, regs[3] >> 6, r.keyScaleLevel);
    StoreOp(rectified_, Carrier, Bit(regs[3], 4));
    StoreOp(rectified_, Modulator, Bit(regs[3], 3));
    Store(feedback_, regs[3] & 0x07, r.feedback);
}

} // namespace ostra
