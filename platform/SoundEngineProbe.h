#pragma once
// The first call into the sound engine library, made before anything else so
// that a library that cannot work is reported before any window exists.
#include <functional>

namespace ostra {

// Runs the call; when it fails, asks the user whether to read the install
// help and opens it on Yes. True when the call went through.
bool ProbeSoundEngine(const std::function<void()>& firstCall);

} // namespace ostra
