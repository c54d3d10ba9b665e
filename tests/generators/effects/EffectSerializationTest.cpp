/*
 * Checks that effects survive being saved and loaded, and that their bytes keep the layout project
 * files rely on. The helpers run one Serialize method with different buffers, to save, load or
 * hash, and read or move values through the parameter tables, so the tests need no code per kind.
 * On top of them come round trips of single effects, fixed sizes and orders of the values block,
 * loading of out-of-range values, and a whole project saved, loaded and saved again.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "EffectTestKinds.h"
#include "generators/effects/ChorusEffect.h"
#include "generators/effects/DelayEffect.h"
#include "generators/effects/EqualizerEffect.h"
#include "generators/effects/FilterEffect.h"
#include "model/song/Channel.h"
#include "model/song/ChannelType.h"
#include "model/project/Project.h"
#include "model/project/ProjectFile.h"
#include "model/project/ProjectHashBuffer.h"
#include "model/project/ProjectLoadBuffer.h"
#include "model/project/ProjectSaveBuffer.h"
#include "model/song/Song.h"
#include "support/GeneratorKindsEnvironment.h"

namespace ostra {
namespace {

using testing::EffectKinds;
using testing::EmptyEffect;

// Writes the whole effect, with the fields around its values. SaveValues below writes the
// parameter values alone and needs no project.
std::vector<uint8_t> Save(Project& project, Effect& effect)
{
    ProjectSaveBuffer buffer(&project, ProjectBufferFlags::None);
    effect.Serialize(buffer);
    return buffer.GetBuffer();
}

std::vector<uint8_t> SaveValues(Effect& effect)
{
    ProjectSaveBuffer buffer(nullptr, ProjectBufferFlags::None);
    effect.SerializeParameterValues(buffer);
    return buffer.GetBuffer();
}

// Runs the same Serialize as saving does, with a buffer that gives a hash in place of bytes.
int32_t Hash(Effect& effect)
{
    ProjectHashBuffer buffer;
    effect.Serialize(buffer);
    return buffer.Hash();
}

// Copies with memcpy because a value may sit at an unaligned offset, as the delay's floats do from
// byte 5. Nothing checks the offset, so the caller has to keep offset plus the size of T within
// the bytes.
template <typename T>
T At(const std::vector<uint8_t>& bytes, size_t offset)
{
    T value;
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

// Moves every value of the effect away from where it started, through its
// parameters, so a round trip that drops or swaps a value shows.
void SetDistinctValues(Effect& effect)
{
    for (const auto& info : effect.Parameters()) {
        // Custom-control rows have no getter and hold no value.
        if (!info->HasGetter())
            continue;
        // Grows with the index, so two parameters with the same range end up different and a swap
        // shows. Index 0 lands at 0.31 of its range and index 1 at 0.32; for a volume from 0 to 2
        // that is 0.62.
        const float offset = 0.01f * float(info->Index() + 1);
        switch (info->Type()) {
        case ParameterType::Float:
            info->SetValue(&effect, info->GetMinValue(&effect) + info->GetValueRange(&effect) * (0.3f + offset));
            break;
        case ParameterType::Integer:
            // The last list item, or one below the top of a slider.
            info->SetValue(&effect, int32_t(info->GetMaxValue(&effect)) - (info->IsList() ? 0 : 1));
            break;
        case ParameterType::Boolean:
            info->SetValue(&effect, !info->GetValue(&effect).Boolean());
            break;
        default:
            break;
        }
    }
}

// Lists the values in table order, leaving out rows without a getter, so two effects of one kind
// can be compared as a whole.
std::vector<ParameterValue> Values(Effect& effect)
{
    std::vector<ParameterValue> values;
    for (const auto& info : effect.Parameters())
        if (info->HasGetter())
            values.push_back(info->GetValue(&effect));
    return values;
}

// The leading colons are needed: inside ostra, plain testing means ostra::testing from
// EffectTestKinds.h, which hides GoogleTest's namespace. The project has to be declared before the
// channel, because members are initialized in that order and the channel is created in the
// project's first song.
class EffectSerialization : public ::testing::Test {
protected:
    Project project{true};
    Channel* channel = project.Songs()[0]->CreateChannel(ChannelType::EffectChain, "Bus");
};

TEST_F(EffectSerialization, EveryKindLoadsBackEqual)
{
    for (HashName kind : EffectKinds) {
        SCOPED_TRACE(EffectType::GetIndexForName(kind));
        Effect& original = *channel->CreateEffect(kind);
        const std::vector<ParameterValue> initial = Values(original);
        SetDistinctValues(original);
        // Guards the test itself: if nothing had moved, a load that skipped the values could still
        // pass.
        ASSERT_NE(Values(original), initial) << "every kind has a value to move";
        const auto bytes = Save(project, original);

        auto loaded = EmptyEffect(kind);
        // Taken before the load, so the check below shows that loading moved the parameters'
        // player version past it.
        const int64_t before = project.GetCurrentPlayerVersion();
        ProjectLoadBuffer load(&project, bytes, ProjectBuffer::CurrentVersion, ProjectBufferFlags::None);
        loaded->Serialize(load);
        // Loading has to read exactly what saving wrote. Bytes left over here would be taken for
        // the next object in a project file.
        EXPECT_EQ(load.Remaining(), 0u);
        EXPECT_EQ(loaded->Id(), original.Id());
        // The loaded effect was never added to a channel by the test, so its channel has to come
        // from the saved bytes.
        EXPECT_EQ(loaded->Channel(), channel);
        EXPECT_EQ(loaded->Project(), &project);
        EXPECT_GT(loaded->ParametersPlayerVersion(), before);
        EXPECT_EQ(Values(*loaded), Values(original));
        EXPECT_EQ(Hash(*loaded), Hash(original));
        EXPECT_EQ(Save(project, *loaded), bytes);
    }
}

// The values block of each kind, as the project file holds it.
TEST_F(EffectSerialization, ValuesBlockSizes)
{
    // The sizes are sums of the fields: the delay has a 4-byte mode, a 1-byte switch and five
    // floats, 4 + 1 + 20 = 25, and the equalizer has ten floats, 40.
    const std::pair<HashName, size_t> sizes[] = {
        {EffectType::Volume, 4},    {EffectType::Pan, 8},     {EffectType::Filter, 16}, {EffectType::Equalizer, 40},
        {EffectType::Freeverb, 16}, {EffectType::Chorus, 16}, {EffectType::Delay, 25},  {EffectType::BitCrusher, 12},
    };
    for (const auto& [kind, size] : sizes)
        EXPECT_EQ(SaveValues(*EmptyEffect(kind)).size(), size) << EffectType::GetIndexForName(kind);
}

TEST_F(EffectSerialization, ValuesAreWrittenInTheirFileOrder)
{
    // Each field gets a value of its own, so two fields written in swapped order cannot go
    // unnoticed. The file order differs from the parameter table: here each band's frequency is
    // followed by its Q, and the mix comes last.
    EqualizerEffect eq;
    eq.SetBass(1.5f);
    eq.SetMid(2.5f);
    eq.SetTreble(3.5f);
    eq.SetBassFrequency(50.0f);
    eq.SetBassQ(0.5f);
    eq.SetMidFrequency(700.0f);
    eq.SetMidQ(2.0f);
    eq.SetTrebleFrequency(8000.0f);
    eq.SetTrebleQ(4.0f);
    eq.SetMix(0.75f);
    const auto eqBytes = SaveValues(eq);
    const float eqOrder[] = {1.5f, 2.5f, 3.5f, 50.0f, 0.5f, 700.0f, 2.0f, 8000.0f, 4.0f, 0.75f};
    for (size_t i = 0; i < std::size(eqOrder); ++i)
        EXPECT_EQ(At<float>(eqBytes, 4 * i), eqOrder[i]) << i;

    DelayEffect delay;
    delay.SetMode(DelayMode::PingPing);
    delay.SetFilter(true);
    delay.SetFilterFrequency(3000.0f);
    delay.SetFilterQ(2.0f);
    delay.SetMix(0.25f);
    delay.SetDelay(0.5f);
    delay.SetFeedback(0.125f);
    const auto delayBytes = SaveValues(delay);
    EXPECT_EQ(At<int32_t>(delayBytes, 0), DelayMode::PingPing);
    EXPECT_EQ(delayBytes[4], 1);
    // The floats start at byte 5, right after the 4-byte mode and the 1-byte switch, with no
    // padding between them.
    const float delayOrder[] = {3000.0f, 2.0f, 0.25f, 0.5f, 0.125f};
    for (size_t i = 0; i < std::size(delayOrder); ++i)
        EXPECT_EQ(At<float>(delayBytes, 5 + 4 * i), delayOrder[i]) << i;

    // The filter is stored by its name hash, not by its list position.
    FilterEffect filter;
    filter.SetFilterMode(FilterType::Notch);
    EXPECT_EQ(At<int32_t>(SaveValues(filter), 0), FilterType::Notch.hash);
}

// Loading stores what the file holds: out-of-range chorus values, a delay
// mode past the list and a filter hash that names no filter survive.
TEST_F(EffectSerialization, LoadingKeepsValuesTheSettersWouldRefuse)
{
    std::vector<uint8_t> chorusBytes(16);
    // In file order: mix, rate, depth, feedback. Each lies outside its parameter's range, for
    // example a rate of 5 where the table ends at 2.
    const float chorusValues[] = {2.0f, 5.0f, -1.0f, 0.9f};
    std::memcpy(chorusBytes.data(), chorusValues, sizeof chorusValues);
    ChorusEffect chorus;
    ProjectLoadBuffer chorusLoad(&project, chorusBytes, ProjectBuffer::CurrentVersion, ProjectBufferFlags::None);
    chorus.SerializeParameterValues(chorusLoad);
    EXPECT_EQ(chorus.Mix(), 2.0f);
    EXPECT_EQ(chorus.Rate(), 5.0f);
    EXPECT_EQ(chorus.Depth(), -1.0f);
    EXPECT_EQ(chorus.Feedback(), 0.9f);

    DelayEffect delay;
    // The list has modes 0 to 2. The setter takes 7 as it is, so the block can be made by saving
    // and not by hand.
    delay.SetMode(7);
    const auto delayBytes = SaveValues(delay);
    DelayEffect loadedDelay;
    ProjectLoadBuffer delayLoad(&project, delayBytes, ProjectBuffer::CurrentVersion, ProjectBufferFlags::None);
    loadedDelay.SerializeParameterValues(delayLoad);
    EXPECT_EQ(loadedDelay.Mode(), 7);

    FilterEffect filter;
    filter.SetFilterMode(HashName("Comb"));
    const auto filterBytes = SaveValues(filter);
    FilterEffect loadedFilter;
    ProjectLoadBuffer filterLoad(&project, filterBytes, ProjectBuffer::CurrentVersion, ProjectBufferFlags::None);
    loadedFilter.SerializeParameterValues(filterLoad);
    EXPECT_EQ(loadedFilter.FilterMode(), HashName("Comb"));
    // The stored hash stays, but the list parameter has no item for it and reports -1.
    EXPECT_EQ(testing::Param(loadedFilter, "FilterMode").GetValue(&loadedFilter), ParameterValue(int32_t(-1)));
}

// One channel carrying every kind, with moved values, goes through a whole
// project file and comes back byte for byte.
TEST_F(EffectSerialization, ProjectWithEveryKindSavesLoadsAndSavesTheSameBytes)
{
    for (HashName kind : EffectKinds)
        SetDistinctValues(*channel->CreateEffect(kind));
    const auto saved = ProjectFile::SaveToBytes(project);

    std::string error;
    auto loaded = ProjectFile::Load(std::span<const uint8_t>(saved), "/songs/fx.osp", "fx.osp", error);
    ASSERT_NE(loaded, nullptr) << error;
    // Looked up by id, so the channel's id has to survive the file as well.
    const Channel* bus = loaded->Songs()[0]->FindChannel(channel->Id());
    ASSERT_NE(bus, nullptr);
    // Has to be an ASSERT, as the loop below indexes both effect lists by the number of kinds.
    ASSERT_EQ(bus->Effects().size(), EffectKinds.size());
    for (size_t i = 0; i < EffectKinds.size(); ++i) {
        Effect& effect = *bus->Effects()[i];
        EXPECT_EQ(effect.TypeName(), EffectKinds[i]);
        EXPECT_EQ(effect.IndexInChannel(), int32_t(i));
        EXPECT_EQ(Values(effect), Values(*channel->Effects()[i])) << i;
    }
    // Saving the loaded project catches what the value checks cannot see, such as a field that
    // loads with a changed default or is written in another order.
    EXPECT_EQ(ProjectFile::SaveToBytes(*loaded), saved);
}

} // namespace
} // namespace ostra
