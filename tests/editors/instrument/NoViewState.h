#pragma once
// The application's share of an undo snapshot for tests that have no
// application: an empty optional section.
#include "model/project/IAppStateSerializer.h"
#include "model/project/ProjectBuffer.h"

namespace ostra::testing {

class NoViewState : public IAppStateSerializer {
public:
    void Serialize(ProjectBuffer& buffer, bool full) override
    {
        if (buffer.BeginOptionalSection(full))
            buffer.EndOptionalSection();
    }
};

} // namespace ostra::testing
