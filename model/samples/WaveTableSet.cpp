/*
 * Forwards per-table requests to one of two owned tables and applies set-wide changes to both.
 * With a missing table, setters do nothing and getters return a fallback value. The wave size is
 * shared: table 0 answers for it, and SetWaveCount passes that size on to whichever table it
 * resizes. Serialize creates tables as needed when reading and points them back at this set.
 */
#include "model/samples/WaveTableSet.h"

#include <algorithm>

#include "model/instruments/Generator.h"
#include "model/project/Project.h"
#include "model/project/ProjectBuffer.h"

namespace ostra {

WaveTableSet::~WaveTableSet() = default;

void WaveTableSet::CreateFirstTable()
{
    // Without a project there is no source of ids, so the table gets -1.
    const int32_t tableId = generator_ && generator_->Project() ? generator_->Project()->GenerateUniqueId() : -1;
    // The table asks this set for BitDepth() while it fills itself, so the kind must have its
    // depth in place by now.
    table0_ = std::make_unique<WaveTable>(this, tableId, DefaultSize());
}

void WaveTableSet::SetWaveAdvanceRate(int32_t rate)
{
    waveAdvanceRate_ = std::clamp(rate, MinWaveAdvanceRate, MaxWaveAdvanceRate);
}

// Each table keeps its own wave count. The size is taken as given; rounding to the kind's step is
// done by the parameter.
void WaveTableSet::SetWaveSize(int32_t size)
{
    for (WaveTable* table : {table0_.get(), table1_.get()})
        if (table)
            table->Resize(size, table->WaveCount());
}

void WaveTableSet::SetBitDepth(int32_t depth)
{
    // Stored first, because a kind whose BitDepth() returns this field must report the new range
    // while the tables refill.
    bitDepth_ = depth;
    for (WaveTable* table : {table0_.get(), table1_.get()}) {
        if (!table)
            continue;
        // Shapes are redrawn and sample waves recut in the new range. Hand-edited values go
        // through neither, so the clamp brings them in: 200 becomes 15 when 8 bits change to 4.
        table->SetFromPreset(table->PresetName());
        table->Resample();
        table->ClampValues();
    }
}

int32_t WaveTableSet::GetWaveCount(int t) const
{
    const WaveTable* table = GetTable(t);
    return table ? table->WaveCount() : 0;
}

void WaveTableSet::SetWaveCount(int t, int32_t count)
{
    if (WaveTable* table = GetTable(t))
        table->Resize(WaveSize(), count);
}

bool WaveTableSet::GetHasLoopPoint(int t) const
{
    const WaveTable* table = GetTable(t);
    return table && table->HasLoopPoint();
}

void WaveTableSet::SetHasLoopPoint(int t, bool on)
{
    if (WaveTable* table = GetTable(t))
        table->SetHasLoopPoint(on);
}

bool WaveTableSet::GetHasReleasePoint(int t) const
{
    const WaveTable* table = GetTable(t);
    return table && table->HasReleasePoint();
}

void WaveTableSet::SetHasReleasePoint(int t, bool on)
{
    if (WaveTable* table = GetTable(t))
        table->SetHasReleasePoint(on);
}

Sample* WaveTableSet::GetSourceSample(int t) const
{
    const WaveTable* table = GetTable(t);
    return table ? table->SourceSample() : nullptr;
}

void WaveTableSet::SetSourceSample(int t, Sample* sample)
{
    if (WaveTable* table = GetTable(t))
        table->SetSourceSample(sample);
}

int32_t WaveTableSet::GetSamplePeriod(int t) const
{
    const WaveTable* table = GetTable(t);
    return table ? table->SamplePeriod() : 0;
}

void WaveTableSet::SetSamplePeriod(int t, int32_t value)
{
    if (WaveTable* table = GetTable(t))
        table->SetSamplePeriod(value);
}

int32_t WaveTableSet::GetSampleOffset(int t) const
{
    const WaveTable* table = GetTable(t);
    return table ? table->SampleOffset() : 0;
}

void WaveTableSet::SetSampleOffset(int t, int32_t value)
{
    if (WaveTable* table = GetTable(t))
        table->SetSampleOffset(value);
}

bool WaveTableSet::GetSampleNormalize(int t) const
{
    const WaveTable* table = GetTable(t);
    // The fallback matches the setting a new table starts with.
    return table ? table->SampleNormalize() : true;
}

void WaveTableSet::SetSampleNormalize(int t, bool on)
{
    if (WaveTable* table = GetTable(t))
        table->SetSampleNormalize(on);
}

HashName WaveTableSet::GetPresetName(int t) const
{
    const WaveTable* table = GetTable(t);
    return table ? table->PresetName() : HashName();
}

void WaveTableSet::SetFromPreset(int t, HashName preset)
{
    if (WaveTable* table = GetTable(t))
        table->SetFromPreset(preset);
}

// Must run before a later Resize or sample setter could read through the stale pointer. The sample
// is only compared by address here, and the waves cut from it stay.
void WaveTableSet::NotifySampleDeleted(const Sample* sample)
{
    for (WaveTable* table : {table0_.get(), table1_.get()})
        if (table && table->SourceSample() == sample)
            table->MarkNotResampled();
}

// Appends the ids of the tables only; the set's own id is not among them.
void WaveTableSet::GatherOwnedIds(std::vector<int32_t>& ids) const
{
    if (table0_)
        ids.push_back(table0_->Id());
    if (table1_)
        ids.push_back(table1_->Id());
}

void WaveTableSet::IncrementPlayerVersion()
{
    if (generator_ && generator_->Project())
        playerVersion_ = generator_->Project()->GetNextPlayerVersion();
}

void WaveTableSet::Serialize(ProjectBuffer& buffer)
{
    if (HasFlag(buffer.Flags(), ProjectBufferFlags::SkipWaveTableSets))
        return;
    buffer.Serialize(id_, true);
    buffer.Serialize(generator_);
    buffer.Serialize(waveAdvanceRate_);
    buffer.Serialize(bitDepth_);
    // A default-constructed set has no table yet. When writing, table 0 must already exist.
    if (buffer.IsReading() && !table0_)
        table0_ = std::make_unique<WaveTable>();
    table0_->Serialize(buffer);
    // The back pointer becomes this set, whatever the buffer held.
    table0_->SetSet(this);
    // The stored flag tells whether a second table follows; reading a set without one drops a
    // table 1 left from before.
    bool hasTable1 = table1_ != nullptr;
    buffer.Serialize(hasTable1);
    if (buffer.IsReading()) {
        if (!hasTable1) {
            table1_.reset();
            return;
        }
        if (!table1_)
            table1_ = std::make_unique<WaveTable>();
    }
    if (table1_) {
        table1_->Serialize(buffer);
        table1_->SetSet(this);
    }
}

} // namespace ostra
