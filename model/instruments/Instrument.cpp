/*
 * Keeps an ordered stack of generators with the settings around it, and relies on the project for
 * ids and player versions. Adding or removing a generator also walks the channels of the project's
 * songs, so that per-note data follows the stack. Lookups by id go through the generators front to
 * back and stop at the first match. Saving, loading and hashing share one routine, so the order of
 * its calls is the stored order. Without a project, new generators get the id -1 and the channel
 * walks do nothing.
 */
#include "model/instruments/Instrument.h"

#include <algorithm>

#include "model/song/Channel.h"
#include "model/instruments/GeneratorType.h"
#include "model/song/InstrumentChannel.h"
#include "model/instruments/ISampleMapGenerator.h"
#include "model/instruments/InstrumentParameters.h"
#include "model/base/MoveOwnedItem.h"
#include "model/base/Palette.h"
#include "model/project/Project.h"
#include "model/project/ProjectBuffer.h"
#include "model/samples/Sample.h"
#include "model/samples/SampleMap.h"
#include "model/song/Song.h"

namespace ostra {

Instrument::Instrument(ostra::Project* project, int32_t id, std::string name)
    : id_(id), project_(project), name_(std::move(name)), color_(Palette::GetRandomColor()),
      playerVersion_(project ? project->GetNextPlayerVersion() : 0)
{
}

InstrumentParameters& Instrument::StaticParameters()
{
    // Built on the first call and shared by every instrument. The values stay in the instruments,
    // which the set's getters and setters receive as their provider.
    static InstrumentParameters parameters;
    return parameters;
}

ParameterSet& Instrument::Parameters() const
{
    return StaticParameters();
}

void Instrument::Rename(const std::string& name)
{
    // SetName skips this test. Without a project only the empty name is refused, since there is no
    // list to find a clash in.
    if (name.empty() || (project_ && project_->FindInstrument(name)))
        return;
    name_ = name;
}

void Instrument::SetReleaseMode(int32_t value)
{
    // Out-of-range values are pulled in, not refused: 5 becomes 1 and -2 becomes 0.
    releaseMode_ = std::clamp(value, 0, 1);
}

void Instrument::IncrementPlayerVersion()
{
    // The project hands out the number if there is one; a detached instrument counts on from its
    // own, so 7 becomes 8.
    playerVersion_ = project_ ? project_->GetNextPlayerVersion() : playerVersion_ + 1;
}

// Matches by address, not by id. The result -1 covers both an instrument without a project and one
// its project does not list.
int32_t Instrument::IndexInProject() const
{
    if (!project_)
        return -1;
    const auto& instruments = project_->Instruments();
    for (size_t i = 0; i < instruments.size(); ++i)
        if (instruments[i].get() == this)
            return static_cast<int32_t>(i);
    return -1;
}

std::string Instrument::IconName() const
{
    // The front generator decides the icon, so a reorder that changes slot 0 can change the icon
    // too.
    if (generators_.empty())
        return GeneratorType::DefaultGeneratorIcon;
    return GeneratorType::GetIconForName(generators_.front()->TypeName(), false);
}

std::string Instrument::LargeIconName() const
{
    if (generators_.empty())
        return GeneratorType::DefaultLargeGeneratorIcon;
    return GeneratorType::GetIconForName(generators_.front()->TypeName(), true);
}

template <typename Visit>
void Instrument::ForEachChannel(Visit visit) const
{
    // Without a project this visits nothing, which spares CreateGenerator and DeleteGenerator a
    // check of their own.
    if (!project_)
        return;
    for (const auto& song : project_->Songs())
        for (const auto& channel : song->Channels())
            visit(*channel);
}

Generator* Instrument::CreateGenerator(int32_t kindHash)
{
    // Looked up before an id is taken, so an unknown or unavailable kind
    // leaves the project's counter alone.
    GeneratorType::RequireAvailable(kindHash);
    const int32_t id = project_ ? project_->GenerateUniqueId() : -1;
    generators_.push_back(GeneratorType::Create(kindHash, this, id));
    // This pointer stays valid when the vector grows, because growth moves the owning pointers and
    // not the generators themselves.
    Generator* generator = generators_.back().get();
    // Channels playing this instrument add the per-note parameters the new
    // generator cannot do without.
    ForEachChannel([this, generator](Channel& channel) {
        // Channels of another kind, and channels that play a different instrument, are left as
        // they are.
        if (auto* instrumentChannel = dynamic_cast<InstrumentChannel*>(&channel);
            instrumentChannel && instrumentChannel->GetInstrument() == this)
            instrumentChannel->CreateGeneratorMandatoryPerNoteparameters(*generator);
    });
    return generator;
}

std::unique_ptr<Generator> Instrument::DeleteGenerator(Generator* generator)
{
    auto found = std::find_if(generators_.begin(), generators_.end(),
                              [generator](const auto& owned) { return owned.get() == generator; });
    // A generator that is not in this stack changes nothing, and the channels are not notified.
    if (found == generators_.end())
        return nullptr;
    // Per-note parameters and automation must not outlive their generator.
    ForEachChannel([generator](Channel& channel) { channel.NotifyParameterControllerDeleted(*generator); });
    // Ownership leaves the slot before the erase; erasing a slot that still held the generator
    // would destroy the object to be returned.
    std::unique_ptr<Generator> removed = std::move(*found);
    generators_.erase(found);
    removed->UnlinkFromInstrument();
    return removed;
}

void Instrument::ReorderGenerator(int32_t index, int32_t newIndex)
{
    MoveOwnedItem(generators_, index, newIndex);
}

int32_t Instrument::GetMaxGeneratorGroup() const
{
    // Starting from 0 makes an empty stack report group 0.
    int32_t largest = 0;
    for (const auto& generator : generators_)
        largest = std::max(largest, generator->Group());
    return largest;
}

IParameterController* Instrument::FindParameterController(int32_t id)
{
    // The instrument's own id is tested first and then those of its generators; ids of envelopes
    // or sample maps are not searched here.
    if (id == id_)
        return this;
    return FindGenerator(id);
}

Generator* Instrument::FindGenerator(int32_t id) const
{
    for (const auto& generator : generators_)
        if (generator->Id() == id)
            return generator.get();
    return nullptr;
}

// Asks the generators in stack order and returns the first non-null answer. T appears in no
// argument, so callers have to spell it out.
template <typename T, typename Find>
static T* FirstFound(const std::vector<std::unique_ptr<Generator>>& generators, Find find)
{
    for (const auto& generator : generators)
        if (T* found = find(*generator))
            return found;
    return nullptr;
}

Envelope* Instrument::FindEnvelope(int32_t id) const
{
    return FirstFound<Envelope>(generators_, [id](const Generator& g) { return g.FindEnvelope(id); });
}

SampleMap* Instrument::FindSampleMap(int32_t id) const
{
    return FirstFound<SampleMap>(generators_, [id](const Generator& g) { return g.FindSampleMap(id); });
}

WaveTable* Instrument::FindWaveTable(int32_t id) const
{
    return FirstFound<WaveTable>(generators_, [id](const Generator& g) { return g.FindWaveTable(id); });
}

WaveTableSet* Instrument::FindWaveTableSet(int32_t id) const
{
    return FirstFound<WaveTableSet>(generators_, [id](const Generator& g) { return g.FindWaveTableSet(id); });
}

int32_t Instrument::FindLargestUniqueId() const
{
    // Takes in the instrument, its generators and the ids they own: id 4 with a generator
    // reporting 9 and owning 12 gives 12.
    int32_t largest = id_;
    for (const auto& generator : generators_) {
        largest = std::max(largest, generator->FindLargestUniqueId());
        for (int32_t owned : generator->GatherOwnedIds())
            largest = std::max(largest, owned);
    }
    return largest;
}

bool Instrument::GetKeyColors(std::span<Color> colors) const
{
    bool found = false;
    for (const auto& generator : generators_) {
        const auto* owner = dynamic_cast<const ISampleMapGenerator*>(generator.get());
        const ostra::SampleMap* map = owner ? owner->SampleMap() : nullptr;
        if (!map)
            continue;
        for (const auto& entry : map->Entries()) {
            if (!entry->Sample())
                continue;
            // The clearing waits for the first entry that has a sample, which keeps the colours
            // untouched when the result is false. From then on alpha 0 marks a free key, so a
            // sample colour with alpha 0 leaves its key open to later entries.
            if (!found) {
                std::fill(colors.begin(), colors.end(), Color());
                found = true;
            }
            // The first mapping of a key wins; keys past the end are not shown.
            const int32_t high = std::min<int32_t>(entry->HighKey(), int32_t(colors.size()) - 1);
            // With 128 colours, an entry from -3 to 200 fills keys 0 to 127. With an empty span
            // the upper bound is -1 and the loop does not run, though the result is still true.
            for (int32_t key = std::max(entry->LowKey(), 0); key <= high; ++key)
                if (colors[size_t(key)].A() == 0)
                    colors[size_t(key)] = entry->Sample()->GetColor();
        }
    }
    return found;
}

void Instrument::SerializeParameterValues(ProjectBuffer& buffer)
{
    // Name and colour stay out of the hash, so renaming or recolouring an instrument does not
    // alter it.
    if (!buffer.IsForHash()) {
        buffer.Serialize(name_);
        buffer.Serialize(color_);
        // A loaded colour is matched to the palette; undo and redo skip this and bring back the
        // exact colour.
        if (buffer.IsReading() && !buffer.IsForUndoRedo())
            color_ = Palette::GetClosestMatchingColor(color_);
    }
    buffer.Serialize(emergencyKill_);
    buffer.Serialize(releaseMode_);
}

void Instrument::Serialize(ProjectBuffer& buffer)
{
    // Has to come first, because the version taken at the end is drawn from this project.
    if (buffer.IsReading())
        project_ = buffer.Project();
    buffer.Serialize(id_, true);
    SerializeParameterValues(buffer);
    buffer.InitializeList<Generator>(
        generators_, [](const Generator& g) { return g.TypeName(); },
        [](HashName kind) { return GeneratorType::CreateForLoading(kind); },
        [&](Generator& generator) { generator.Serialize(buffer); });
    // Taken after the generators are read, so the new version stands for the fully loaded
    // instrument.
    if (buffer.IsReading())
        IncrementPlayerVersion();
}

} // namespace ostra
