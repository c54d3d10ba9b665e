/*
 * Gives notes voices on one native synth. TriggerNote takes a voice from freeVoices, else
 * allocates one, else asks RecycleOldestVoice, and puts it on activeVoices; DeactivateAndFreeVoice
 * moves it back once it is done. The pool owns the voice objects, and both lists hold plain
 * pointers into it. The high-frequency flag is derived from the active voices, so it is recomputed
 * whenever one is added or removed.
 */
#include "engine/states/SynthChannelState.h"

#include <algorithm>

#include "engine/players/BasePlayer.h"
#include "engine/states/PianoRollTrackState.h"
#include "engine/states/TrackState.h"
#include "model/song/Channel.h"
#include "model/song/ChannelType.h"
#include "model/instruments/Instrument.h"
#include "model/song/InstrumentChannel.h"
#include "model/song/Note.h"
#include "model/parameters/ParameterInfo.h"

namespace ostra {

SynthChannelState::SynthChannelState(BasePlayer* player, Channel* channel) : ChannelState(player, channel)
{
    nextUpdateLine = &activeVoices;
    activeVoices.reserve(ReservedVoices);
    freeVoices.reserve(ReservedVoices);
    voicePool_.reserve(ReservedVoices);
    // The synth plays into the channel's own effect chain, or into the player's send for the
    // channel when there is none.
    OstraCore::EffectChainHandle output = NativeEffectChain();
    if (!output)
        output = player->GetNativeEffectSendForChannel(channel);
    // Without an audio system the handle stays null, which is why the parameter calls further down
    // test it first.
    if (player->AudioSystem())
        nativeSynth = OstraCore::CreateSynth(player->AudioSystem(), output);
    if (nativeSynth && player->MonitorUserModifications())
        OstraCore::SetRenderableParameter(nativeSynth, OstraCore::PARAM_MIX_METER_TIME, 0.05f);
}

// The native voices go with the native audio system, which may already be
// gone when the states are dropped.
SynthChannelState::~SynthChannelState() = default;

ostra::InstrumentChannel* SynthChannelState::InstrumentChannel() const
{
    Channel* channel = GetChannel();
    return channel && channel->TypeName() == ChannelType::Instrument ? static_cast<ostra::InstrumentChannel*>(channel)
                                                                      : nullptr;
}

ostra::Instrument* SynthChannelState::Instrument() const
{
    const ostra::InstrumentChannel* channel = InstrumentChannel();
    return channel ? channel->GetInstrument() : nullptr;
}

// Null makes TriggerNote give up. An override has to return a voice that is no longer on
// activeVoices, since TriggerNote appends it, and one suited to the group, since TriggerNote does
// not check that.
VoiceState* SynthChannelState::RecycleOldestVoice(int32_t)
{
    return nullptr;
}

bool SynthChannelState::TriggerNote(Note* note, TrackState* trackState, int32_t songTickStart, int32_t playerTickStart)
{
    // Limits the group to 0 up to maxGeneratorGroup: with a maximum of 2, group 5 becomes 2 and -1
    // becomes 0.
    const int32_t group = std::max(0, std::min(maxGeneratorGroup, note->GeneratorGroup()));
    VoiceState* voice = GetFreeVoice(group);
    if (!voice)
        voice = AllocateNewVoice(group);
    if (!voice)
        voice = RecycleOldestVoice(group);
    if (!voice)
        return false;
    const ostra::Instrument* instrument = Instrument();
    // A reused voice may still carry generators built for an earlier version of the instrument, so
    // they are rebuilt before the note starts.
    if (Player()->MonitorUserModifications() && instrument && instrument->PlayerVersion() != voice->InstrumentVersion())
        voice->CreateNativeGenerators(group);
    // The regular check walks only the active voices, so a voice that sat on the free list catches
    // up here.
    voice->CheckForUserModifications(nullptr);
    voice->Trigger(note, trackState, songTickStart, playerTickStart);
    activeVoices.push_back(voice);
    UpdateHighFrequencyUpdateFlag();
    return true;
}

VoiceState* SynthChannelState::GetFreeVoice(int32_t group)
{
    // Native generators are created per group, so only a voice of the same group will do. Voices
    // are freed to the back of the list, so the first match is the one idle longest. It leaves the
    // list here, and the caller must place it on activeVoices.
    auto found = std::find_if(freeVoices.begin(), freeVoices.end(),
                              [group](const VoiceState* voice) { return voice->GeneratorGroup() == group; });
    if (found == freeVoices.end())
        return nullptr;
    VoiceState* voice = *found;
    freeVoices.erase(found);
    return voice;
}

VoiceState* SynthChannelState::AllocateNewVoice(int32_t group)
{
    const int32_t index = OstraCore::AllocSynthVoice(nativeSynth);
    if (index < 0)
        return nullptr;
    // Each voice is its own allocation, so pointers in the lists stay valid when the pool grows.
    voicePool_.push_back(std::make_unique<VoiceState>(this, index));
    VoiceState* voice = voicePool_.back().get();
    voice->CreateNativeGenerators(group);
    return voice;
}

int32_t SynthChannelState::IndexOfActiveVoice(const VoiceState* voice) const
{
    auto found = std::find(activeVoices.begin(), activeVoices.end(), voice);
    return found == activeVoices.end() ? -1 : int32_t(found - activeVoices.begin());
}

void SynthChannelState::ReleaseNote(const Note* note, int32_t releaseTick)
{
    for (size_t i = 0; i < activeVoices.size(); ++i) {
        VoiceState* voice = activeVoices[i];
        // One call releases one voice: the first that plays this note and is not yet released.
        // Voices already in their release are passed over, so a note sounding twice needs two
        // calls.
        if (voice->Note() != note || voice->IsReleased())
            continue;
        voice->Release(releaseTick);
        if (voice->IsDonePlaying())
            DeactivateAndFreeVoice(int32_t(i));
        return;
    }
}

void SynthChannelState::DeactivateAndFreeVoice(int32_t index)
{
    // Also catches the -1 that IndexOfActiveVoice gives for a voice that is not active, so freeing
    // by pointer a second time does nothing.
    if (index < 0 || index >= int32_t(activeVoices.size()))
        return;
    VoiceState* voice = activeVoices[size_t(index)];
    voice->SetIsArpeggioVoice(false);
    voice->Deactivate(true);
    // Later voices move down one place, so a loop that frees as it goes must run from the end or
    // stop after the first.
    activeVoices.erase(activeVoices.begin() + index);
    freeVoices.push_back(voice);
    UpdateHighFrequencyUpdateFlag();
}

void SynthChannelState::DeactivateAndFreeVoice(VoiceState* voice)
{
    DeactivateAndFreeVoice(IndexOfActiveVoice(voice));
}

void SynthChannelState::KillAllNotes()
{
    // The loop takes no voice off the list; killed voices leave it in a later update, when they
    // are done playing.
    for (VoiceState* voice : activeVoices)
        if (!voice->IsPendingKill())
            voice->Kill(true);
}

void SynthChannelState::ClearAndFreeAllVoices()
{
    // The native voice is freed while its VoiceState still exists, because that object holds the
    // index. The pool is cleared last, as both lists point into it.
    auto free = [this](VoiceState* voice) {
        voice->Deactivate(true);
        OstraCore::ClearSynthVoice(nativeSynth, voice->NativeVoiceIndex());
        OstraCore::FreeSynthVoice(nativeSynth, voice->NativeVoiceIndex());
    };
    std::for_each(freeVoices.begin(), freeVoices.end(), free);
    std::for_each(activeVoices.begin(), activeVoices.end(), free);
    freeVoices.clear();
    activeVoices.clear();
    voicePool_.clear();
    UpdateHighFrequencyUpdateFlag();
}

int32_t SynthChannelState::GetCurrentPolyphony() const
{
    return int32_t(std::count_if(activeVoices.begin(), activeVoices.end(),
                                 [](const VoiceState* voice) { return voice->IsActiveForPolyphony(); }));
}

int32_t SynthChannelState::GetActiveVoiceIndexToKill() const
{
    int32_t released = -1;
    int32_t oldest = -1;
    for (int32_t i = 0; i < int32_t(activeVoices.size()); ++i) {
        const VoiceState* voice = activeVoices[size_t(i)];
        if (!voice->IsActiveForPolyphony())
            continue;
        // A released voice is preferred, the one released longest ago; otherwise the earliest
        // started is chosen, and ties keep the lower index. With starts at 10, 20 and 30 and only
        // the last released, the answer is 2; with none released it is 0. Voices that do not count
        // for polyphony are ignored, and -1 means there is no candidate.
        if (voice->IsReleased() &&
            (released < 0 || voice->PlayerTickReleased() < activeVoices[size_t(released)]->PlayerTickReleased()))
            released = i;
        if (oldest < 0 || voice->PlayerTickStart() < activeVoices[size_t(oldest)]->PlayerTickStart())
            oldest = i;
    }
    return released >= 0 ? released : oldest;
}

void SynthChannelState::UpdateHighFrequencyUpdateFlag()
{
    needsHighFrequencyUpdate = std::any_of(activeVoices.begin(), activeVoices.end(),
                                           [](const VoiceState* voice) { return voice->NeedsHighFrequencyUpdate(); });
}

void SynthChannelState::Update(const UpdateContext& context)
{
    UpdateChannelAndVoices(context);
}

void SynthChannelState::UpdateHighFrequency(const UpdateContext& context)
{
    // Finished voices are skipped but not freed here, so the list does not change during the walk.
    for (VoiceState* voice : activeVoices)
        if (!voice->IsDonePlaying())
            voice->UpdateHighFrequency(context);
}

void SynthChannelState::CheckForUserModifications(const AdvanceContext& context)
{
    ChannelState::CheckForUserModifications(context);
    for (VoiceState* voice : activeVoices)
        voice->CheckForUserModifications(&context);
}

void SynthChannelState::NotifyTrackVersionChanged(TrackState* trackState)
{
    // Voices are told of every track change, but with a null track when it is not a piano roll.
    PianoRollTrackState* pianoRoll = trackState ? trackState->AsPianoRoll() : nullptr;
    for (VoiceState* voice : activeVoices)
        voice->NotifyTrackVersionChanged(pianoRoll);
}

void SynthChannelState::UpdateNativeParameter(const ParameterInfo& parameter, ParameterControlGroup group)
{
    if (NativeEffectChain()) {
        ChannelState::UpdateNativeParameter(parameter, group);
        return;
    }
    // Parameters whose native number is 0 are not sent to the synth.
    if (parameter.NativeParameter() != 0 && nativeSynth)
        OstraCore::SetSynthParameter(nativeSynth, uint32_t(parameter.NativeParameter()),
                                     GetParameterValue(parameter, group));
}

void SynthChannelState::SetNativeRenderableEnabled(bool on)
{
    ChannelState::SetNativeRenderableEnabled(on);
    if (nativeSynth)
        OstraCore::SetRenderableParameter(nativeSynth, OstraCore::PARAM_MIX_ENABLED, on ? 1.0f : 0.0f);
}

float SynthChannelState::GetSynthRmsValue() const
{
    float value = 0.0f;
    if (nativeSynth)
        OstraCore::GetRenderableParameter(nativeSynth, OstraCore::PARAM_MIX_METER_RMS, &value);
    return value;
}

} // namespace ostra
