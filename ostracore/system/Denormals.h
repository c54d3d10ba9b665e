#pragma once

namespace oc {

// Makes the calling thread flush denormal results and inputs to zero, so
// decaying filters and reverb tails never fall onto the slow path.
void DisableDenormalsForCurrentThread();

} // namespace oc
