#pragma once
// What the wave-table kinds share: the stepping through the generator's
// wave-table set, and sending the current wave whenever it changes (its
// size first for the kinds whose waves vary in size). The wave goes out in
// a buffer that lives only during the call; the native side copies it.
#include <cstdint>

#include "engine/kinds/WaveTableSetState.h"
#include "engine/states/GeneratorState.h"

namespace ostra {

class WaveTableSetGeneratorState : public GeneratorState {
public:
    struct NativeIds {
        uint32_t waveData = 0;
        // 0 for a kind whose waves have one fixed size.
        uint32_t waveSize = 0;
        uint32_t position = 0;
        // The fewest values the native voice reads from a wave it is sent.
        int32_t nativeWaveSize = 0;
    };

    WaveTableSetGeneratorState(VoiceState* voiceState, Generator* generator, NativeIds ids);

    void Trigger(Note& note) override;
    void Release() override;
    void Update(const UpdateContext& context) override;
    void CheckForUserModifications(const AdvanceContext* context) override;
    bool GetPlayingWaveTablePosition(int32_t& waveTableIdA, int32_t& waveTableIdB, float& positionA,
                                     float& positionB) override;

    const WaveTableSetState& SetState() const { return setState; }

protected:
    // Edits: what a kind checks of its own before the set is checked, and
    // what it does when the set changed.
    virtual void CheckKindForUserModifications() {}
    virtual void OnWaveTableSetChanged() {}
    void SendPointer(uint32_t id, const void* data);

private:
    void SendWave();

    NativeIds ids;
    WaveTableSetState setState;
};

} // namespace ostra
