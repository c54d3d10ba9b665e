#pragma once
// Stopping a stream joins its thread, and that thread may be waiting for the
// read side of the player lock: stopping it while holding the write side
// would never return. Players stop their streams through this, which checks
// (in debug builds) that the caller stopped audio before taking the lock.
namespace ostra {

class IAudioStream;
class Project;

// True when stopping a stream from this thread cannot deadlock on the player lock.
bool MayStopAudioStream(const Project* project);
void StopAudioStream(IAudioStream& stream, const Project* project);

} // namespace ostra
