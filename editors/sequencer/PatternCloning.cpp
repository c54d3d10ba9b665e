/*
 * Chooses by dynamic type: a sample pattern has the target create a new one, any other clones
 * itself.
 */
#include "editors/sequencer/PatternCloning.h"

#include "model/song/SamplePattern.h"
#include "model/song/Track.h"

namespace ostra {

Pattern* ClonePatternForTrack(const Pattern& source, Track& target)
{
    if (dynamic_cast<const SamplePattern*>(&source))
        return target.CreatePattern();
    return source.Clone(target);
}

} // namespace ostra
