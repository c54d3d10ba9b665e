#pragma once
// Saving for storage drops what a file need not keep: patterns that no
// instance uses and per-note curves that change nothing. That changes the
// live model, so it happens under the player write lock and every changed
// track gets a new player version before the lock is released; a player
// never keeps a pointer into what was removed.
namespace ostra {

class Project;
class Track;

// Drops one track's unused patterns and useless curves; true when anything
// went. The caller holds the write lock and stamps the track.
bool CleanupTrackForStorage(Track& track);

// Returns the number of tracks that changed.
int PrepareProjectForStorage(Project& project);

} // namespace ostra
