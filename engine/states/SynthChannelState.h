#pragma once
// The state of a channel that makes sound itself: one native synth and a
// pool of voices handed out to notes, taken back when they end and kept
// for reuse, so that playing allocates nothing once the pool has grown.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/states/ChannelState.h"
#include "engine/states/VoiceState.h"
#include "ostracore/binding/OstraCore.h"

namespace ostra {

class Instrument;
class InstrumentChannel;
class Note;
class ParameterInfo;
class TrackState;

class SynthChannelState : public ChannelState {
public:
    // Both voice lists have room for this many voices from the start.
    static constexpr size_t ReservedVoices = 64;

    SynthChannelState(BasePlayer* player, Channel* channel);
    ~SynthChannelState() override;

    // Reached when the native synth has no voice left; none here.
    virtual VoiceState* RecycleOldestVoice(int32_t group);
    // True when a voice was started.
    virtual bool TriggerNote(Note* note, TrackState* trackState, int32_t songTickStart, int32_t playerTickStart);
    void ReleaseNote(const Note* note, int32_t releaseTick);
    void KillAllNotes();
    void ClearAndFreeAllVoices();
    void DeactivateAndFreeVoice(int32_t index);
    void DeactivateAndFreeVoice(VoiceState* voice);
    VoiceState* GetFreeVoice(int32_t group);
    VoiceState* AllocateNewVoice(int32_t group);
    int32_t GetCurrentPolyphony() const;
    int32_t GetActiveVoiceIndexToKill() const;
    void UpdateHighFrequencyUpdateFlag();

    void Update(const UpdateContext& context) override;
    void UpdateHighFrequency(const UpdateContext& context) override;
    void CheckForUserModifications(const AdvanceContext& context) override;
    using ChannelState::CheckForUserModifications;
    void NotifyTrackVersionChanged(TrackState* trackState) override;
    void SetNativeRenderableEnabled(bool on) override;
    float GetSynthRmsValue() const override;
    // The channel's own values go to its chain, or to the synth when the
    // channel has no chain.
    void UpdateNativeParameter(const ParameterInfo& parameter, ParameterControlGroup group) override;

    OstraCore::SynthHandle NativeSynth() const { return nativeSynth; }
    const std::vector<VoiceState*>& ActiveVoices() const { return activeVoices; }
    const std::vector<VoiceState*>& FreeVoices() const { return freeVoices; }
    int32_t MaxGeneratorGroup() const { return maxGeneratorGroup; }
    // None unless the channel is an instrument channel.
    ostra::InstrumentChannel* InstrumentChannel() const;
    ostra::Instrument* Instrument() const;

protected:
    int32_t IndexOfActiveVoice(const VoiceState* voice) const;
    // What Update does: the channel's own state, then each voice, latest
    // first, freed when it is done playing. Inline for the instrument
    // channels' update, which runs it for every channel on every update.
    void UpdateChannelAndVoices(const UpdateContext& context)
    {
        // Each voice's first line is fetched while the one before it (or
        // the channel's own part) updates.
        const size_t count = activeVoices.size();
        if (count > 0)
            __builtin_prefetch(activeVoices[count - 1]);
        UpdateChannel(context);
        for (size_t i = count; i-- > 0;) {
            VoiceState* voice = activeVoices[i];
            if (i > 0)
                __builtin_prefetch(activeVoices[i - 1]);
            // An arpeggiator drives its own voice.
            if (voice->IsArpeggioVoice())
                continue;
            if (voice->UpdateUnlessDonePlaying(context))
                DeactivateAndFreeVoice(int32_t(i));
        }
    }

    // Both lists point into the pool; a voice is on at most one of them
    // (none while a trigger takes it from one list to the other). The
    // active ones, which every update walks, start a line of their own.
    alignas(64) std::vector<VoiceState*> activeVoices;
    // Set when an instrument channel's arpeggiator takes a voice, cleared by
    // the update that finds none holding one: an arpeggiator without a voice
    // has nothing to update, and most channels never arpeggiate. Here, on
    // the line of the voices the update reads anyway.
    bool arpeggiatorsMayHoldVoices = false;
    std::vector<VoiceState*> freeVoices;
    OstraCore::SynthHandle nativeSynth = nullptr;
    int32_t maxGeneratorGroup = 0;

private:
    // Every voice made for this channel; they live until all native voices
    // are freed together.
    std::vector<std::unique_ptr<VoiceState>> voicePool_;
};

} // namespace ostra
