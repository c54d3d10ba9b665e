/*
 * Runs objects through their own Serialize methods against buffers in memory: a save buffer
 * gathers the bytes, and a load buffer over those bytes drives the same method the other way.
 * SaveAndLoad calls SaveProject before and after the load, so both byte vectors come from one
 * path. The two directions use the same flags, because the reader must expect the fields that the
 * writer wrote.
 */
#include "generators/support/ProjectRoundTrip.h"

#include <gtest/gtest.h>

#include "model/instruments/BlipBufferSettings.h"
#include "model/project/ProjectLoadBuffer.h"
#include "model/project/ProjectSaveBuffer.h"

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
    // The buffer reads through a span over trip.saved, so that vector must stay unchanged until
    // Serialize returns.
    ProjectLoadBuffer load(trip.loaded.get(), std::span<const uint8_t>(trip.saved), ProjectBuffer::CurrentVersion,
                           ProjectBufferFlags::None);
    trip.loaded->Serialize(load);
    // Leftover bytes would mean that loading read less than saving wrote.
    EXPECT_EQ(load.Remaining(), 0u);
    trip.resaved = SaveProject(*trip.loaded);
    return trip;
}

std::unique_ptr<Project> SaveAndLoadProject(Project& project)
{
    // The member of a temporary is moved out, so the caller becomes the project's owner.
    return SaveAndLoad(project).loaded;
}

std::vector<uint8_t> SaveGenerator(Project& project, Generator& generator)
{
    ProjectSaveBuffer save(&project, ProjectBufferFlags::None);
    generator.Serialize(save);
    return save.GetBuffer();
}

void LoadGenerator(Project& project, const std::vector<uint8_t>& bytes, Generator& target)
{
    ProjectLoadBuffer load(&project, std::span<const uint8_t>(bytes), ProjectBuffer::CurrentVersion,
                           ProjectBufferFlags::None);
    target.Serialize(load);
}

std::vector<uint8_t> SaveParameterValues(Generator& generator)
{
    ProjectSaveBuffer save(nullptr, ProjectBufferFlags::None);
    generator.SerializeParameterValues(save);
    return save.GetBuffer();
}

void LoadParameterValues(Generator& generator, const std::vector<uint8_t>& bytes)
{
    ProjectLoadBuffer load(nullptr, bytes, ProjectBuffer::CurrentVersion, ProjectBufferFlags::None);
    generator.SerializeParameterValues(load);
}

std::vector<uint8_t> SaveBlipSettings(BlipBufferSettings& settings)
{
    ProjectSaveBuffer save(nullptr, ProjectBufferFlags::None);
    settings.Serialize(save);
    return save.GetBuffer();
}

} // namespace ostra::testing
