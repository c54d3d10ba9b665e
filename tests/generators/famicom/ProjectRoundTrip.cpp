/*
 * Turns whole projects or single generators into bytes and back for the tests. Saving and loading
 * call the same Serialize method, and the kind of buffer passed in decides the direction.
 */
#include "generators/famicom/ProjectRoundTrip.h"

#include "model/ProjectLoadBuffer.h"
#include "model/ProjectSaveBuffer.h"

namespace ostra::testing {

std::vector<uint8_t> SaveProject(Project& project)
{
    ProjectSaveBuffer save(&project, ProjectBufferFlags::None);
    project.Serialize(save);
    return save.GetBuffer();
}

RoundTrip SaveAndLoad(Project& project)
{
    RoundTrip trip;
    trip.saved = SaveProject(project);
    trip.loaded = std::make_unique<Project>(false);
    ProjectLoadBuffer load(trip.loaded.get(), std::span<const uint8_t>(trip.saved), ProjectBuffer::CurrentVersion,
                           ProjectBufferFlags::None);
    trip.loaded->Serialize(load);
    // Saved from the loaded copy, so a field lost or altered by loading makes these bytes differ
    // from the first save.
    trip.resaved = SaveProject(*trip.loaded);
    return trip;
}

std::vector<uint8_t> SaveGenerator(Project& project, Generator& generator)
{
    ProjectSaveBuffer save(&project, ProjectBufferFlags::None);
    generator.Serialize(save);
    return save.GetBuffer();
}

// The target must be of the kind that was saved, because its own Serialize decides how the bytes
// are read.
void LoadGenerator(Project& project, const std::vector<uint8_t>& bytes, Generator& target)
{
    ProjectLoadBuffer load(&project, std::span<const uint8_t>(bytes), ProjectBuffer::CurrentVersion,
                           ProjectBufferFlags::None);
    target.Serialize(load);
}

} // namespace ostra::testing
