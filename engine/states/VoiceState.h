#pragma once
// One voice of a synth channel: one native synth voice, the generator
// states of one generator group of the channel's instrument, and the note
// it plays with its timing, release and kill timers.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/states/AdvanceContext.h"
#include "engine/states/GeneratorState.h"
#include "engine/states/UpdateContext.h"

namespace ostra {

class Note;
class PianoRollTrackState;
class SynthChannelState;
class TrackState;

class alignas(64) VoiceState {
public:
    // Seconds of the fade that kills a voice.
    static constexpr float VoiceKillTime = 0.01f;

    VoiceState(SynthChannelState* channelState, int32_t nativeVoiceIndex);
    ~VoiceState();
    VoiceState(const VoiceState&) = delete;
    VoiceState& operator=(const VoiceState&) = delete;

    void CreateNativeGenerators(int32_t group);
    void Trigger(ostra::Note* note, ostra::TrackState* trackState, int32_t songTickStart, int32_t playerTickStart);
    void Release(int32_t releaseTick);
    void QuickRelease();
    void ChangeNote(ostra::Note* note, int32_t songTickStart, int32_t playerTickStart);
    void Update(const UpdateContext& context);
    // What the channel's update does for each of its voices: true, and
    // nothing else, when the voice is done playing; otherwise it updates.
    // One call instead of two, as this runs for every voice on every update.
    bool UpdateUnlessDonePlaying(const UpdateContext& context);
    void UpdateHighFrequency(const UpdateContext& context);
    bool IsDonePlaying() const;
    void CheckForUserModifications(const AdvanceContext* context);
    void NotifyTrackVersionChanged(PianoRollTrackState* trackState);
    void Kill(bool soft) { killTimer = soft ? VoiceKillTime : 0.0f; }
    void Deactivate(bool switchOff);
    void NotifyPlayerVoiceEvent() {}

    bool IsActive() const { return note != nullptr; }
    bool IsActiveForPolyphony() const { return note != nullptr && !quickReleased && killTimer <= 0.0f; }
    bool IsPendingKill() const { return killTimer > 0.0f; }
    bool IsReleased() const { return released; }
    bool IsQuickReleased() const { return quickReleased; }
    bool IsArpeggioVoice() const { return arpVoice; }
    void SetIsArpeggioVoice(bool on) { arpVoice = on; }
    bool NeedsHighFrequencyUpdate() const { return needsHighFrequencyUpdate; }
    int64_t InstrumentVersion() const { return instrumentVersion; }
    ostra::Note* Note() const { return note; }
    ostra::TrackState* TrackState() const { return trackState; }
    SynthChannelState* ChannelState() const { return channelState; }
    const std::vector<std::unique_ptr<GeneratorState>>& GeneratorStates() const { return generatorStates; }
    int32_t SongTickStart() const { return songTickStart; }
    int32_t PlayerTickStart() const { return playerTickStart; }
    int32_t PlayerTickReleased() const { return playerTickRelease; }
    int32_t NativeVoiceIndex() const { return nativeVoiceIndex; }
    int32_t GeneratorGroup() const { return generatorGroup; }
    float TicksSinceNoteStart() const { return ticksSinceNoteStart; }
    float KillTimer() const { return killTimer; }
    float EmergencyKillTimer() const { return emergencyKillTimer; }

    // The playing note's timing and pitch as they were when it started.
    // The note itself may be deleted by an edit before the voice learns of
    // it; everything that outlives that edit reads these copies.
    int32_t NoteValue() const { return noteValue; }
    int32_t NoteDuration() const { return noteDuration; }
    int32_t NoteManualRelease() const { return noteManualRelease; }
    int32_t NoteSlideExtension() const { return noteSlideExtension; }
    // The last pitch the note reaches: its slide target when it slides.
    int32_t NoteEndValue() const { return noteEndValue; }

    // Adds a state made outside the kind table (tests, previews).
    void AddGeneratorState(std::unique_ptr<GeneratorState> state);

    std::string ToString() const;

private:
    void SetNote(ostra::Note* newNote);
    // IsDonePlaying and Update, defined with them.
    inline bool DonePlaying() const;
    inline void UpdatePlaying(const UpdateContext& context);
    void SendKillVolume(float gain);
    float EmergencyKillDelay() const;

    // What every update reads, together at the start of the object, so
    // that the update of a voice (which runs between the DSP's blocks, with
    // the voice out of the cache) reads one line of it.
    ostra::Note* note = nullptr;
    std::vector<std::unique_ptr<GeneratorState>> generatorStates;
    float killTimer = -1.0f;
    float emergencyKillTimer = -1.0f;
    int32_t playerTickStart = 0;
    float ticksSinceNoteStart = 0.0f;
    int32_t nativeVoiceIndex;
    bool arpVoice = false;
    bool released = false;
    bool quickReleased = false;
    bool needsHighFrequencyUpdate = false;
    // The generator state when the voice has exactly one, as most have, so
    // that the update reaches it without reading the list's own block.
    GeneratorState* soleGenerator = nullptr;

    SynthChannelState* channelState;
    ostra::TrackState* trackState = nullptr;
    int32_t songTickStart = 0;
    int32_t playerTickRelease = -1;
    int32_t generatorGroup = 0;
    int64_t instrumentVersion = 0;
    int32_t noteValue = 0;
    int32_t noteDuration = 0;
    int32_t noteManualRelease = 0;
    int32_t noteSlideExtension = 0;
    int32_t noteEndValue = 0;
};

} // namespace ostra
