#pragma once
// The YM2610's ADPCM units: every note plays the sample its own key-to-sample
// map gives for it, converted to ADPCM-A or ADPCM-B.
#include <cstdint>
#include <memory>

#include "generators/YM2610SampleMap.h"
#include "generators/ym/YMGeneratorParameters.h"
#include "model/instruments/BlipBufferSettings.h"
#include "model/instruments/Generator.h"
#include "model/instruments/IBlipBufferGenerator.h"
#include "model/instruments/ISampleMapGenerator.h"

namespace ostra {

class YM2610SampleGeneratorParameters : public YMGeneratorParameters {
public:
    YM2610SampleGeneratorParameters();

private:
    // Unlike the FM kinds' hard pan: a tooltip, no envelopes or automation,
    // and the sample units' own native identifier.
    void AddYMHardPanParameter(const LocalizedString& tab, int32_t column);
};

class YM2610SampleGenerator : public Generator, public ISampleMapGenerator, public IBlipBufferGenerator {
public:
    // For loading: the map comes from the file.
    YM2610SampleGenerator();
    YM2610SampleGenerator(ostra::Instrument* instrument, int32_t id);

    static YM2610SampleGeneratorParameters& StaticParameters();
    ParameterSet& Parameters() const override { return StaticParameters(); }
    HashName TypeName() const override;
    int32_t NativeType() const override;

    ostra::SampleMap* SampleMap() const override { return sampleMap_.get(); }
    YM2610SampleMap* YM2610Map() const { return sampleMap_.get(); }
    ostra::BlipBufferSettings& BlipBufferSettings() override { return blipSettings_; }
    const ostra::BlipBufferSettings& BlipBufferSettings() const { return blipSettings_; }

    int32_t YMHardPan() const { return pan_; }
    // Clamps to -1..1.
    void SetYMHardPan(int32_t value);

    void ValidateIntegrity() override {}
    // A damaged file's pan is brought back into -1..1.
    void SerializeParameterValues(ProjectBuffer& buffer) override;
    // The controller's data, then the map twice: files have always held two
    // identical copies, and both are read into the same map.
    void Serialize(ProjectBuffer& buffer) override;

private:
    std::unique_ptr<YM2610SampleMap> sampleMap_;
    int32_t pan_ = 0;
    ostra::BlipBufferSettings blipSettings_;
};

} // namespace ostra
