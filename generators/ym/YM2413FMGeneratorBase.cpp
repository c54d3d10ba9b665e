/*
 * Gives the OPLL voice kinds their single fixed algorithm, their register ranges and their patch
 * selection. SetPatch picks a row through the subclass's NumPatches and GetPatchRegs, and
 * LoadPatch unpacks its eight bytes into the operator fields inherited from YMFMGenerator.
 */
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
        YMRegisterRanges r = YMRegisterRanges::Opl();
        r.patch = {0, 15};
        r.rectified = {0, 1};
        return r;
    }();
    return ranges;
}

void YM2413FMGeneratorBase::SetPatch(int32_t index)
{
    index = std::clamp(index, 0, NumPatches() - 1);
    // Decoding goes through the plain Store functions and not EditVoice, whose
    // InstrumentRegisterEdited call would mark the patch as custom.
    LoadPatch(index);
    patch_ = index;
}

void YM2413FMGeneratorBase::LoadPatch(int32_t index)
{
    const PatchRegs& regs = GetPatchRegs(index);
    const YMRegisterRanges& r = RegisterRanges();
    for (int32_t op : {Modulator, Carrier}) {
        // Bytes 0 and 1 hold the flags of modulator and carrier. 0x61, for example, gives tremolo
        // off, vibrato on, sustain rate 1, key scale rate 0 and frequency ratio 1.
        const uint8_t flags = regs[size_t(op)];
        StoreOp(tremolo_, op, Bit(flags, 7), r.tremolo);
        StoreOp(vibrato_, op, Bit(flags, 6), r.vibrato);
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
    // Bytes 2 and 3 differ in layout, so they stay outside the loop: the low bits of byte 2 are
    // the modulator's level, those of byte 3 hold both rectify flags and the feedback.
    StoreOp(keyScaleLevels_, Modulator, regs[2] >> 6, r.keyScaleLevel);
    StoreOp(levels_, Modulator, regs[2] & 0x3F, r.level);
    StoreOp(keyScaleLevels_, Carrier, regs[3] >> 6, r.keyScaleLevel);
    StoreOp(rectified_, Carrier, Bit(regs[3], 4), r.rectified);
    StoreOp(rectified_, Modulator, Bit(regs[3], 3), r.rectified);
    Store(feedback_, regs[3] & 0x07, r.feedback);
}

} // namespace ostra
