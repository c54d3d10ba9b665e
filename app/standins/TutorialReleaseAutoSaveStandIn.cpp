// Stand-in for the tutorial, the release notice and the auto-save copies
// until they are built: each step keeps its place in Tick and InitProject
// and does nothing.
#include "app/OstraStudio.h"

namespace ostra {

void OstraStudio::InitializeAutoSave()
{
    lastAutoSave = std::chrono::system_clock::now();
    autoSaveIndex = 0;
}

void OstraStudio::ConditionalShowTutorial() {}

void OstraStudio::CheckNewReleaseDone() {}

void OstraStudio::CheckForNewRelease() { newReleaseCheckDone = true; }

} // namespace ostra
