/*
 * Owns the tables and the settings they share, while each kind supplies its limits through virtual
 * functions. Value and grid ranges follow from BitDepth() by the same formulas as in WaveTable, so
 * a table and its set agree. A kind constructs this base and then calls CreateFirstTable from its
 * own constructor; until then table 0 is null and WaveSize() is 0.
 */
#pragma once
// The wave tables of a wave-table generator: always a first table and, when a
// stored project has one, a second. The set's kind fixes the chip's limits
// (bit depth, wave sizes, wave counts).
#include <cstdint>
#include <memory>
#include <vector>

#include "model/base/HashName.h"
#include "model/parameters/IParameterProvider.h"
#include "model/samples/WaveTable.h"

namespace ostra {

class Generator;
class ProjectBuffer;
class Sample;

class WaveTableSet : public IParameterProvider {
public:
    static constexpr int32_t MinWaveAdvanceRate = 1;
    static constexpr int32_t MaxWaveAdvanceRate = 250;

    WaveTableSet() = default;
    ~WaveTableSet() override;
    WaveTableSet(const WaveTableSet&) = delete;
    WaveTableSet& operator=(const WaveTableSet&) = delete;

    int32_t Id() const { return id_; }
    int32_t WaveSize() const { return table0_ ? table0_->WaveSize() : 0; }
    WaveTable* Table0() const { return table0_.get(); }
    WaveTable* Table1() const { return table1_.get(); }
    // The type needs its ostra:: prefix because this method hides the class name inside the class.
    ostra::Generator* Generator() const { return generator_; }
    int32_t WaveAdvanceRate() const { return waveAdvanceRate_; }
    void SetWaveAdvanceRate(int32_t rate);
    int64_t PlayerVersion() const { return playerVersion_; }
    int32_t MinValue() const { return 0; }
    int32_t MaxValue() const { return (1 << BitDepth()) - 1; }
    int32_t Range() const { return MaxValue(); }
    int32_t MinGrid() const { return 0; }
    int32_t MaxGrid() const { return 1 << BitDepth(); }
    int32_t GridRange() const { return MaxGrid(); }
    // At 4 bits the lines are 4 apart, where 16 / 8 would give 2; at 8 bits they are 256 / 8 = 32
    // apart.
    int32_t MajorGrid() const { return BitDepth() == 4 ? 4 : (1 << BitDepth()) / 8; }

    // The kind's limits.
    virtual int32_t BitDepth() const = 0;
    virtual int32_t DefaultValue() const = 0;
    virtual int32_t DefaultSize() const = 0;
    virtual int32_t MinWaveSize() const = 0;
    virtual int32_t MaxWaveSize() const = 0;
    virtual int32_t MinWaveCount() const = 0;
    virtual int32_t MaxWaveCount() const = 0;
    // The step to which the wave size parameter rounds; it treats anything below 1 as 1.
    virtual int32_t WaveSizeQuantize() const = 0;

    void SetWaveSize(int32_t size);
    void SetBitDepth(int32_t depth);

    // Per-table accessors; a missing table is ignored.
    WaveTable* GetTable(int t) const { return t == 0 ? table0_.get() : t == 1 ? table1_.get() : nullptr; }
    int32_t GetWaveCount(int t) const;
    void SetWaveCount(int t, int32_t count);
    bool GetHasLoopPoint(int t) const;
    void SetHasLoopPoint(int t, bool on);
    bool GetHasReleasePoint(int t) const;
    void SetHasReleasePoint(int t, bool on);
    Sample* GetSourceSample(int t) const;
    void SetSourceSample(int t, Sample* sample);
    int32_t GetSamplePeriod(int t) const;
    void SetSamplePeriod(int t, int32_t value);
    int32_t GetSampleOffset(int t) const;
    void SetSampleOffset(int t, int32_t value);
    bool GetSampleNormalize(int t) const;
    void SetSampleNormalize(int t, bool on);
    HashName GetPresetName(int t) const;
    void SetFromPreset(int t, HashName preset);

    // Call this for a sample that is being deleted, or a table may keep a dangling pointer to it.
    void NotifySampleDeleted(const Sample* sample);
    void GatherOwnedIds(std::vector<int32_t>& ids) const;
    void IncrementPlayerVersion();
    void ValidateIntegrity() const {}
    virtual void Serialize(ProjectBuffer& buffer);

protected:
    // Creates no table, since virtual calls made while this base constructor runs cannot reach the
    // kind's limits.
    WaveTableSet(ostra::Generator* generator, int32_t id) : id_(id), generator_(generator) {}
    // Called by each kind's (generator, id) constructor once its limits exist.
    void CreateFirstTable();

    // Ranges are computed from BitDepth(), not from this field, so a change here shows only in
    // kinds whose override returns it.
    int32_t bitDepth_ = 8;

private:
    int32_t id_ = -1;
    int32_t waveAdvanceRate_ = 1;
    int64_t playerVersion_ = 0;
    // The tables point back to this set by raw pointer and so rely on its address staying the
    // same.
    std::unique_ptr<WaveTable> table0_;
    std::unique_ptr<WaveTable> table1_;
    // Not owned and possibly null, so it is tested before the project is asked for.
    ostra::Generator* generator_ = nullptr;
};

} // namespace ostra
