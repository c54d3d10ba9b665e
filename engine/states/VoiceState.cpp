/*
 * Runs a voice from note start to silence. Trigger copies the note's values and starts the native
 * voice and its generators, updates advance them, and the voice is done when the generators
 * finish, a kill fade reaches zero or the emergency timer drops the note. Both timers are off when
 * negative and count down in seconds otherwise. CreateNativeGenerators has to fill the generator
 * list before Trigger, which forwards the note only to states already in it. Being done changes
 * nothing by itself; Deactivate clears the note.
 */
#include "engine/states/VoiceState.h"

#include <algorithm>
#include <cmath>

#include "engine/states/GeneratorStateKinds.h"
#include "engine/states/PianoRollTrackState.h"
#include "engine/states/SynthChannelState.h"
#include "ostracore/binding/OstraCore.h"
#include "model/instruments/Generator.h"
#include "model/instruments/Instrument.h"
#include "model/song/Note.h"
#include "model/song/PianoRollPattern.h"
#include "model/song/Track.h"

namespace ostra {

namespace {

// The loudest kill volume of a fade, so that a fade never sounds as a
// voice at full volume.
const float kKillVolumeCeiling = std::nextafter(1.0f, 0.0f);

} // namespace

VoiceState::VoiceState(SynthChannelState* owner, int32_t nativeIndex)
    : nativeVoiceIndex(nativeIndex), channelState(owner)
{
}

VoiceState::~VoiceState() = default;

// A repeated call replaces the generators instead of stacking them, and soleGenerator is reset
// with the list because it points at a state the list owns. Without an instrument the voice stays
// empty and keeps its old instrumentVersion.
void VoiceState::CreateNativeGenerators(int32_t group)
{
    if (!generatorStates.empty()) {
        OstraCore::ClearSynthVoice(channelState->NativeSynth(), nativeVoiceIndex);
        generatorStates.clear();
        soleGenerator = nullptr;
    }
    generatorGroup = group;
    needsHighFrequencyUpdate = false;
    const Instrument* instrument = channelState->Instrument();
    if (!instrument)
        return;
    for (const auto& generator : instrument->Generators()) {
        if (generator->Group() != group)
            continue;
        AddGeneratorState(GeneratorStateKinds::Create(this, generator.get()));
    }
    instrumentVersion = instrument->PlayerVersion();
}

void VoiceState::AddGeneratorState(std::unique_ptr<GeneratorState> state)
{
    state->UpdateUncontrolledNativeParameters();
    needsHighFrequencyUpdate = needsHighFrequencyUpdate || state->HasHighFrequencyEnvelopes();
    generatorStates.push_back(std::move(state));
    // The pointer targets the heap object, so growth of the vector does not move it. A second
    // state sets it back to null, which sends updates through the list.
    soleGenerator = generatorStates.size() == 1 ? generatorStates.front().get() : nullptr;
}

// A null note leaves the copied values as they were, so they still describe the last note.
void VoiceState::SetNote(ostra::Note* newNote)
{
    note = newNote;
    if (!note)
        return;
    noteValue = note->Value();
    noteDuration = note->Duration();
    noteManualRelease = note->ManualRelease();
    noteSlideExtension = note->SlideExtension();
    noteEndValue = note->IsSlideNote() ? note->SlideNoteTarget() : note->Value();
}

// A missing instrument or a negative delay gives 0, which still counts as a running timer: the
// note is then dropped at the end of the next update.
float VoiceState::EmergencyKillDelay() const
{
    const Instrument* instrument = channelState->Instrument();
    return instrument ? float(std::max(instrument->EmergencyKillDelay(), 0)) : 0.0f;
}

void VoiceState::SendKillVolume(float gain)
{
    OstraCore::SetSynthVoiceKillVolume(channelState->NativeSynth(), nativeVoiceIndex, gain);
}

void VoiceState::Trigger(ostra::Note* newNote, ostra::TrackState* track, int32_t songTick, int32_t playerTick)
{
    SetNote(newNote);
    trackState = track;
    songTickStart = songTick;
    playerTickStart = playerTick;
    playerTickRelease = -1;
    ticksSinceNoteStart = 0.0f;
    // Timers left from the previous note are switched off; a kill timer still at 0 would make the
    // new note count as done at once.
    killTimer = emergencyKillTimer = -1.0f;
    released = quickReleased = false;
    OstraCore::SynthHandle synth = channelState->NativeSynth();
    OstraCore::SetSynthVoiceActive(synth, nativeVoiceIndex, 1);
    // An earlier kill fade may have left the native voice at a low gain, so it is restored before
    // the trigger.
    SendKillVolume(1.0f);
    OstraCore::SetSynthVoiceParameter(synth, nativeVoiceIndex, OstraCore::PARAM_VOICE_TRIGGER, 0.0f);
    if (!note)
        return;
    for (auto& generator : generatorStates)
        generator->Trigger(*note);
}

void VoiceState::Release(int32_t releaseTick)
{
    OstraCore::SetSynthVoiceParameter(channelState->NativeSynth(), nativeVoiceIndex, OstraCore::PARAM_VOICE_RELEASE,
                                      0.0f);
    released = true;
    playerTickRelease = releaseTick;
    // Generators may sound on after a release; this timer bounds that tail.
    emergencyKillTimer = EmergencyKillDelay();
    for (auto& generator : generatorStates)
        generator->Release();
}

// Unlike Release, this sends no native release parameter and leaves the release flag and tick
// alone. From here on the voice no longer counts for polyphony.
void VoiceState::QuickRelease()
{
    quickReleased = true;
    emergencyKillTimer = EmergencyKillDelay();
    for (auto& generator : generatorStates)
        generator->QuickRelease();
}

// Moves a sounding voice to another note without a retrigger: its timers, release flags and track
// state stay as they are.
void VoiceState::ChangeNote(ostra::Note* newNote, int32_t songTick, int32_t playerTick)
{
    SetNote(newNote);
    songTickStart = songTick;
    playerTickStart = playerTick;
    if (!note)
        return;
    for (auto& generator : generatorStates)
        generator->ChangeNote(*note);
}

inline void VoiceState::UpdatePlaying(const UpdateContext& context)
{
    ticksSinceNoteStart = float(context.PlayerTick - double(playerTickStart));
    // During a kill fade only the gain changes; generators are not updated and the emergency timer
    // stands still. After 0.004 s of the 0.01 s fade the gain is 0.006 / 0.01 = 0.6.
    if (killTimer >= 0.0f) {
        killTimer = std::max(0.0f, float(killTimer - context.Delta));
        SendKillVolume(std::min(killTimer / VoiceKillTime, kKillVolumeCeiling));
        return;
    }
    if (soleGenerator)
        soleGenerator->Update(context);
    else
        for (auto& generator : generatorStates)
            generator->Update(context);
    // The clamp to 0 makes the exact comparison below reliable. A delay of 1 s with updates of 0.4
    // s goes to 0.6, 0.2 and then 0, where the note is dropped.
    if (emergencyKillTimer >= 0.0f) {
        emergencyKillTimer = std::max(0.0f, float(emergencyKillTimer - context.Delta));
        if (emergencyKillTimer == 0.0f) {
            note = nullptr;
            trackState = nullptr;
            emergencyKillTimer = -1.0f;
        }
    }
}

void VoiceState::Update(const UpdateContext& context)
{
    UpdatePlaying(context);
}

void VoiceState::UpdateHighFrequency(const UpdateContext& context)
{
    for (auto& generator : generatorStates) {
        if (!generator->HasHighFrequencyEnvelopes())
            continue;
        generator->UpdateHighFrequency(context);
    }
}

// The kill timer outranks the generators: a fading voice is done only at 0, which a hard Kill sets
// directly. A voice with a note but no generators is done at once.
inline bool VoiceState::DonePlaying() const
{
    if (!note)
        return true;
    if (killTimer >= 0.0f)
        return killTimer == 0.0f;
    if (soleGenerator)
        return soleGenerator->IsDonePlaying();
    // A plain loop: voices have one or two generators, which the unrolled
    // library algorithm handles with more work than the check itself.
    for (const auto& generator : generatorStates)
        if (!generator->IsDonePlaying())
            return false;
    return true;
}

bool VoiceState::IsDonePlaying() const
{
    return DonePlaying();
}

bool VoiceState::UpdateUnlessDonePlaying(const UpdateContext& context)
{
    // The generator's update reads the note and more of its state than
    // its done check does; those lines are fetched while the check runs.
    __builtin_prefetch(note);
    if (soleGenerator)
        soleGenerator->PrefetchUpdateLines();
    // The check precedes the update, so an update that ends a fade returns false and the next call
    // reports the voice as done.
    if (DonePlaying())
        return true;
    UpdatePlaying(context);
    return false;
}

void VoiceState::CheckForUserModifications(const AdvanceContext* context)
{
    // A second soft Kill would set the timer back to the full fade time and raise the gain again.
    if (IsPendingKill())
        return;
    const Instrument* instrument = channelState->Instrument();
    if (instrument && instrument->PlayerVersion() != instrumentVersion) {
        Kill(true);
        return;
    }
    for (auto& generator : generatorStates)
        generator->CheckForUserModifications(context);
}

// Looks the playing note up again after a track edit, by its copied start, pitch and duration.
// With a song tick of 1000 in an instance that starts at 960, the pattern is searched at tick 40.
void VoiceState::NotifyTrackVersionChanged(PianoRollTrackState* track)
{
    if (!track || track != trackState || IsPendingKill())
        return;
    const ostra::Track* model = track->Track();
    const int32_t index = model->FindPatternInstanceIndexAtTick(songTickStart);
    const auto& instances = model->PatternInstances();
    ostra::Note* found = nullptr;
    if (index >= 0 && index < int32_t(instances.size())) {
        Pattern* placed = instances[size_t(index)].Pattern;
        if (const PianoRollPattern* pattern = placed ? placed->AsPianoRoll() : nullptr) {
            int32_t noteIndex = -1;
            const int32_t tick = songTickStart - model->GetPatternInstanceStartTick(index);
            found = pattern->FindNoteAt(tick, noteValue, noteIndex);
        }
    }
    // A match also refreshes the copies, so edited slide or manual release values take effect; a
    // moved, resized or deleted note fades out.
    if (found && found->Duration() == noteDuration)
        SetNote(found);
    else
        Kill(true);
}

// The generator states stay for the next Trigger. Without switchOff the native voice is left
// active.
void VoiceState::Deactivate(bool switchOff)
{
    note = nullptr;
    trackState = nullptr;
    if (switchOff)
        OstraCore::SetSynthVoiceActive(channelState->NativeSynth(), nativeVoiceIndex, 0);
}

std::string VoiceState::ToString() const
{
    std::string text = "Note=" + (note ? ostra::Note::GetFriendlyName(noteValue) : std::string("Null"));
    text += ", SongTick=" + std::to_string(songTickStart) + ", PlayerTick=" + std::to_string(playerTickStart);
    if (!note)
        text += " (Inactive)";
    if (quickReleased)
        text += " (ShuttingDown)";
    if (IsPendingKill())
        text += " (Pending Kill)";
    return text;
}

} // namespace ostra
