/*
 * Implements what patterns of different kinds share: display name and color, checked downcasts, a
 * count of placements and the common part of serialization. Color and placements come from the
 * owning track, so a pattern without one gets a default color and reports no multiple instances.
 */
#include "model/song/Pattern.h"

#include <cstdio>

#include "model/song/AutomationPattern.h"
#include "model/song/Channel.h"
#include "model/song/PianoRollPattern.h"
#include "model/project/ProjectBuffer.h"
#include "model/song/Track.h"

namespace ostra {

Color Pattern::Color() const
{
    return track_ && track_->GetChannel() ? track_->GetChannel()->ParameterColor() : ostra::Color();
}

// Pads to three digits, so index 7 gives "007".
std::string Pattern::Name() const
{
    char text[16];
    std::snprintf(text, sizeof text, "%03d", int(nameIndex_));
    return text;
}

// The exact type is compared, so a class derived from PianoRollPattern would give null here.
PianoRollPattern* Pattern::AsPianoRoll()
{
    return typeid(*this) == typeid(PianoRollPattern) ? static_cast<PianoRollPattern*>(this) : nullptr;
}

AutomationPattern* Pattern::AsAutomation()
{
    return typeid(*this) == typeid(AutomationPattern) ? static_cast<AutomationPattern*>(this) : nullptr;
}

bool Pattern::HasMultipleInstances() const
{
    if (!track_)
        return false;
    int count = 0;
    for (const auto& instance : track_->PatternInstances())
        if (instance.Pattern == this && ++count > 1)
            return true;
    return false;
}

void Pattern::Serialize(ProjectBuffer& buffer)
{
    buffer.Serialize(id_, true);
    if (!HasFlag(buffer.Flags(), ProjectBufferFlags::SkipPatternNameIndices))
        buffer.Serialize(nameIndex_);
    // The owner is known when a track loads its own patterns; the stored
    // reference is read to keep the layout but cannot move the pattern.
    ostra::Track* stored = track_;
    buffer.Serialize(stored);
    if (buffer.IsReading()) {
        if (!track_)
            track_ = stored;
        // Indices 0 to 1023 pass; anything else aborts the load before the track's player version
        // is raised.
        if (nameIndex_ < 0 || nameIndex_ >= 1024)
            throw CorruptedDataError("pattern name index out of range");
        if (track_)
            track_->IncrementPlayerVersion();
    }
}

} // namespace ostra
