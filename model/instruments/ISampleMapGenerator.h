#pragma once
// A generator kind that owns a sample map.
namespace ostra {

class SampleMap;

class ISampleMapGenerator {
public:
    virtual ~ISampleMapGenerator() = default;
    virtual ostra::SampleMap* SampleMap() const = 0;
};

} // namespace ostra
