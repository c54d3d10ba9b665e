#pragma once
// Steps through the waves of a wave-table set at the model update rate:
// a held note plays up to the release point and then cycles from the loop
// point; a release jumps to the release point and plays on to the last
// wave. Only the first table is stepped and sent; the second one counts
// only through its version.
#include <cstdint>
#include <span>

namespace ostra {

class WaveTable;
class WaveTableSet;

class WaveTableSetState {
public:
    explicit WaveTableSetState(WaveTableSet* set);

    void ReloadParams();
    void Trigger();
    void Release();
    // True when the current wave must be sent now.
    bool Update();
    // True when the set or one of its tables changed since the last look.
    bool CheckForUserModifications();
    // The values of the current wave; empty when the table's data does not
    // hold all of them.
    std::span<const int16_t> GetTableData() const;
    bool GetPlayingPosition(int32_t& idA, int32_t& idB, float& positionA, float& positionB) const;

    int32_t WaveIndex() const { return idx0; }
    int32_t WaveSize() const { return waveSize; }
    bool Released() const { return released; }

private:
    WaveTable* Table0() const;
    void ReadVersions();

    WaveTableSet* set;
    int64_t setVersion = 0;
    int64_t waveTable0Version = 0;
    int64_t waveTable1Version = 0;
    int32_t updateCounter = 0;
    int32_t waveAdvanceRate = 0;
    int32_t idx0 = 0;
    int32_t loopEnd0 = 0;
    int32_t end0 = 0;
    int32_t loop0 = -1;
    int32_t waveSize = 0;
    bool released = false;
    bool waveDirty = true;
};

} // namespace ostra
