/*
 * Turns note triggers, releases and periodic updates into a wave index and lends out that wave's
 * values. Trigger, Release and CheckForUserModifications mark the wave dirty; Update steps the
 * index, reports the mark and clears it, so a caller reads GetTableData after Update has returned
 * true. Sizes and loop points are cached from the set and are reloaded when a version number has
 * moved.
 */
#include "engine/kinds/WaveTableSetState.h"

#include <algorithm>

#include "model/samples/WaveTable.h"
#include "model/samples/WaveTableSet.h"

namespace ostra {

WaveTableSetState::WaveTableSetState(WaveTableSet* played) : set(played)
{
    ReadVersions();
    waveDirty = true;
    ReloadParams();
}

WaveTable* WaveTableSetState::Table0() const
{
    return set ? set->Table0() : nullptr;
}

void WaveTableSetState::ReadVersions()
{
    setVersion = set ? set->PlayerVersion() : 0;
    waveTable0Version = Table0() ? Table0()->PlayerVersion() : 0;
    waveTable1Version = set && set->Table1() ? set->Table1()->PlayerVersion() : 0;
}

void WaveTableSetState::ReloadParams()
{
    waveAdvanceRate = set ? set->WaveAdvanceRate() : 0;
    const WaveTable* table = Table0();
    if (!table) {
        waveSize = end0 = loopEnd0 = 0;
        loop0 = -1;
        return;
    }
    waveSize = table->WaveSize();
    end0 = table->WaveCount();
    loopEnd0 = table->Release() >= 0 ? table->Release() : end0;
    loop0 = table->Loop() >= 0 ? table->Loop() : -1;
}

void WaveTableSetState::Trigger()
{
    idx0 = 0;
    released = false;
    waveDirty = true;
    updateCounter = 0;
}

void WaveTableSetState::Release()
{
    const WaveTable* table = Table0();
    if (!table || table->Release() < 0 || table->Release() == idx0)
        return;
    idx0 = table->Release();
    released = true;
    waveDirty = true;
}

bool WaveTableSetState::Update()
{
    // The counter has to reach the rate before a step, so a rate of 2 gives one step every third
    // update.
    if (updateCounter < waveAdvanceRate) {
        ++updateCounter;
    } else {
        const int32_t old = idx0;
        const int32_t next = idx0 + 1;
        if (!released) {
            // With loop0 at 4 and loopEnd0 at 8 a held note plays waves 0 to 7 and then 4 to 7
            // again; without a loop point it stays on wave 7.
            if (next < loopEnd0)
                idx0 = next;
            else if (loop0 >= 0)
                idx0 = loop0;
        } else if (next < end0) {
            idx0 = next;
        }
        waveDirty |= idx0 != old;
        updateCounter = 0;
    }
    const bool send = waveDirty;
    waveDirty = false;
    return send;
}

bool WaveTableSetState::CheckForUserModifications()
{
    const int64_t oldSet = setVersion, old0 = waveTable0Version, old1 = waveTable1Version;
    ReadVersions();
    if (setVersion == oldSet && waveTable0Version == old0 && waveTable1Version == old1)
        return false;
    ReloadParams();
    // A shortened table may have left the index past its end; the inner max keeps the upper bound
    // at 0 for an empty table.
    idx0 = std::clamp(idx0, 0, std::max(end0 - 1, 0));
    waveDirty = true;
    return true;
}

std::span<const int16_t> WaveTableSetState::GetTableData() const
{
    const WaveTable* table = Table0();
    if (!table || waveSize <= 0 || idx0 < 0)
        return {};
    const std::span<const int16_t> data = table->Span();
    // Wave 3 of size 32 starts at value 96, so the table must hold 128 values.
    const size_t start = size_t(idx0) * size_t(waveSize);
    if (start + size_t(waveSize) > data.size())
        return {};
    return data.subspan(start, size_t(waveSize));
}

bool WaveTableSetState::GetPlayingPosition(int32_t& idA, int32_t& idB, float& positionA, float& positionB) const
{
    const WaveTable* table = Table0();
    idA = table ? table->Id() : -1;
    idB = -1;
    positionA = float(idx0 * waveSize);
    positionB = 0.0f;
    return true;
}

} // namespace ostra
