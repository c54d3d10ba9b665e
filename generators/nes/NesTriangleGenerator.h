/*
 * Pairs the triangle voice with the parameter set that describes it. The generator adds no fields,
 * so it has nothing of its own to serialize; it only says which parameters, type name and native
 * type it has, and leaves the rest to NesGeneratorBase.
 */
#pragma once
// The 2A03 triangle: a fixed-volume voice with no envelope of its own.
#include <cstdint>

#include "generators/nes/NesBaseParameters.h"
#include "generators/nes/NesGeneratorBase.h"

namespace ostra {

class NesTriangleGeneratorParameters : public NesBaseParameters {
public:
    NesTriangleGeneratorParameters();
};

class NesTriangleGenerator : public NesGeneratorBase {
public:
    NesTriangleGenerator() = default;
    NesTriangleGenerator(ostra::Instrument* instrument, int32_t id)
        : NesGeneratorBase(instrument, id, DefaultBlipTrebleAtt)
    {
    }

    static NesTriangleGeneratorParameters& StaticParameters();
    ParameterSet& Parameters() const override { return StaticParameters(); }
    HashName TypeName() const override;
    int32_t NativeType() const override;
};

} // namespace ostra
