/*
 * Provides what the sample formats share: the stored role and rate, and block helpers that accept
 * a missing block.
 */
#include "model/samples/SampleData.h"

#include <cstdio>

#include "model/base/Blob.h"
#include "model/project/ProjectBuffer.h"

namespace ostra {

const LocalizedTexts SampleData::Texts{"SampleData", {{"MonoLabel", &MonoLabel}, {"StereoLabel", &StereoLabel}}};

void SampleData::Serialize(ProjectBuffer& buffer)
{
    // Derived classes call this first, so these two values lead their stored data.
    buffer.Serialize(input_);
    buffer.Serialize(sampleRate_);
}

int64_t SampleData::BlockHash(const std::shared_ptr<const Blob>& block)
{
    return block ? block->Hash() : 0;
}

const void* SampleData::BlockPointer(const std::shared_ptr<const Blob>& block)
{
    return block ? block->Pointer() : nullptr;
}

// A missing block counts as zero frames, so pass-through targets need no check.
int32_t SampleData::BlockSize(const std::shared_ptr<const Blob>& block)
{
    return block ? block->Size() : 0;
}

// One decimal is kept: 18518.52 becomes 18518.5.
std::string SampleData::FormatRate(float rate)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", double(rate));
    return text;
}

} // namespace ostra
