#pragma once
// A two-operator OPLL voice: operator 1 always modulates operator 2, and the
// instrument is either a built-in patch of the chip or the custom one. The
// native library always receives the operator values, so selecting a patch
// writes its register image into them.
#include <array>
#include <cstdint>

#include "generators/ym/YMFMGenerator.h"

namespace ostra {

class YM2413FMGeneratorBase : public YMFMGenerator {
public:
    static constexpr int32_t NumOperators = 2;
    static constexpr int32_t DefaultPatch = 7;
    // The eight instrument registers $00..$07 of a patch.
    using PatchRegs = std::array<uint8_t, 8>;

    int32_t MaxNumOperators() const override { return NumOperators; }
    // The kind has no "Algorithm" entry.
    const ParameterInfo* AlgorithmParameter() const override { return nullptr; }
    std::span<const FMAlgorithm> Algorithms() const override;
    const YMRegisterRanges& RegisterRanges() const override;

    virtual int32_t NumPatches() const = 0;
    // Row `index` of the kind's patch table; the index is in range.
    virtual const PatchRegs& GetPatchRegs(int32_t index) const = 0;

    // Clamps the index to the table, decodes that row into the operators
    // and keeps the index.
    void SetPatch(int32_t index) override;
    void SetDefaultPatch() override { SetPatch(DefaultPatch); }

protected:
    using YMFMGenerator::YMFMGenerator;

    // An edit of any value a built-in instrument sets turns the instrument
    // into the custom one, which keeps every other value of the patch.
    void InstrumentRegisterEdited() override { MarkCustomPatch(); }

private:
    // Writes the register image of a patch into the operator fields, each
    // through the kind's range; the carrier's total level and the values the
    // chip lacks are left as they are.
    void LoadPatch(int32_t index);
};

} // namespace ostra
