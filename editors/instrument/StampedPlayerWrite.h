#pragma once
// Releasing the player write lock after an edit of one model object.
#include "model/project/Project.h"

namespace ostra {

// Releases the project's player write lock, stamping the edited object (when
// there is one) so that the players rebuild it from its new values.
template <typename Stamped>
void UnlockPlayerWriteStamping(Project& project, Stamped* stamped)
{
    project.UnlockPlayerWrite([stamped] {
        if (stamped)
            stamped->IncrementPlayerVersion();
    });
}

} // namespace ostra
