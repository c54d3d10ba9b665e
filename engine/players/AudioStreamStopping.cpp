/*
 * Stops a stream after asserting that the player write lock is not held; without a project there
 * is no lock to wait for.
 */
#include "engine/players/AudioStreamStopping.h"

#include <cassert>

#include "model/project/Project.h"
#include "platform/audio/IAudioStream.h"

namespace ostra {

bool MayStopAudioStream(const Project* project)
{
    return !project || !project->IsPlayerWriteLockHeld();
}

void StopAudioStream(IAudioStream& stream, [[maybe_unused]] const Project* project)
{
    assert(MayStopAudioStream(project) && "stop audio before taking the player write lock");
    stream.Stop();
}

} // namespace ostra
