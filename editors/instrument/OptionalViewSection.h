#pragma once
// Whether an editor's view state carries its optional section: snapshots
// written before the section existed end right after the references.
#include "model/project/ProjectBuffer.h"

namespace ostra {

bool OptionalViewSectionPresent(ProjectBuffer& buffer);

} // namespace ostra
