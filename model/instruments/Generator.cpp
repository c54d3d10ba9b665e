/*
 * Keeps the values shared by generator kinds and links a generator to its instrument. The setters
 * and the loading path write the same fields; a changed group also raises the linked instrument's
 * player version, whichever way it arrives. Position, colour and display name are worked out on
 * request with the instrument's help, while icons and kind names come from GeneratorType by
 * TypeName. Wave-table sets and sample maps belong to particular kinds, so they are reached by
 * casting this object to the interface that kind implements.
 */
#include "model/instruments/Generator.h"

#include <algorithm>

#include "ostracore/binding/OstraCore.h"
#include "model/instruments/GeneratorType.h"
#include "model/instruments/ISampleMapGenerator.h"
#include "model/instruments/IWaveTableGenerator.h"
#include "model/instruments/Instrument.h"
#include "model/project/ProjectBuffer.h"
#include "model/samples/SampleMap.h"
#include "model/samples/WaveTable.h"
#include "model/samples/WaveTableSet.h"

namespace ostra {

Generator::Generator(ostra::Instrument* instrument, int32_t id)
    : ParameterController(instrument ? instrument->Project() : nullptr, id), instrument_(instrument)
{
}

void Generator::SetVolume(float value)
{
    if (value < 0.0f)
        value = 0.0f;
    if (value > 1.0f)
        value = 1.0f;
    volume_ = value;
}

void Generator::SetGroup(int32_t value)
{
    // Setting the current group again leaves the player version alone.
    if (value == group_)
        return;
    // 12 is stored as 7 and -3 as 0, the ends of the group range.
    group_ = std::clamp(value, 0, MaxGroups - 1);
    if (instrument_)
        instrument_->IncrementPlayerVersion();
}

int32_t Generator::IndexInInstrument() const
{
    if (!instrument_)
        return -1;
    const auto& generators = instrument_->Generators();
    for (size_t i = 0; i < generators.size(); ++i)
        if (generators[i].get() == this)
            return static_cast<int32_t>(i);
    return -1;
}

Color Generator::ParameterColor() const
{
    return instrument_ ? instrument_->GetColor() : Color();
}

std::string Generator::IconName() const
{
    return GeneratorType::GetIconForName(TypeName(), false);
}

std::string Generator::LargeIconName() const
{
    return GeneratorType::GetIconForName(TypeName(), true);
}

const LocalizedString& Generator::LocalizedTypeName() const
{
    return GeneratorType::GetLocalizedNameForName(TypeName(), false);
}

const LocalizedString& Generator::LocalizedShortTypeName() const
{
    return GeneratorType::GetLocalizedNameForName(TypeName(), true);
}

std::string Generator::DisplayName() const
{
    std::string name = LocalizedTypeName().Value();
    // Group numbers start at 0 here too, so group 2 reads "(Group 2)"; the suffix disappears when
    // the instrument's highest group is 0.
    if (instrument_ && instrument_->GetMaxGeneratorGroup() > 0)
        name += " (Group " + std::to_string(group_) + ")";
    return name;
}

int32_t Generator::NativeType() const
{
    return static_cast<int32_t>(OstraCore::TYPE_INVALID);
}

void Generator::SerializePreParameterValues(ProjectBuffer& buffer)
{
    buffer.Serialize(instrument_);
}

void Generator::SerializeParameterValues(ProjectBuffer& buffer)
{
    ParameterController::SerializeParameterValues(buffer);
    // Reading writes group_ directly, not through SetGroup, so the old value is kept to detect a
    // change: 0 replaced by 3 raises the version, 0 by 0 does not.
    const int32_t previousGroup = group_;
    // This order is the stored layout and differs from the order of the member declarations;
    // writing and reading share it.
    buffer.Serialize(volume_);
    buffer.Serialize(transpose_);
    buffer.Serialize(tune_);
    buffer.Serialize(basePitch_);
    buffer.Serialize(blendMode_);
    buffer.Serialize(blendAlpha_);
    buffer.Serialize(group_);
    if (buffer.IsReading() && group_ != previousGroup && instrument_)
        instrument_->IncrementPlayerVersion();
}

void Generator::GatherOwnedIds(std::vector<int32_t>& ids) const
{
    ParameterController::GatherOwnedIds(ids);
    // IWaveTableGenerator is not a base of Generator, so dynamic_cast looks sideways through the
    // concrete kind and gives null for kinds without it.
    if (const auto* waveTableGenerator = dynamic_cast<const IWaveTableGenerator*>(this))
        if (const ostra::WaveTableSet* set = waveTableGenerator->WaveTableSet()) {
            ids.push_back(set->Id());
            if (set->Table0())
                ids.push_back(set->Table0()->Id());
            if (set->Table1())
                ids.push_back(set->Table1()->Id());
        }
    if (const auto* sampleMapGenerator = dynamic_cast<const ISampleMapGenerator*>(this))
        if (const ostra::SampleMap* map = sampleMapGenerator->SampleMap())
            ids.push_back(map->Id());
}

SampleMap* Generator::FindSampleMap(int32_t id) const
{
    if (const auto* sampleMapGenerator = dynamic_cast<const ISampleMapGenerator*>(this))
        if (ostra::SampleMap* map = sampleMapGenerator->SampleMap(); map && map->Id() == id)
            return map;
    return nullptr;
}

// Looks only at the two tables; the set's own id is matched by FindWaveTableSet.
WaveTable* Generator::FindWaveTable(int32_t id) const
{
    const auto* waveTableGenerator = dynamic_cast<const IWaveTableGenerator*>(this);
    const ostra::WaveTableSet* set = waveTableGenerator ? waveTableGenerator->WaveTableSet() : nullptr;
    if (!set)
        return nullptr;
    if (set->Table0() && set->Table0()->Id() == id)
        return set->Table0();
    if (set->Table1() && set->Table1()->Id() == id)
        return set->Table1();
    return nullptr;
}

WaveTableSet* Generator::FindWaveTableSet(int32_t id) const
{
    if (const auto* waveTableGenerator = dynamic_cast<const IWaveTableGenerator*>(this))
        if (ostra::WaveTableSet* set = waveTableGenerator->WaveTableSet(); set && set->Id() == id)
            return set;
    return nullptr;
}

} // namespace ostra
