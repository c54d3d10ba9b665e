/*
 * Ties an effect to the channel that holds it and answers questions about its place, colour, icon
 * and name through that channel or the EffectType table.
 */
#include "model/instruments/Effect.h"

#include "ostracore/binding/OstraCore.h"
#include "model/song/Channel.h"
#include "model/instruments/EffectType.h"
#include "model/project/ProjectBuffer.h"
#include "model/song/Song.h"

namespace ostra {

// A null channel, or one without a song, hands the base a null project.
Effect::Effect(ostra::Channel* channel, int32_t id)
    : ParameterController(channel && channel->GetSong() ? channel->GetSong()->Project() : nullptr, id),
      channel_(channel)
{
}

int32_t Effect::IndexInChannel() const
{
    if (!channel_)
        return -1;
    const auto& effects = channel_->Effects();
    // Matches by address, not by kind, so two Delay effects in one chain get their own positions.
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
