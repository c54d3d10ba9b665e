#pragma once
// A sound generator of an instrument. Minimal so far: its id, its kind and
// the ids of what it owns, which copies of an instrument remap.
#include <cstdint>
#include <vector>

#include "model/HashName.h"
#include "model/ParameterController.h"

namespace ostra {

class SampleMap;
class WaveTable;
class WaveTableSet;

class Generator : public ParameterController {
public:
    Generator() = default;
    Generator(ostra::Project* project, int32_t id) : ParameterController(project, id) {}

    virtual HashName TypeName() const = 0;
    Color ParameterColor() const override { return {}; }

    // Ids of the objects the generator owns (envelopes, sample map, wave
    // tables), in a fixed order.
    using ParameterController::GatherOwnedIds;
    std::vector<int32_t> GatherOwnedIds() const
    {
        std::vector<int32_t> ids;
        GatherOwnedIds(ids);
        return ids;
    }
    virtual SampleMap* FindSampleMap(int32_t) const { return nullptr; }
    virtual WaveTable* FindWaveTable(int32_t) const { return nullptr; }
    virtual WaveTableSet* FindWaveTableSet(int32_t) const { return nullptr; }
};

} // namespace ostra
