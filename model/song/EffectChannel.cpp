/*
 * Holds one parameter table for effect buses, built on first use and shared by instances that do
 * not override Parameters.
 */
#include "model/song/EffectChannel.h"

#include "model/song/ChannelParameters.h"

namespace ostra {

namespace {

EffectChannelParameters& Table()
{
    static EffectChannelParameters table;
    return table;
}

} // namespace

void EffectChannel::BuildParameterTable()
{
    Table();
}

ParameterSet& EffectChannel::Parameters() const
{
    return Table();
}

} // namespace ostra
