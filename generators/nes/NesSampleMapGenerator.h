#pragma once
// Base of the 2A03 channels that play the samples of a sample map of their
// own (a Map), which is saved after the channel's values.
#include <cstdint>
#include <memory>

#include "generators/nes/NesGeneratorBase.h"
#include "model/instruments/ISampleMapGenerator.h"
#include "model/project/Project.h"
#include "model/project/ProjectBuffer.h"

namespace ostra {

template <class Map>
class NesSampleMapGenerator : public NesGeneratorBase, public ISampleMapGenerator {
public:
    ostra::SampleMap* SampleMap() const override { return sampleMap_.get(); }

    void Serialize(ProjectBuffer& buffer) override
    {
        NesGeneratorBase::Serialize(buffer);
        buffer.CreateAndSerialize(sampleMap_);
    }

protected:
    NesSampleMapGenerator() = default;
    NesSampleMapGenerator(ostra::Instrument* instrument, int32_t id)
        : NesGeneratorBase(instrument, id, DefaultBlipTrebleAtt),
          sampleMap_(std::make_unique<Map>(this, Project() ? Project()->GenerateUniqueId() : -1))
    {
    }

private:
    std::unique_ptr<Map> sampleMap_;
};

} // namespace ostra
