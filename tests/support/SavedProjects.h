#pragma once
// Projects a window test reads back from what the real program saved, and
// the hash that tells a save of the same song from one of a changed song.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "model/project/Project.h"
#include "model/project/ProjectFile.h"
#include "model/project/ProjectHashBuffer.h"

namespace ostra::testing {

// The project in the file; a failed check with the reason when it does not load.
inline std::unique_ptr<Project> LoadProject(const std::filesystem::path& path)
{
    std::string error;
    std::unique_ptr<Project> project = ProjectFile::Load(path.string(), error);
    EXPECT_NE(project, nullptr) << error;
    return project;
}

inline int32_t ProjectHash(Project& project)
{
    ProjectHashBuffer hash;
    project.Serialize(hash);
    return hash.Hash();
}

} // namespace ostra::testing
