/*
 * Matches a note against the preset's regions, fills a reusable pool of sub-voices and streams
 * their changing values to the sound engine. Trigger uses the preset last taken by
 * UpdateUncontrolledNativeParameters, and only the first numActiveSubVoices pool entries belong to
 * the current note; later ones are left from earlier notes. Values for a sub-voice go out after
 * its index, which selects the one they apply to. Trigger, Release and Update each refresh
 * loopHolds, which lets IsDonePlaying answer without asking the engine.
 */
#include "engine/kinds/SoundFontGeneratorState.h"

#include <algorithm>
#include <cmath>

#include "engine/players/BasePlayer.h"
#include "engine/states/SynthChannelState.h"
#include "engine/states/VoiceState.h"
#include "generators/soundfont/SoundFontGenerator.h"
#include "model/instruments/GeneratorParameters.h"
#include "model/song/Note.h"
#include "soundfont/SoundFontPreset.h"
#include "soundfont/SoundFontSample.h"

namespace ostra {

namespace {

// A sample position as the sound engine reads the float it is sent.
int64_t EngineSampleIndex(float value)
{
    // Infinities and NaN count as 0, and the cap keeps the cast well inside the integer range.
    if (!std::isfinite(value) || value <= 0.0f)
        return 0;
    return static_cast<int64_t>(std::min(value, 2.0e9f));
}

// The sound engine's loop rule: a loop of at least one sample inside the
// sample (which starts at 0), in mode 1 always, in mode 3 until release.
SoundFontSubVoice::EngineLoop EngineLoopOf(float end, float loopStart, float loopEnd, int32_t mode)
{
    // The loop end may equal the sample end but not pass it: with end 150, a loop from 100 to 150
    // holds, while 100 to 151 or 100 to 100 gives None.
    const int64_t e = EngineSampleIndex(end), s = EngineSampleIndex(loopStart), l = EngineSampleIndex(loopEnd);
    if (l - s < 1 || l > e)
        return SoundFontSubVoice::EngineLoop::None;
    if (mode == 1)
        return SoundFontSubVoice::EngineLoop::Always;
    if (mode == 3)
        return SoundFontSubVoice::EngineLoop::UntilRelease;
    return SoundFontSubVoice::EngineLoop::None;
}

} // namespace

SoundFontGeneratorState::SoundFontGeneratorState(VoiceState* voice, Generator* generator)
    : GeneratorState(voice, generator)
{
}

void SoundFontGeneratorState::UpdateUncontrolledNativeParameters()
{
    preset = static_cast<SoundFontGenerator*>(GetGenerator())->Preset();
    GeneratorState::UpdateUncontrolledNativeParameters();
}

// Grows the pool until index i exists; i must not be negative. The sub-voices are held by pointer,
// so references handed out earlier survive the growth.
SoundFontSubVoice& SoundFontGeneratorState::GetSubVoice(int32_t i)
{
    while (subVoices.size() <= size_t(i))
        subVoices.push_back(std::make_unique<SoundFontSubVoice>());
    return *subVoices[size_t(i)];
}

void SoundFontGeneratorState::SendSampleData(const float* data)
{
    if (nativeGenerator)
        OstraCore::SetGeneratorParameterPointer(nativeGenerator, OstraCore::PARAM_SF2_SAMPLE_DATA, data);
}

float SoundFontGeneratorState::PlayerSampleRate() const
{
    return float(voiceState->ChannelState()->Player()->SampleRate());
}

void SoundFontGeneratorState::Trigger(Note& note)
{
    GeneratorState::Trigger(note);
    released = false;
    // Silence whatever the last note left in every sub-voice.
    for (size_t i = 0; i < subVoices.size(); ++i) {
        SendSubVoiceIndex(int32_t(i));
        SendSampleData(nullptr);
    }
    // The count must be stored before HoldsLoopingSubVoice runs below, since that looks at this
    // many sub-voices.
    numActiveSubVoices = SetupSubVoices(note);
    SendGeneratorParameter(OstraCore::PARAM_SF2_NUM_SUBVOICES, float(numActiveSubVoices));
    loopHolds = HoldsLoopingSubVoice();
}

int32_t SoundFontGeneratorState::SetupSubVoices(Note& note)
{
    // The parameter is scaled to the 0 to 127 range the regions are matched against: 0.8 gives
    // 101.6, so 102.
    const int32_t velocity =
        RoundToInt32(note.GetParameterValue(GeneratorParameters::PerNoteVelocity, GetInstrumentChannel()) * 127.0f);
    if (!preset)
        return 0;
    const int32_t key = noteOnValue;
    int32_t i = 0;
    for (const SoundFontPresetRegion& p : preset->regions) {
        if (!p.instrument || !p.ContainsKey(key, velocity))
            continue;
        for (const SoundFontInstrumentRegion& r : p.instrument->regions) {
            // A sample without values has nothing to play.
            if (!r.sample || r.sample->Length() == 0 || !r.ContainsKey(key, velocity))
                continue;
            SoundFontSubVoice& v = GetSubVoice(i);
            v.Initialize(p, r);
            v.SetGeneralControllerValue(SoundFontController::NoteOnKeyNumber, float(key));
            v.SetGeneralControllerValue(SoundFontController::NoteOnVelocity, float(velocity));
            v.SetGeneralControllerValue(SoundFontController::PolyPressure, 0.0f);
            // The modulators run after the controller values they may read and before
            // ExclusiveClass and Start, which read the resulting generator values.
            v.RunModulators();
            // Only other states are cut, so sub-voices of this same note may share an exclusive
            // class and sound together.
            if (const int32_t exclusiveClass = v.ExclusiveClass(); exclusiveClass != 0)
                KillOtherGeneratorsExclusiveClass(exclusiveClass);
            v.Start(PlayerSampleRate(), key);

            const float end = float(v.SampleEnd()), loopStart = float(v.SampleStartLoop()),
                        loopEnd = float(v.SampleEndLoop());
            const int32_t loopMode = v.SampleLoopMode();
            // Judged from the very floats sent below, so rounding of large positions affects both
            // sides alike.
            v.engineLoop = EngineLoopOf(end, loopStart, loopEnd, loopMode);
            SendSubVoiceIndex(i);
            SendGeneratorParameter(OstraCore::PARAM_SF2_SAMPLE_RATE, float(r.sample->SampleRate()));
            SendGeneratorParameter(OstraCore::PARAM_SF2_SAMPLE_START, 0.0f);
            SendGeneratorParameter(OstraCore::PARAM_SF2_SAMPLE_END, end);
            SendGeneratorParameter(OstraCore::PARAM_SF2_SAMPLE_LOOP_START, loopStart);
            SendGeneratorParameter(OstraCore::PARAM_SF2_SAMPLE_LOOP_END, loopEnd);
            SendGeneratorParameter(OstraCore::PARAM_SF2_SAMPLE_LOOP_MODE, float(loopMode));
            // Pan is limited to -500 to 500 and scaled to -1 to 1: 250 becomes 25, then 0.5.
            SendGeneratorParameter(OstraCore::PARAM_SF2_PAN,
                                   float(v.Combine(SoundFontParameterType::Pan, -500, 500)) * 0.1f / 50.0f);
            SendGeneratorParameter(OstraCore::PARAM_SF2_FILTER_INVQ_LINEAR, v.FinalFilterInvQLinear());
            SendSampleData(r.sample->Data());
            // Advances only for pairs that passed every test, so the indexes in use run without
            // gaps from 0 to the returned count.
            ++i;
        }
    }
    return i;
}

// Walks every active voice of the channel and picks out the states of this kind. Presets are
// compared by address, so equal class numbers in different presets do not cut each other.
void SoundFontGeneratorState::KillOtherGeneratorsExclusiveClass(int32_t exclusiveClass)
{
    for (VoiceState* voice : voiceState->ChannelState()->ActiveVoices())
        for (const auto& state : voice->GeneratorStates()) {
            auto* other = dynamic_cast<SoundFontGeneratorState*>(state.get());
            if (other && other != this && other->preset == preset)
                other->KillExclusiveClass(exclusiveClass);
        }
}

void SoundFontGeneratorState::KillExclusiveClass(int32_t exclusiveClass)
{
    for (int32_t i = 0; i < numActiveSubVoices; ++i) {
        SoundFontSubVoice& v = *subVoices[size_t(i)];
        // A sub-voice already cut is skipped, because another Shutdown would start its 10 ms fall
        // afresh from the current level.
        if (v.ExclusiveClass() == exclusiveClass && !v.IsDone() && !v.KilledExclusiveClass())
            v.KillExclusiveClass();
    }
}

void SoundFontGeneratorState::Release()
{
    GeneratorState::Release();
    released = true;
    // A cut sub-voice keeps its short fall; releasing it would move its volume envelope back to
    // the usually longer release stage.
    for (int32_t i = 0; i < numActiveSubVoices; ++i)
        if (!subVoices[size_t(i)]->KilledExclusiveClass())
            subVoices[size_t(i)]->Release();
    // Setting released ends the hold of loops that last until release, so the stored answer has to
    // be worked out again.
    loopHolds = HoldsLoopingSubVoice();
}

void SoundFontGeneratorState::QuickRelease()
{
    // The generator's own volume envelopes are left to run.
    for (int32_t i = 0; i < numActiveSubVoices; ++i) {
        SoundFontSubVoice& v = *subVoices[size_t(i)];
        // Unlike an exclusive-class cut this sets no flag and leaves released alone, so a loop
        // keeps sounding under the fall until Update finds the envelope done.
        if (!v.IsDone() && !v.KilledExclusiveClass())
            v.Shutdown();
    }
}

void SoundFontGeneratorState::Update(const UpdateContext& context)
{
    GeneratorState::Update(context);
    const float seconds = float(context.Delta);
    // In semitones from the triggered key, whose own share of the pitch Start has already worked
    // out: key 60 slid to 62.5 gives 2.5.
    const float pitchOffset = noteValueIncludingSlideAndPitch - float(noteOnValue);
    bool holds = false;
    for (int32_t i = 0; i < numActiveSubVoices; ++i) {
        SoundFontSubVoice& v = *subVoices[size_t(i)];
        v.Update(seconds, pitchOffset);
        const float gain = v.FinalGain() * volumeParam;
        const float pitch = v.FinalDeltaPitch();
        const float cutoff = v.FinalFilterCutoff();
        const bool done = v.IsDone();
        // Has to come before the early continue below, or a looping sub-voice with steady values
        // would be missed and loopHolds would turn false while it still sounds.
        holds = holds || (LoopsInEngine(v) && !done);
        // A finished sub-voice gets past this test even when nothing changed, so that its sample
        // is taken from the engine.
        if (gain == v.lastGain && pitch == v.lastDeltaPitch && cutoff == v.lastFilterCutoff && !done)
            continue;
        SendSubVoiceIndex(i);
        if (gain != v.lastGain)
            SendGeneratorParameter(OstraCore::PARAM_SF2_GAIN, v.lastGain = gain);
        if (pitch != v.lastDeltaPitch)
            SendGeneratorParameter(OstraCore::PARAM_SF2_DELTA_PITCH, v.lastDeltaPitch = pitch);
        if (cutoff != v.lastFilterCutoff)
            SendGeneratorParameter(OstraCore::PARAM_SF2_FILTER_CUTOFF, v.lastFilterCutoff = cutoff);
        if (done)
            SendSampleData(nullptr);
    }
    loopHolds = holds;
}

// The engine loop is fixed at the trigger; released is what switches an UntilRelease loop off
// afterwards.
bool SoundFontGeneratorState::LoopsInEngine(const SoundFontSubVoice& v) const
{
    return v.engineLoop == SoundFontSubVoice::EngineLoop::Always ||
           (v.engineLoop == SoundFontSubVoice::EngineLoop::UntilRelease && !released);
}

bool SoundFontGeneratorState::HoldsLoopingSubVoice() const
{
    // Until its envelope ends this state keeps the sub-voice's sample in the
    // sound engine (the sample goes only once Update sees the envelope
    // done), and a looping sample never runs out there.
    for (int32_t i = 0; i < numActiveSubVoices; ++i) {
        const SoundFontSubVoice& v = *subVoices[size_t(i)];
        if (LoopsInEngine(v) && !v.IsDone())
            return true;
    }
    return false;
}

bool SoundFontGeneratorState::IsDonePlaying() const
{
    // No region pair matched the note, or nothing was triggered yet, so there is nothing to wait
    // for.
    if (numActiveSubVoices == 0)
        return true;
    // Asking the sound engine takes its lock, and checks run many times per
    // frame; while a looping sub-voice still holds its sample the answer is
    // known.
    if (loopHolds)
        return false;
    return nativeGenerator && OstraCore::IsGeneratorDonePlaying(nativeGenerator) != 0;
}

} // namespace ostra
