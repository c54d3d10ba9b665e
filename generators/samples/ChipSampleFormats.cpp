#include "generators/samples/ChipSampleFormats.h"

#include "generators/samples/AdpcmASampleData.h"
#include "generators/samples/AdpcmBSampleData.h"
#include "generators/samples/Dpcm1BitSampleData.h"
#include "generators/samples/Pcm7BitSampleData.h"
#include "model/samples/SampleFormat.h"

namespace ostra {

void RegisterChipSampleFormats()
{
    SampleFormat::Register(
        SampleFormat::Pcm7Bit,
        {[] { return std::make_unique<Pcm7BitSampleData>(); },
         [](std::vector<uint8_t> bytes) { return std::make_unique<Pcm7BitSampleData>(true, std::move(bytes)); }});
    SampleFormat::Register(
        SampleFormat::Dpcm1Bit,
        {[] { return std::make_unique<Dpcm1BitSampleData>(); },
         [](std::vector<uint8_t> bytes) { return std::make_unique<Dpcm1BitSampleData>(true, std::move(bytes)); }});
    SampleFormat::Register(
        SampleFormat::AdpcmA,
        {[] { return std::make_unique<AdpcmASampleData>(); },
         [](std::vector<uint8_t> bytes) { return std::make_unique<AdpcmASampleData>(true, std::move(bytes)); }});
    SampleFormat::Register(
        SampleFormat::AdpcmB,
        {[] { return std::make_unique<AdpcmBSampleData>(); },
         [](std::vector<uint8_t> bytes) { return std::make_unique<AdpcmBSampleData>(true, std::move(bytes)); }});
    Pcm7BitSampleData::InputParameters();
    Pcm7BitSampleData::OutputParameters();
    Dpcm1BitSampleData::InputParameters();
    Dpcm1BitSampleData::OutputParameters();
    AdpcmASampleData::InputParameters();
    AdpcmASampleData::OutputParameters();
    AdpcmBSampleData::InputParameters();
    AdpcmBSampleData::OutputParameters();
}

} // namespace ostra
