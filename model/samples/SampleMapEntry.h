#pragma once
// One entry of a sample map: a sample, the root key at which it plays at its
// own pitch, and the range of keys over which it is transposed.
#include <cstdint>
#include <string>

namespace ostra {

class ParameterSet;
class ProjectBuffer;
class Sample;

class SampleMapEntry {
public:
    SampleMapEntry() = default;
    SampleMapEntry(int32_t key, ostra::Sample* sample) : sample_(sample), key_(key), keyLo_(key), keyHi_(key) {}
    virtual ~SampleMapEntry() = default;

    ostra::Sample* Sample() const { return sample_; }
    int32_t RootKey() const { return key_; }
    int32_t LowKey() const { return keyLo_; }
    void SetLowKey(int32_t key) { keyLo_ = key; }
    int32_t HighKey() const { return keyHi_; }
    void SetHighKey(int32_t key) { keyHi_ = key; }
    void Move(int32_t key, int32_t lowKey, int32_t highKey);

    virtual ParameterSet& Parameters() const = 0;
    virtual std::string ToString() const;
    virtual std::string GetLocalizedDescription(bool detailed) const;
    virtual void Serialize(ProjectBuffer& buffer);
    void ValidateIntegrity() const {}

private:
    ostra::Sample* sample_ = nullptr;
    int32_t key_ = 0;
    int32_t keyLo_ = 0;
    int32_t keyHi_ = 0;
};

} // namespace ostra
