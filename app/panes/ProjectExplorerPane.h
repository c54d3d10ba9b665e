#pragma once
// What the shell asks of the project explorer in the right pane.
#include "controls/ScrollContainer.h"

namespace ostra {

class ProjectBuffer;

class ProjectExplorerPane : public ScrollContainer {
public:
    using ScrollContainer::ScrollContainer;

    // Shows the project page (songs, instruments, samples).
    virtual void StartEditProject() = 0;
    // The explorer's view state in an undo snapshot.
    virtual void Serialize(ProjectBuffer& buffer, bool serializeFullAppState) = 0;
};

} // namespace ostra
