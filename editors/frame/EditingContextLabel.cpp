/*
 * Turns a chain of edited objects into two parallel lists, where Names[i] belongs with Colors[i].
 * Build empties both, then visits each link and lets overload resolution pick the Describe for its
 * type, so a new EditedObject alternative needs a Describe that accepts it. Objects that take
 * their colour from an instrument or channel fall back to a default Color when it is absent.
 */
#include "editors/frame/EditingContextLabel.h"

#include "model/envelopes/Envelope.h"
#include "model/instruments/Effect.h"
#include "model/instruments/Generator.h"
#include "model/instruments/Instrument.h"
#include "model/parameters/ParameterInfo.h"
#include "model/samples/Sample.h"
#include "model/samples/SampleMap.h"
#include "model/samples/WaveTableSet.h"
#include "model/song/AutomationTrack.h"
#include "model/song/Channel.h"
#include "model/song/Song.h"
#include "model/song/Track.h"

namespace ostra {

const LocalizedTexts EditingContextLabel::Texts{
    "EditingContextLabel", {{"WaveTableLabel", &WaveTableLabel}, {"SampleMapLabel", &SampleMapLabel}}};

namespace {

struct NameAndColor {
    std::string name;
    Color color;
};

// Accepts a null generator as well as one without an instrument; both give the default colour.
Color InstrumentColorOf(const Generator* generator)
{
    return generator && generator->Instrument() ? generator->Instrument()->GetColor() : Color();
}

NameAndColor Describe(const Song* song) { return {song->Name(), song->GetColor()}; }
NameAndColor Describe(const Instrument* instrument) { return {instrument->Name(), instrument->GetColor()}; }
NameAndColor Describe(const Channel* channel) { return {channel->Name(), channel->GetColor()}; }

NameAndColor Describe(const Track* track)
{
    const Color color = track->GetChannel() ? track->GetChannel()->GetColor() : Color();
    // The const_cast serves only to call AsAutomation; the result is just asked for its parameter.
    auto* automation = const_cast<Track*>(track)->AsAutomation();
    if (!automation)
        return {track->LocalizedName(), color};
    // A parameter that no longer exists names nothing.
    const ParameterInfo* parameter = automation->Parameter();
    return {parameter ? parameter->LocalizedName() : std::string(), color};
}

NameAndColor Describe(const Envelope* envelope)
{
    const ParameterInfo* parameter = envelope->Parameter();
    const auto* controller = envelope->ParameterController();
    // Name and colour are looked up separately, so an envelope can have a colour and still an
    // empty name.
    return {parameter ? parameter->LocalizedName() : std::string(), controller ? controller->ParameterColor() : Color()};
}

NameAndColor Describe(const WaveTableSet* set)
{
    return {EditingContextLabel::WaveTableLabel.Value(), InstrumentColorOf(set->Generator())};
}

NameAndColor Describe(const Sample* sample) { return {sample->Name(), sample->GetColor()}; }

NameAndColor Describe(const SampleMap* map)
{
    return {EditingContextLabel::SampleMapLabel.Value(), InstrumentColorOf(map->Generator())};
}

NameAndColor Describe(const Generator* generator)
{
    return {generator->LocalizedTypeName().Value(), InstrumentColorOf(generator)};
}

NameAndColor Describe(const Effect* effect)
{
    return {effect->LocalizedTypeName(), effect->Channel() ? effect->Channel()->GetColor() : Color()};
}

} // namespace

void EditingContextLabel::Build(std::span<const EditedObject> chain)
{
    Clear();
    for (const EditedObject& object : chain) {
        // A null link adds an empty name and a default colour, so three links with a null second
        // still give three entries. The test here also lets the Describe overloads dereference
        // their argument.
        const NameAndColor described = std::visit(
            [](auto* o) { return o ? Describe(o) : NameAndColor{}; }, object);
        Names.push_back(described.name);
        Colors.push_back(described.color);
    }
}

void EditingContextLabel::Clear()
{
    Names.clear();
    Colors.clear();
}

} // namespace ostra
