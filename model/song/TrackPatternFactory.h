#pragma once
// The creator every track kind uses for its pattern class.
#include "model/song/Channel.h"
#include "model/project/Project.h"
#include "model/song/Track.h"

namespace ostra {

template <typename P>
P* Track::AddNewPattern()
{
    if (patterns_.size() >= size_t(MaxPatterns))
        return nullptr;
    Project* project = channel_ ? channel_->Project() : nullptr;
    const int32_t id = project ? project->GenerateUniqueId() : -1;
    auto pattern = std::make_unique<P>(this, id, GetFreeNameIndex());
    P* result = pattern.get();
    patterns_.push_back(std::move(pattern));
    return result;
}

} // namespace ostra
