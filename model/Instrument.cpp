/*
 * Creates an instrument, finds its generators and the objects they own by id, and reads, writes or
 * hashes its record. Generators are asked in list order and the first match ends the search.
 * Serialize runs one sequence of calls for every buffer mode, so the order of those calls is the
 * record layout.
 */
#include "model/Instrument.h"

#include <algorithm>

#include "model/Palette.h"
#include "model/Project.h"
#include "model/ProjectBuffer.h"

namespace ostra {

// Without a project there is no version counter to draw from, and the player version starts at 0.
Instrument::Instrument(Project* project, int32_t id, std::string name)
    : id_(id), project_(project), name_(std::move(name)), color_(Palette::GetRandomColor()),
      playerVersion_(project ? project->GetNextPlayerVersion() : 0)
{
}

Generator* Instrument::FindGenerator(int32_t id) const
{
    for (const auto& generator : generators_)
        if (generator->Id() == id)
            return generator.get();
    return nullptr;
}

// T has to be named at the call because it cannot be deduced from the lambda. The lambda returns
// null to pass the search on to the next generator.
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

// Counts the ids of owned objects too, so an id above the result is free within this instrument.
// With own id 5, a generator 9 and its envelope 12, the result is 12.
int32_t Instrument::FindLargestUniqueId() const
{
    int32_t largest = id_;
    for (const auto& generator : generators_) {
        largest = std::max(largest, generator->Id());
        for (int32_t owned : generator->GatherOwnedIds())
            largest = std::max(largest, owned);
    }
    return largest;
}

void Instrument::Serialize(ProjectBuffer& buffer)
{
    // A default-constructed instrument has no project, and the version drawn at the end needs one.
    if (buffer.IsReading())
        project_ = buffer.Project();
    buffer.Serialize(id_, true);
    // Name and colour stay out of the hash, so renaming or recolouring does not change it.
    if (!buffer.IsForHash()) {
        buffer.Serialize(name_);
        buffer.Serialize(color_);
        // A colour from a load is moved to the nearest palette entry, while undo and redo have to
        // bring back the exact one.
        if (buffer.IsReading() && !buffer.IsForUndoRedo())
            color_ = Palette::GetClosestMatchingColor(color_);
    }
    buffer.Serialize(emergencyKill_);
    buffer.Serialize(releaseMode_);
    // No generator kind can be created yet: a stored generator fails the
    // load as an unknown kind.
    buffer.InitializeList<Generator>(
        generators_, [](const Generator& g) { return g.TypeName(); },
        [](HashName) { return std::unique_ptr<Generator>(); });
    // Reading replaces the content under what may be the same id, so a new version is what sets
    // the two states apart.
    if (buffer.IsReading() && project_)
        playerVersion_ = project_->GetNextPlayerVersion();
}

} // namespace ostra
