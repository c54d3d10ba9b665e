// Stand-in for the auto-save copies until they are built: the step keeps its
// place in InitProject and does nothing.
#include "app/OstraStudio.h"

namespace ostra {

} // namespace ostra
