#pragma once
// One voice playing one generator of a given kind through the state the
// kind table picks for it, with every sound-engine call recorded, so tests
// can set the generator up, trigger a note and read what its native
// generator received.
#include <memory>
#include <vector>

#include "engine/states/VoiceState.h"
#include "support/RecordingCore.h"
#include "support/VoiceTestSong.h"

namespace ostra::test {

class KindVoice {
public:
    explicit KindVoice(HashName kind)
    {
        generator = song.instrument->CreateGenerator(kind);
        song.instrument->DeleteGenerator(song.square);
    }

    // Makes the voice and its state; set the generator up before.
    GeneratorState& Start()
    {
        InstrumentChannelState& channel = song.Start();
        voice = std::make_unique<VoiceState>(&channel, OstraCore::AllocSynthVoice(channel.NativeSynth()));
        voice->CreateNativeGenerators(0);
        state = voice->GeneratorStates().at(0).get();
        return *state;
    }

    void Trigger(int32_t noteValue)
    {
        note = song.AddNote(noteValue, 0, 96);
        core.Clear();
        voice->Trigger(note, nullptr, 0, 0);
    }

    void Update(int32_t updates = 1)
    {
        for (int32_t i = 0; i < updates; ++i)
            voice->Update(VoiceTestSong::UpdateAt(double(i)));
    }

    // The calls this voice's native generator received since the last
    // trigger or clear, limited to `ids` when given.
    std::vector<CoreCall> Calls(const std::vector<uint32_t>& ids = {})
    {
        std::vector<CoreCall> calls;
        for (const CoreCall& call : core.Calls()) {
            if (call.target != state->NativeGenerator() || call.op.rfind("SetGeneratorParameter", 0) != 0)
                continue;
            if (ids.empty() || std::find(ids.begin(), ids.end(), call.id) != ids.end())
                calls.push_back(call);
        }
        return calls;
    }

    std::vector<uint32_t> Ids(const std::vector<uint32_t>& ids = {})
    {
        std::vector<uint32_t> sent;
        for (const CoreCall& call : Calls(ids))
            sent.push_back(call.id);
        return sent;
    }

    RecordingCore core;
    VoiceTestSong song;
    Generator* generator = nullptr;
    GeneratorState* state = nullptr;
    Note* note = nullptr;
    std::unique_ptr<VoiceState> voice;
};

} // namespace ostra::test
