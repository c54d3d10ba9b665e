#include "platform/SoundEngineProbe.h"

#include "platform/Platform.h"

namespace ostra {

bool ProbeSoundEngine(const std::function<void()>& firstCall)
{
    try {
        firstCall();
        return true;
    } catch (...) {
        // The library is linked in, so only a failure inside its first call lands here.
    }
    DialogResult answer = Platform::MessageBox(nullptr,
                                               "OstraStudio could not load its sound engine library. Would you like "
                                               "to visit the OstraStudio website for instructions?",
                                               "Missing Component", MessageBoxButtons::YesNo);
    if (answer == DialogResult::Yes)
        Platform::OpenUrl(Platform::kInstallHelpUrl);
    return false;
}

} // namespace ostra
