#pragma once
// A copy of a pattern for a track of the same kind. Sample patterns hold no
// content, so their copy is a new pattern of the target track.
namespace ostra {

class Pattern;
class Track;

// None only when the target track cannot take another pattern.
Pattern* ClonePatternForTrack(const Pattern& source, Track& target);

} // namespace ostra
