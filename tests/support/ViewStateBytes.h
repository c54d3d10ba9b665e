#pragma once
// An editor's view state as an undo snapshot keeps it: written into bytes
// and read back from them, with the buffer flags the snapshot would carry.
#include <cstdint>
#include <span>
#include <vector>

#include "model/project/Project.h"
#include "model/project/ProjectLoadBuffer.h"
#include "model/project/ProjectSaveBuffer.h"

namespace ostra::testing {

template <class Editor>
std::vector<uint8_t> SaveViewState(Project* project, Editor& editor, ProjectBufferFlags flags)
{
    ProjectSaveBuffer save(project, flags);
    editor.Serialize(save, true);
    return save.GetBuffer();
}

// full: whether the optional view section is read too.
template <class Editor>
void LoadViewState(Project* project, Editor& editor, const std::vector<uint8_t>& bytes, bool full,
                   ProjectBufferFlags flags)
{
    ProjectLoadBuffer load(project, std::span<const uint8_t>(bytes), Project::CurrentVersion, flags);
    editor.Serialize(load, full);
}

} // namespace ostra::testing
