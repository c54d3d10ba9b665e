#pragma once
// A sound generator of an instrument. Minimal so far: its id, its kind and
// the ids of what it owns, which copies of an instrument remap.
#include <cstdint>
#include <vector>

#include "model/HashName.h"
#include "model/IParameterController.h"

namespace ostra {

class Envelope;
class SampleMap;
class WaveTable;
class WaveTableSet;

class Generator : public IParameterController {
public:
    Generator() = default;
    explicit Generator(int32_t id) : id_(id) {}

    virtual HashName TypeName() const = 0;
    int32_t Id() const override { return id_; }
    Color ParameterColor() const override { return {}; }

    // Ids of the objects the generator owns (envelopes, sample map, wave
    // tables), in a fixed order.
    virtual std::vector<int32_t> GatherOwnedIds() const { return {}; }
    virtual Envelope* FindEnvelope(int32_t) const { return nullptr; }
    virtual SampleMap* FindSampleMap(int32_t) const { return nullptr; }
    virtual WaveTable* FindWaveTable(int32_t) const { return nullptr; }
    virtual WaveTableSet* FindWaveTableSet(int32_t) const { return nullptr; }

private:
    int32_t id_ = -1;
};

} // namespace ostra
