/*
 * Ties an effect to the channel that holds it: the project comes through the channel's song, the
 * colour from the channel and the position from a search of its effect list. Icon and display name
 * are looked up by the kind's hash.
 */
#include "model/Effect.h"

#include "engine/binding/OstraCore.h"
#include "model/Channel.h"
#include "model/EffectType.h"
#include "model/ProjectBuffer.h"
#include "model/Song.h"

namespace ostra {

// A null channel, or one without a song, leaves the project null.
Effect::Effect(ostra::Channel* channel, int32_t id)
    : ParameterController(channel && channel->GetSong() ? channel->GetSong()->Project() : nullptr, id),
      channel_(channel)
{
}

// The position is searched for on each call, so it follows any reordering of the list. -1 means no
// channel or not in its list.
int32_t Effect::IndexInChannel() const
{
    if (!channel_)
        return -1;
    const auto& effects = channel_->Effects();
    for (size_t i = 0; i < effects.size(); ++i)
        if (effects[i].get() == this)
            return static_cast<int32_t>(i);
    return -1;
}

Color Effect::ParameterColor() const
{
    return channel_ ? channel_->ParameterColor() : Color();
}

std::string Effect::IconName() const
{
    return EffectType::GetIconForName(TypeName());
}

const std::string& Effect::LocalizedTypeName() const
{
    return EffectType::GetLocalizedNameForName(TypeName());
}

int32_t Effect::NativeType() const
{
    return static_cast<int32_t>(OstraCore::TYPE_INVALID);
}

void Effect::SerializePreParameterValues(ProjectBuffer& buffer)
{
    buffer.Serialize(channel_);
}

} // namespace ostra
