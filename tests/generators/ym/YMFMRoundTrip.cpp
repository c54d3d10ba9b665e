/*
 * Turns model objects into bytes in memory and back through their own serialization calls, so that
 * tests can compare state across a round trip.
 */
#include "YMFMRoundTrip.h"

#include <gtest/gtest.h>

#include "model/BlipBufferSettings.h"
#include "model/Generator.h"
#include "model/Project.h"
#include "model/ProjectLoadBuffer.h"
#include "model/ProjectSaveBuffer.h"

namespace ostra::testing {

std::vector<uint8_t> SaveParameterValues(Generator& generator)
{
    ProjectSaveBuffer save(nullptr, ProjectBufferFlags::None);
    generator.SerializeParameterValues(save);
    return save.GetBuffer();
}

void LoadParameterValues(Generator& generator, const std::vector<uint8_t>& bytes)
{
    // The bytes are read as the current version, so they must come from a save by this same build.
    ProjectLoadBuffer load(nullptr, bytes, ProjectBuffer::CurrentVersion, ProjectBufferFlags::None);
    generator.SerializeParameterValues(load);
}

std::vector<uint8_t> SaveBlipSettings(BlipBufferSettings& settings)
{
    ProjectSaveBuffer save(nullptr, ProjectBufferFlags::None);
    settings.Serialize(save);
    return save.GetBuffer();
}

std::unique_ptr<Project> SaveAndLoadProject(Project& project)
{
    ProjectSaveBuffer save(&project, ProjectBufferFlags::None);
    project.Serialize(save);
    const std::vector<uint8_t> bytes = save.GetBuffer();
    auto loaded = std::make_unique<Project>(false);
    ProjectLoadBuffer load(loaded.get(), bytes, ProjectBuffer::CurrentVersion, ProjectBufferFlags::None);
    loaded->Serialize(load);
    // A leftover byte would mean that saving and loading disagree about the layout; the check is
    // non-fatal, so the caller still gets the project.
    EXPECT_EQ(load.Remaining(), 0u);
    return loaded;
}

} // namespace ostra::testing
