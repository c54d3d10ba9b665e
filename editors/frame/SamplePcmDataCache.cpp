/*
 * Keeps decoded channel data ready for drawing. ConditionalUpdate first throws away whatever no
 * longer fits the sample, version or channel, then decodes what is missing. An array, its pyramid
 * and its bands are cleared together, since the latter two are derived from the array.
 */
#include "editors/frame/SamplePcmDataCache.h"

#include "model/samples/Sample.h"
#include "model/samples/SampleData.h"

namespace ostra {

// The cached channels may stay as they are: with both arrays gone, the next decode stores them
// anew.
void SamplePcmDataCache::Drop()
{
    cachedSourcePcmData.reset();
    cachedTargetPcmData.reset();
    sourcePyramid = PcmMinMaxPyramid();
    targetPyramid = PcmMinMaxPyramid();
    ForgetWaveformBands();
    cachedSampleId = -1;
    cachedSourceVersion = 0;
    cachedTargetVersion = 0;
}

void SamplePcmDataCache::ConditionalUpdate(const Sample& sample, int32_t channel)
{
    if (cachedSampleId > 0 && cachedSampleId != sample.Id())
        Drop();
    const SampleData* source = sample.SourceData();
    const SampleData* target = sample.TargetData();
    // A mono target shows the source mixed to mono. A target switched to
    // stereo keeps both versions of the source, so the channel is part of
    // the key: else the upper viewport would keep showing the mix.
    const bool monoTarget = target && target->NumChannels() == 1;
    const int32_t sourceChannel = monoTarget ? -1 : channel;
    // With a stereo target, going from channel 0 to 1 drops both arrays; with a mono target the
    // source key stays -1 and only the target is decoded again.
    if (cachedSourceVersion != sample.SourceVersion() || cachedSourceChannel != sourceChannel) {
        cachedSourcePcmData.reset();
        sourcePyramid = PcmMinMaxPyramid();
        sourceBands.Clear();
        cachedSourceVersion = 0;
    }
    if (cachedTargetVersion != sample.TargetVersion() || cachedTargetChannel != channel) {
        cachedTargetPcmData.reset();
        targetPyramid = PcmMinMaxPyramid();
        targetBands.Clear();
        cachedTargetVersion = 0;
    }
    if (!cachedSourcePcmData && source) {
        cachedSourcePcmData = source->GetPcmData(sourceChannel);
        // Built only once the array sits in its member, because the pyramid points into it.
        if (cachedSourcePcmData)
            sourcePyramid.Build(*cachedSourcePcmData);
        // The key is stored even if decoding gave nothing; the array is then still empty, so the
        // next call tries again.
        cachedSourceVersion = sample.SourceVersion();
        cachedSourceChannel = sourceChannel;
        cachedSampleId = sample.Id();
        ++builds;
    }
    // A pass-through target is not decoded, so TargetPcmData() stays null for it.
    if (!cachedTargetPcmData && target && !target->IsPassThrough()) {
        cachedTargetPcmData = target->GetPcmData(channel);
        if (cachedTargetPcmData)
            targetPyramid.Build(*cachedTargetPcmData);
        cachedTargetVersion = sample.TargetVersion();
        cachedTargetChannel = channel;
        cachedSampleId = sample.Id();
        ++builds;
    }
}

} // namespace ostra
