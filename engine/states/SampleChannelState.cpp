/*
 * Steps a sample channel through a tick: the shared synth channel work comes first, then the
 * sample tracks, then the release of the notes that end on this tick. Edits are picked up in the
 * same order, channel before tracks.
 */
#include "engine/states/SampleChannelState.h"

#include "engine/players/BasePlayer.h"
#include "model/song/Note.h"
#include "model/song/SampleChannel.h"
#include "model/song/SampleTrack.h"
#include "model/song/Track.h"

namespace ostra {

SampleChannelState::SampleChannelState(BasePlayer* player, SampleChannel* channel) : SynthChannelState(player, channel)
{
    if (!player->AllowTracks())
        return;
    for (const auto& track : channel->Tracks())
        if (SampleTrack* sample = track->AsSample())
            sampleTrackState.push_back(std::make_unique<SampleTrackState>(this, sample));
}

void SampleChannelState::Advance(const AdvanceContext& context)
{
    SynthChannelState::Advance(context);
    for (auto& track : sampleTrackState)
        track->Advance(context);
    // Walked from the end because DeactivateAndFreeVoice erases from this list. A voice is
    // released exactly on its start plus duration: started at song tick 96 with 48 ticks, it goes
    // at 144.
    for (size_t i = activeVoices.size(); i-- > 0;) {
        VoiceState* voice = activeVoices[i];
        if (!voice->Note() || voice->IsReleased() || voice->SongTickStart() + voice->NoteDuration() != context.SongTick)
            continue;
        voice->Release(context.PlayerTick);
        if (voice->IsDonePlaying())
            DeactivateAndFreeVoice(int32_t(i));
    }
}

void SampleChannelState::CheckForUserModifications(const AdvanceContext& context)
{
    SynthChannelState::CheckForUserModifications(context);
    for (auto& track : sampleTrackState)
        track->CheckForUserModifications(context);
}

} // namespace ostra
