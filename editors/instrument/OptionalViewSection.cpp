#include "editors/instrument/OptionalViewSection.h"

#include <cstdint>

#include "model/project/ProjectLoadBuffer.h"

namespace ostra {

bool OptionalViewSectionPresent(ProjectBuffer& buffer)
{
    // Writing always adds the section; reading finds it only when its length word follows.
    const auto* load = dynamic_cast<const ProjectLoadBuffer*>(&buffer);
    return !load || load->Remaining() >= sizeof(int32_t);
}

} // namespace ostra
