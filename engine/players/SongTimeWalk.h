#pragma once
// The walk behind the song time cache: a player that follows only the
// tempo, creates no native objects, and seeks through the song reporting
// its song tick and time after every frame. Registered once at start-up.
namespace ostra {

void RegisterSongTimeCacheWalk();

} // namespace ostra
