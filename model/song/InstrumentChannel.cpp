/*
 * Ties a channel to the instrument it plays and keeps noteParams_, the pairs of controller id and
 * parameter id that notes may override. ChangeInstrument clears the old instrument's pairs and
 * automation before adding the new one's mandatory pairs, and generator additions and deletions
 * later adjust the same list. Removing a pair also has the piano roll tracks prune their unused
 * per-note parameters. On a read from storage the saved pairs come back first, and missing
 * mandatory ones are then added.
 */
#include "model/song/InstrumentChannel.h"

#include <algorithm>

#include "model/song/AutomationTrack.h"
#include "model/song/ChannelParameters.h"
#include "model/instruments/Generator.h"
#include "model/instruments/Instrument.h"
#include "model/song/PianoRollTrack.h"
#include "model/project/Project.h"
#include "model/project/ProjectBuffer.h"

namespace ostra {

namespace {

// Built on the first call and shared by the instrument channels; settings such as polyphony_ stay
// in each channel.
InstrumentChannelParameters& Table()
{
    static InstrumentChannelParameters table;
    return table;
}

} // namespace

InstrumentChannel::InstrumentChannel(Song* song, int32_t id, std::string name, Instrument* instrument)
    : Channel(song, id, std::move(name))
{
    // instrument_ is still null here, so only the half of ChangeInstrument that adds mandatory
    // pairs has work to do.
    ChangeInstrument(instrument);
    CreatePianoRollTrack();
}

void InstrumentChannel::BuildParameterTable()
{
    Table();
}

ParameterSet& InstrumentChannel::Parameters() const
{
    return Table();
}

std::string InstrumentChannel::IconName() const
{
    // Generators carry no icon yet; every instrument shows the default.
    return "GeneratorSquare";
}

std::string InstrumentChannel::ToString() const
{
    return Name() + " (" + (instrument_ ? instrument_->Name() : InstrumentChannelParameters::NoneLabel.Value()) + ")";
}

PianoRollTrack* InstrumentChannel::CreatePianoRollTrack()
{
    // A channel without a project has no id source, so its track gets -1.
    const int32_t id = Project() ? Project()->GenerateUniqueId() : -1;
    return static_cast<PianoRollTrack*>(InsertTrackBeforeAutomation(std::make_unique<PianoRollTrack>(this, id)));
}

void InstrumentChannel::ChangeInstrument(Instrument* instrument)
{
    // RemovePerNoteParameter takes the pair by value, so the argument outlives the erased element.
    // Going through it, rather than clearing the vector, lets the piano rolls prune their notes.
    while (!noteParams_.empty())
        RemovePerNoteParameter(noteParams_.back());
    // Must run while instrument_ still points to the old instrument, which has to be alive because
    // its id and generators are read. After NotifyInstrumentDeleted the pointer is null and this
    // step is skipped, leaving the automation tracks in place.
    if (instrument_) {
        std::vector<int32_t> oldIds{instrument_->Id()};
        for (const auto& generator : instrument_->Generators())
            oldIds.push_back(generator->Id());
        // Counts down because a removal shifts later tracks: removing index 2 of 4 moves track 3
        // to index 2, and that track was already checked.
        for (size_t i = Tracks().size(); i-- > 0;) {
            const AutomationTrack* automation = Tracks()[i]->AsAutomation();
            if (automation && std::find(oldIds.begin(), oldIds.end(), automation->ControllerId()) != oldIds.end())
                RemoveTrackAt(i);
        }
    }
    instrument_ = instrument;
    // Reads instrument_, so it has to follow the assignment; a null instrument adds nothing.
    CreateGeneratorMandatoryPerNoteparameters();
}

void InstrumentChannel::AddPerNoteParameter(const IParameterController& controller, const ParameterInfo& description)
{
    // Appends without looking for a duplicate; a caller that may repeat itself checks
    // HasPerNoteParameter first, as the mandatory-pair code does.
    noteParams_.emplace_back(controller.Id(), description.Id());
}

void InstrumentChannel::RemovePerNoteParameter(ControllerParamId parameter, bool)
{
    const auto it = std::find(noteParams_.begin(), noteParams_.end(), parameter);
    if (it != noteParams_.end())
        noteParams_.erase(it);
    // Runs after the erase so that the tracks see the shortened list, and runs even when the pair
    // was not listed.
    for (const auto& track : Tracks())
        if (PianoRollTrack* pianoRoll = track->AsPianoRoll())
            pianoRoll->RemoveUnusedPerNoteParameters();
}

bool InstrumentChannel::HasPerNoteParameter(ControllerParamId parameter) const
{
    return std::find(noteParams_.begin(), noteParams_.end(), parameter) != noteParams_.end();
}

// Ignores the controller, as Note does: a note keys its values by parameter id alone, so two
// generators with the same parameter id share one note value.
bool InstrumentChannel::HasPerNoteParameter(int32_t paramId) const
{
    return std::any_of(noteParams_.begin(), noteParams_.end(),
                       [paramId](const ControllerParamId& pair) { return pair.ParamId == paramId; });
}

float InstrumentChannel::GetPerNoteDefaultParameterValue(int32_t paramId) const
{
    // Finding a controller hands out a mutable pointer; only the
    // description's default is read here.
    auto* self = const_cast<InstrumentChannel*>(this);
    for (const ControllerParamId& pair : noteParams_) {
        if (pair.ParamId != paramId)
            continue;
        // The first pair with this id decides. If its controller cannot be found the result is 0,
        // and later pairs with the same id are not tried.
        const ParameterInfo* description = self->FindControllerParameter(pair);
        return description ? description->DefaultValue().Float() : 0.0f;
    }
    return 0.0f;
}

void InstrumentChannel::CreateGeneratorMandatoryPerNoteparameters()
{
    if (!instrument_)
        return;
    for (const auto& generator : instrument_->Generators())
        CreateGeneratorMandatoryPerNoteparameters(*generator);
}

void InstrumentChannel::CreateGeneratorMandatoryPerNoteparameters(const Generator& generator)
{
    for (const auto& description : generator.Parameters()) {
        // Skipping listed pairs makes repeated calls harmless, which the call after loading relies
        // on.
        if (description->HasFlag(ParameterFlags::PerNoteParameterMandatory) &&
            !HasPerNoteParameter(ControllerParamId(generator.Id(), description->Id())))
            AddPerNoteParameter(generator, *description);
    }
}

void InstrumentChannel::DeleteGeneratorPerNoteparameters(const Generator& generator)
{
    for (const auto& description : generator.Parameters())
        if (description->HasFlag(ParameterFlags::AllowPerNoteValue))
            RemovePerNoteParameter(ControllerParamId(generator.Id(), description->Id()));
}

// A controller also counts as controlled when only a per-note pair refers to it.
bool InstrumentChannel::ControlsParameterController(const IParameterController& controller) const
{
    if (Channel::ControlsParameterController(controller))
        return true;
    return std::any_of(noteParams_.begin(), noteParams_.end(),
                       [&controller](const ControllerParamId& pair) { return pair.ControllerId == controller.Id(); });
}

void InstrumentChannel::NotifyParameterControllerDeleted(const IParameterController& controller)
{
    Channel::NotifyParameterControllerDeleted(controller);
    if (const auto* generator = dynamic_cast<const Generator*>(&controller))
        DeleteGeneratorPerNoteparameters(*generator);
}

// Only forgets the pointer; the per-note pairs remain until they are removed separately.
void InstrumentChannel::NotifyInstrumentDeleted(const Instrument* instrument)
{
    if (instrument_ == instrument)
        instrument_ = nullptr;
}

IParameterController* InstrumentChannel::FindParameterController(int32_t id)
{
    // The lookup order is the channel's own controllers, then the instrument, then its generators;
    // the first match on id wins.
    if (IParameterController* own = Channel::FindParameterController(id))
        return own;
    if (!instrument_)
        return nullptr;
    if (instrument_->Id() == id)
        return instrument_;
    return instrument_->FindGenerator(id);
}

void InstrumentChannel::SerializePreController(ProjectBuffer& buffer)
{
    buffer.Serialize(instrument_);
}

void InstrumentChannel::SerializeParameterValues(ProjectBuffer& buffer)
{
    // The order of these calls is the layout of the data: reading and writing share it, so moving
    // a line would put values into the wrong fields.
    Channel::SerializeParameterValues(buffer);
    buffer.Serialize(polyphony_);
    buffer.Serialize(polySoftKill_);
    buffer.Serialize(arpRetrigger_);
    buffer.Serialize(arpSequence_);
    buffer.Serialize(arpSequenceStart_);
    buffer.Serialize(arpFrequencyQuarterNotes_);
    buffer.Serialize(arpUnit_);
    buffer.Serialize(arpFrequencyProjectRate_);
}

void InstrumentChannel::SerializePostTracks(ProjectBuffer& buffer)
{
    buffer.InitializeList(noteParams_, [&](ControllerParamId& pair) {
        buffer.Serialize(pair.ControllerId, true);
        buffer.Serialize(pair.ParamId);
    });
    // Adds mandatory pairs that the stored list lacks, for example when a parameter became
    // mandatory after saving. Undo data is restored exactly as it was.
    if (buffer.IsReading() && buffer.IsForStorage())
        CreateGeneratorMandatoryPerNoteparameters();
}

} // namespace ostra
