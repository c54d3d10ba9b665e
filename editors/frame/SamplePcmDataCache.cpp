#include "editors/frame/SamplePcmDataCache.h"

#include "model/samples/Sample.h"
#include "model/samples/SampleData.h"

namespace ostra {

void SamplePcmDataCache::ConditionalUpdate(const Sample& sample, int32_t channel)
{
    if (cachedSampleId > 0 && cachedSampleId != sample.Id()) {
        cachedSourcePcmData.reset();
        cachedTargetPcmData.reset();
        cachedSampleId = -1;
        cachedSourceVersion = 0;
        cachedTargetVersion = 0;
    }
    if (cachedSourceVersion != sample.SourceVersion()) {
        cachedSourcePcmData.reset();
        cachedSourceVersion = 0;
    }
    if (cachedTargetVersion != sample.TargetVersion()) {
        cachedTargetPcmData.reset();
        cachedTargetVersion = 0;
    }
    const SampleData* source = sample.SourceData();
    const SampleData* target = sample.TargetData();
    if (!cachedSourcePcmData && source) {
        // A mono target shows the source mixed to mono.
        const bool monoTarget = target && target->NumChannels() == 1;
        cachedSourcePcmData = source->GetPcmData(monoTarget ? -1 : channel);
        cachedSourceVersion = sample.SourceVersion();
        cachedSampleId = sample.Id();
    }
    if (!cachedTargetPcmData && target && !target->IsPassThrough()) {
        cachedTargetPcmData = target->GetPcmData(channel);
        cachedTargetVersion = sample.TargetVersion();
        cachedSampleId = sample.Id();
    }
}

} // namespace ostra
