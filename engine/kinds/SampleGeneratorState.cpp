/*
 * Chooses the sample a note plays and watches that it stays valid. Trigger looks up the map entry
 * and records the map and sample versions, which CheckForUserModifications compares later to end a
 * voice whose sample changed. Derived kinds call this Trigger first, then read the chosen data,
 * send their pointers and call HoldSentBlocks. A null sampleMapEntry means that there is no sample
 * to play or report.
 */
#include "engine/kinds/SampleGeneratorState.h"

#include <algorithm>
#include <cmath>

#include "engine/states/VoiceState.h"
#include "model/base/Blob.h"
#include "model/instruments/Generator.h"
#include "model/instruments/ISampleMapGenerator.h"
#include "model/samples/Sample.h"
#include "model/samples/SampleData.h"
#include "model/samples/SampleMap.h"
#include "model/samples/SampleMapEntry.h"

namespace ostra {

SampleGeneratorState::SampleGeneratorState(ostra::VoiceState* voice, Generator* generator, uint32_t positionId)
    : GeneratorState(voice, generator), playPositionParameter(positionId)
{
    // No sample kind changes how a parameter is sent.
    SendEnvelopeGroupThroughRoutes();
}

SampleMap* SampleGeneratorState::GetSampleMap() const
{
    const auto* owner = dynamic_cast<const ISampleMapGenerator*>(GetGenerator());
    return owner ? owner->SampleMap() : nullptr;
}

void SampleGeneratorState::Trigger(Note& note)
{
    GeneratorState::Trigger(note);
    // Cleared before the early return, so a note without a map does not keep the entry of the last
    // one.
    sampleMapEntry = nullptr;
    sampleId = -1;
    SampleMap* map = GetSampleMap();
    if (!map)
        return;
    SampleMapEntry* entry = map->GetEntry(noteOnValue, true);
    const Sample* sample = entry ? entry->Sample() : nullptr;
    const SampleData* target = sample ? sample->TargetData() : nullptr;
    // Derived kinds rely on this test: a set entry had both kinds of data, in a format the map
    // supports.
    if (target && sample->PlaybackData() && map->SupportsSampleFormat(target->FormatName())) {
        sampleMapEntry = entry;
        sampleId = sample->Id();
    }
    // Recorded even when no entry was chosen, so later checks compare with the map as this note
    // found it.
    sampleMapVersion = map->PlayerVersion();
    samplesMaxVersion = map->GetMaxSampleVersion();
}

void SampleGeneratorState::CheckForUserModifications(const AdvanceContext* context)
{
    GeneratorState::CheckForUserModifications(context);
    if (!voiceState->Note())
        return;
    const SampleMap* map = GetSampleMap();
    const int64_t mapVersion = map ? map->PlayerVersion() : 0;
    const int64_t samplesVersion = map ? map->GetMaxSampleVersion() : 0;
    // A deleted sample leaves its entries without a new map version when
    // it was not the newest, so the entry is also looked for by address.
    const bool entryStillMapped =
        !sampleMapEntry || (map && std::any_of(map->Entries().begin(), map->Entries().end(),
                                               [this](const auto& entry) { return entry.get() == sampleMapEntry; }));
    // The search above compares addresses and does not read through sampleMapEntry, which may
    // already be freed.
    if (mapVersion == sampleMapVersion && samplesVersion == samplesMaxVersion && entryStillMapped)
        return;
    // Taking over the new versions keeps the next check from killing the voice again for the same
    // change.
    sampleMapVersion = mapVersion;
    samplesMaxVersion = samplesVersion;
    // The entry may be gone and its data changed: the voice fades out
    // rather than play what changed under it. The blocks stay held, since
    // the native side reads them until the fade ends.
    sampleMapEntry = nullptr;
    sampleId = -1;
    voiceState->Kill(true);
}

bool SampleGeneratorState::GetPlayingSamplePosition(int32_t& id, float& position)
{
    if (!sampleMapEntry || !voiceState->Note()) {
        id = -1;
        position = 0.0f;
        return false;
    }
    id = sampleId;
    position = 0.0f;
    // Without a native generator the position stays 0, yet the sample still counts as playing.
    if (nativeGenerator)
        OstraCore::GetGeneratorParameter(nativeGenerator, playPositionParameter, &position);
    return true;
}

bool SampleGeneratorState::IsNativeDone() const
{
    // A missing native generator counts as done, so it cannot hold a voice open.
    return !nativeGenerator || OstraCore::IsGeneratorDonePlaying(nativeGenerator) != 0;
}

bool SampleGeneratorState::IsDonePlaying() const
{
    return IsNativeDone() || GeneratorState::IsDonePlaying();
}

const SampleData* SampleGeneratorState::PlaybackData() const
{
    return sampleMapEntry ? sampleMapEntry->Sample()->PlaybackData() : nullptr;
}

const SampleData* SampleGeneratorState::TargetData() const
{
    return sampleMapEntry ? sampleMapEntry->Sample()->TargetData() : nullptr;
}

float SampleGeneratorState::RootFrequency() const
{
    const int32_t key = sampleMapEntry ? sampleMapEntry->RootKey() : 69;
    // Key 69 gives 440 Hz, key 81 gives 880 and key 57 gives 220. Without an entry the key is 69.
    return float(440.0 * std::exp2((key - 69) / 12.0));
}

void SampleGeneratorState::SendPointer(uint32_t id, const void* data)
{
    if (nativeGenerator)
        OstraCore::SetGeneratorParameterPointer(nativeGenerator, id, data);
}

void SampleGeneratorState::HoldSentBlocks(const SampleData* data)
{
    // The assignment lets go of the blocks held before, so call this after the native pointers
    // have been replaced.
    heldLeft = data ? data->DataBlockLeft() : nullptr;
    heldRight = data ? data->DataBlockRight() : nullptr;
}

int32_t SampleGeneratorState::SizeInBytes(const SampleData& data)
{
    const std::shared_ptr<const Blob> block = data.DataBlockLeft();
    // Counts bytes rather than samples, and those of the left block only.
    return block ? int32_t(block->template GetSpan<uint8_t>().size()) : 0;
}

} // namespace ostra
