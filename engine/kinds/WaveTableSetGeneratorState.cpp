#include "engine/kinds/WaveTableSetGeneratorState.h"

#include "model/instruments/Generator.h"
#include "model/instruments/IWaveTableGenerator.h"

namespace ostra {

namespace {

WaveTableSet* SetOf(Generator* generator)
{
    const auto* owner = dynamic_cast<const IWaveTableGenerator*>(generator);
    return owner ? owner->WaveTableSet() : nullptr;
}

} // namespace

WaveTableSetGeneratorState::WaveTableSetGeneratorState(ostra::VoiceState* voice, Generator* generator,
                                                       NativeIds nativeIds)
    : GeneratorState(voice, generator), ids(nativeIds), setState(SetOf(generator))
{
    // The wave kinds send a parameter as the plain state does; the one that
    // adds to it (the FDS channel) sends the envelope group its own way.
    SendEnvelopeGroupThroughRoutes();
}

void WaveTableSetGeneratorState::SendPointer(uint32_t id, const void* data)
{
    if (nativeGenerator)
        OstraCore::SetGeneratorParameterPointer(nativeGenerator, id, data);
}

void WaveTableSetGeneratorState::Trigger(Note& note)
{
    setState.Trigger();
    GeneratorState::Trigger(note);
}

void WaveTableSetGeneratorState::Release()
{
    setState.Release();
    ReleaseEnvelopes();
}

void WaveTableSetGeneratorState::SendWave()
{
    const std::span<const int16_t> wave = setState.GetTableData();
    // A wave shorter than what the native voice reads is not handed over:
    // it would read past the values.
    const bool fits = !wave.empty() && (ids.nativeWaveSize == 0 || int32_t(wave.size()) >= ids.nativeWaveSize);
    if (ids.waveSize != 0)
        SendGeneratorParameter(ids.waveSize, float(setState.WaveSize()));
    SendPointer(ids.waveData, fits ? wave.data() : nullptr);
}

void WaveTableSetGeneratorState::Update(const UpdateContext& context)
{
    if (setState.Update())
        SendWave();
    GeneratorState::Update(context);
}

void WaveTableSetGeneratorState::CheckForUserModifications(const AdvanceContext* context)
{
    GeneratorState::CheckForUserModifications(context);
    CheckKindForUserModifications();
    if (setState.CheckForUserModifications())
        OnWaveTableSetChanged();
}

bool WaveTableSetGeneratorState::GetPlayingWaveTablePosition(int32_t& waveTableIdA, int32_t& waveTableIdB,
                                                             float& positionA, float& positionB)
{
    setState.GetPlayingPosition(waveTableIdA, waveTableIdB, positionA, positionB);
    float inWave = 0.0f;
    if (nativeGenerator)
        OstraCore::GetGeneratorParameter(nativeGenerator, ids.position, &inWave);
    positionA += inWave;
    return true;
}

} // namespace ostra
