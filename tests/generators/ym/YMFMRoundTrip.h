#pragma once
// Saving and loading a generator's parameter values, kept in a source of
// its own: the buffer headers and the FM headers cannot share one source
// while the model and the renderer each define a PointF.
#include <cstdint>
#include <memory>
#include <vector>

namespace ostra {

class BlipBufferSettings;
class Generator;
class Project;

namespace testing {

std::vector<uint8_t> SaveParameterValues(Generator& generator);
void LoadParameterValues(Generator& generator, const std::vector<uint8_t>& bytes);
std::vector<uint8_t> SaveBlipSettings(BlipBufferSettings& settings);
// The project saved as a file and loaded into a new project; the load must
// consume every byte.
std::unique_ptr<Project> SaveAndLoadProject(Project& project);

} // namespace testing
} // namespace ostra
