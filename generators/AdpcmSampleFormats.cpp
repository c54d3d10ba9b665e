/*
 * Registers two factories per ADPCM format, one without data and one that moves encoded bytes into
 * the new object.
 */
#include "generators/AdpcmSampleFormats.h"

#include "generators/AdpcmASampleData.h"
#include "generators/AdpcmBSampleData.h"
#include "model/SampleFormat.h"

namespace ostra {

void RegisterAdpcmSampleFormats()
{
    SampleFormat::Register(
        SampleFormat::AdpcmA,
        {[] { return std::make_unique<AdpcmASampleData>(); },
         [](std::vector<uint8_t> bytes) { return std::make_unique<AdpcmASampleData>(true, std::move(bytes)); }});
    SampleFormat::Register(
        SampleFormat::AdpcmB,
        {[] { return std::make_unique<AdpcmBSampleData>(); },
         [](std::vector<uint8_t> bytes) { return std::make_unique<AdpcmBSampleData>(true, std::move(bytes)); }});
    // The returned sets are ignored; the calls are here so that the sets are built now and not at
    // first use.
    AdpcmASampleData::InputParameters();
    AdpcmASampleData::OutputParameters();
    AdpcmBSampleData::InputParameters();
    AdpcmBSampleData::OutputParameters();
}

} // namespace ostra
