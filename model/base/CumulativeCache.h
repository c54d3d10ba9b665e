#pragma once
// What a pattern instance inherits from the instances before it on its
// track (notes still sounding, the automation value in force). Each track
// kind fills its own kind, each from its predecessor.
namespace ostra {

class CumulativeCache {
public:
    virtual ~CumulativeCache() = default;
    virtual void CopyFrom(const CumulativeCache& other) = 0;
    virtual bool IsEqual(const CumulativeCache& other) const = 0;
    virtual void Invalidate() = 0;
};

} // namespace ostra
