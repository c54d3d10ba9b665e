#pragma once
// What the sample-playing kinds share: the sample map entry chosen at the
// trigger, the watch for edits of the map and its samples (a voice whose
// data changed under it fades out), the play position for the display, and
// the data blocks the native generator was pointed at, kept alive until it
// is pointed elsewhere, so no edit frees memory it may still read.
#include <cstdint>
#include <memory>

#include "engine/states/GeneratorState.h"

namespace ostra {

class Blob;
class SampleData;
class SampleMap;
class SampleMapEntry;

class SampleGeneratorState : public GeneratorState {
public:
    SampleGeneratorState(VoiceState* voiceState, Generator* generator, uint32_t playPositionParameter);

    void Trigger(Note& note) override;
    void CheckForUserModifications(const AdvanceContext* context) override;
    void ValidateIntegrity() override {}
    bool GetPlayingSamplePosition(int32_t& sampleId, float& position) override;
    bool IsDonePlaying() const override;

    const SampleMapEntry* ChosenEntry() const { return sampleMapEntry; }

protected:
    SampleMap* GetSampleMap() const;
    bool IsNativeDone() const;
    // The chosen entry's sample: its playback data (the source when the
    // target passes it through) and its target data.
    const SampleData* PlaybackData() const;
    const SampleData* TargetData() const;
    // The frequency at which the sample sounds at its own pitch.
    float RootFrequency() const;
    void SendPointer(uint32_t id, const void* data);
    // Called right after the native side was pointed at the playback
    // data's blocks (or at none): from here on those are the ones to keep.
    void HoldSentBlocks(const SampleData* data);
    static int32_t SizeInBytes(const SampleData& data);

private:
    SampleMapEntry* sampleMapEntry = nullptr;
    int32_t sampleId = -1;
    int64_t sampleMapVersion = 0;
    int64_t samplesMaxVersion = 0;
    uint32_t playPositionParameter;
    std::shared_ptr<const Blob> heldLeft;
    std::shared_ptr<const Blob> heldRight;
};

} // namespace ostra
