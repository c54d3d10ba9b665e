#include "engine/kinds/SoundFontGeneratorState.h"

#include "engine/players/BasePlayer.h"
#include "engine/states/SynthChannelState.h"
#include "engine/states/VoiceState.h"
#include "generators/soundfont/SoundFontGenerator.h"
#include "model/instruments/GeneratorParameters.h"
#include "model/song/Note.h"
#include "soundfont/SoundFontPreset.h"
#include "soundfont/SoundFontSample.h"

namespace ostra {

SoundFontGeneratorState::SoundFontGeneratorState(VoiceState* voice, Generator* generator)
    : GeneratorState(voice, generator)
{
}

void SoundFontGeneratorState::UpdateUncontrolledNativeParameters()
{
    preset = static_cast<SoundFontGenerator*>(GetGenerator())->Preset();
    GeneratorState::UpdateUncontrolledNativeParameters();
}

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
    // Silence whatever the last note left in every sub-voice.
    for (size_t i = 0; i < subVoices.size(); ++i) {
        SendSubVoiceIndex(int32_t(i));
        SendSampleData(nullptr);
    }
    numActiveSubVoices = SetupSubVoices(note);
    SendGeneratorParameter(OstraCore::PARAM_SF2_NUM_SUBVOICES, float(numActiveSubVoices));
}

int32_t SoundFontGeneratorState::SetupSubVoices(Note& note)
{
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
            v.RunModulators();
            if (const int32_t exclusiveClass = v.ExclusiveClass(); exclusiveClass != 0)
                KillOtherGeneratorsExclusiveClass(exclusiveClass);
            v.Start(PlayerSampleRate(), key);

            SendSubVoiceIndex(i);
            SendGeneratorParameter(OstraCore::PARAM_SF2_SAMPLE_RATE, float(r.sample->SampleRate()));
            SendGeneratorParameter(OstraCore::PARAM_SF2_SAMPLE_START, 0.0f);
            SendGeneratorParameter(OstraCore::PARAM_SF2_SAMPLE_END, float(v.SampleEnd()));
            SendGeneratorParameter(OstraCore::PARAM_SF2_SAMPLE_LOOP_START, float(v.SampleStartLoop()));
            SendGeneratorParameter(OstraCore::PARAM_SF2_SAMPLE_LOOP_END, float(v.SampleEndLoop()));
            SendGeneratorParameter(OstraCore::PARAM_SF2_SAMPLE_LOOP_MODE, float(v.SampleLoopMode()));
            SendGeneratorParameter(OstraCore::PARAM_SF2_PAN,
                                   float(v.Combine(SoundFontParameterType::Pan, -500, 500)) * 0.1f / 50.0f);
            SendGeneratorParameter(OstraCore::PARAM_SF2_FILTER_INVQ_LINEAR, v.FinalFilterInvQLinear());
            SendSampleData(r.sample->Data());
            ++i;
        }
    }
    return i;
}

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
        if (v.ExclusiveClass() == exclusiveClass && !v.IsDone() && !v.KilledExclusiveClass())
            v.KillExclusiveClass();
    }
}

void SoundFontGeneratorState::Release()
{
    GeneratorState::Release();
    for (int32_t i = 0; i < numActiveSubVoices; ++i)
        if (!subVoices[size_t(i)]->KilledExclusiveClass())
            subVoices[size_t(i)]->Release();
}

void SoundFontGeneratorState::QuickRelease()
{
    // The generator's own volume envelopes are left to run.
    for (int32_t i = 0; i < numActiveSubVoices; ++i) {
        SoundFontSubVoice& v = *subVoices[size_t(i)];
        if (!v.IsDone() && !v.KilledExclusiveClass())
            v.Shutdown();
    }
}

void SoundFontGeneratorState::Update(const UpdateContext& context)
{
    GeneratorState::Update(context);
    const float seconds = float(context.Delta);
    const float pitchOffset = noteValueIncludingSlideAndPitch - float(noteOnValue);
    for (int32_t i = 0; i < numActiveSubVoices; ++i) {
        SoundFontSubVoice& v = *subVoices[size_t(i)];
        v.Update(seconds, pitchOffset);
        const float gain = v.FinalGain() * volumeParam;
        const float pitch = v.FinalDeltaPitch();
        const float cutoff = v.FinalFilterCutoff();
        const bool done = v.IsDone();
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
}

bool SoundFontGeneratorState::IsDonePlaying() const
{
    return numActiveSubVoices == 0 || (nativeGenerator && OstraCore::IsGeneratorDonePlaying(nativeGenerator) != 0);
}

} // namespace ostra
