#pragma once
// A generator kind that owns a wave-table set.
namespace ostra {

class WaveTableSet;

class IWaveTableGenerator {
public:
    virtual ~IWaveTableGenerator() = default;
    virtual ostra::WaveTableSet* WaveTableSet() const = 0;
};

} // namespace ostra
