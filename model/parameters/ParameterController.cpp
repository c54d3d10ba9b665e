/*
 * Owns the envelopes of a model object and works out what drives each of its parameters. Envelopes
 * sit in one flat list and are matched through the parameter they point to, so the lookups are
 * linear and the first match counts. The player version is renewed on construction with a project
 * and id, on request and on loading. Loading first sets the project, then reads the envelopes,
 * drops those that fit no parameter, and leaves the parameter values for last.
 */
#include "model/parameters/ParameterController.h"

#include <algorithm>
#include <stdexcept>

#include "model/song/AutomationTrack.h"
#include "model/song/Channel.h"
#include "model/envelopes/Envelope.h"
#include "model/envelopes/EnvelopeType.h"
#include "model/song/InstrumentChannel.h"
#include "model/parameters/ParameterSet.h"
#include "model/project/Project.h"
#include "model/project/ProjectBuffer.h"
#include "platform/log/Log.h"

namespace ostra {

// Defined here, like the destructor, because the header only declares Envelope and the list of
// owning pointers needs the full type to destroy its items.
ParameterController::ParameterController() = default;

ParameterController::ParameterController(ostra::Project* project, int32_t id) : project_(project), id_(id)
{
    // Without a project this gives 1, one above the member's initial 0.
    parametersPlayerVersion_ = NextPlayerVersion();
}

ParameterController::~ParameterController() = default;

int64_t ParameterController::NextPlayerVersion() const
{
    // A project's counter is shared by its objects; a detached controller can only count on from
    // its own last version.
    return project_ ? project_->GetNextPlayerVersion() : parametersPlayerVersion_ + 1;
}

void ParameterController::IncrementParametersPlayerVersion()
{
    parametersPlayerVersion_ = NextPlayerVersion();
}

Envelope* ParameterController::CreateEnvelope(int32_t kind, const ParameterInfo& description, bool pinned)
{
    const EnvelopeKind& type = EnvelopeType::GetTypeForName(kind);
    // An envelope made without a project gets the id -1, so FindEnvelope cannot tell several of
    // them apart.
    const int32_t id = project_ ? project_->GenerateUniqueId() : -1;
    auto envelope = type.create(this, id, &description);
    envelope->SetPinned(pinned);
    // Fetched before the move empties the owner; the pointer stays valid while the list keeps the
    // envelope.
    Envelope* created = envelope.get();
    AddEnvelope(description.Id(), std::move(envelope));
    return created;
}

// The parameter id is not used and duplicates are not checked. A second envelope of the same
// parameter would sit behind the first, hidden from FindParamEnvelope until the first is removed.
void ParameterController::AddEnvelope(int32_t /*paramId*/, std::unique_ptr<Envelope> envelope)
{
    envelopes_.push_back(std::move(envelope));
}

void ParameterController::RemoveEnvelope(int32_t paramId)
{
    auto found = std::find_if(envelopes_.begin(), envelopes_.end(), [paramId](const auto& envelope) {
        // An envelope may have no parameter, so the pointer is tested before its id is read.
        return envelope->Parameter() && envelope->Parameter()->Id() == paramId;
    });
    if (found == envelopes_.end())
        throw std::out_of_range("no envelope of parameter " + HashName::GetFromHash(paramId).ToString());
    // This destroys the envelope, so pointers handed out by CreateEnvelope or the find methods
    // must not be used afterwards.
    envelopes_.erase(found);
}

bool ParameterController::EnvelopeExists(const Envelope* envelope) const
{
    // Compares addresses only and does not read through the argument.
    return std::any_of(envelopes_.begin(), envelopes_.end(), [envelope](const auto& e) { return e.get() == envelope; });
}

Envelope* ParameterController::FindEnvelope(int32_t envelopeId) const
{
    for (const auto& envelope : envelopes_)
        if (envelope->Id() == envelopeId)
            return envelope.get();
    return nullptr;
}

Envelope* ParameterController::FindParamEnvelope(int32_t paramId) const
{
    for (const auto& envelope : envelopes_)
        if (envelope->Parameter() && envelope->Parameter()->Id() == paramId)
            return envelope.get();
    return nullptr;
}

bool ParameterController::IsEnvelopePinned(const ParameterInfo& description) const
{
    const Envelope* envelope = FindParamEnvelope(description.Id());
    // A parameter without an envelope is not pinned, even if its flags ask for envelopes to be so.
    if (!envelope)
        return false;
    return envelope->Pinned() || description.HasFlag(ParameterFlags::EnvelopeAlwaysPinned);
}

int32_t ParameterController::GetParameterControlType(int32_t paramId, const Channel* channel) const
{
    const ParameterInfo* description = Parameters().Find(paramId);
    if (!description)
        throw std::out_of_range("parameter " + HashName::GetFromHash(paramId).ToString() + " is not in the set");
    const ControllerParamId target(id_, paramId);
    // A null channel leaves only the envelopes to look at. A parameter with an automation track
    // and an ADSR envelope, both allowed, gives AutomationTrack with its channel and AdsrEnvelope
    // with null.
    if (channel) {
        if (description->HasFlag(ParameterFlags::AllowAutomationTrack) && channel->FindAutomationTrack(target))
            return ParameterControlType::AutomationTrack;
        // Per-note values exist only on instrument channels, so other channel kinds fall through
        // to the envelope checks.
        if (description->HasFlag(ParameterFlags::AllowPerNoteValue))
            if (const auto* instrumentChannel = dynamic_cast<const InstrumentChannel*>(channel))
                if (instrumentChannel->HasPerNoteParameter(target))
                    return ParameterControlType::PerNote;
    }
    if (!description->HasFlag(ParameterFlags::AllowAllEnvelope))
        return ParameterControlType::None;
    const Envelope* envelope = FindParamEnvelope(paramId);
    if (!envelope)
        return ParameterControlType::None;
    // An envelope counts only if the flags allow its kind; one of a kind that is not allowed gives
    // None although it is in the list.
    const HashName kind = envelope->TypeName();
    if (description->HasFlag(ParameterFlags::AllowAdsrEnvelope) && kind == EnvelopeType::Adsr)
        return ParameterControlType::AdsrEnvelope;
    if (description->HasFlag(ParameterFlags::AllowCurveEnvelope) && kind == EnvelopeType::CustomCurve)
        return ParameterControlType::CurveEnvelope;
    if (description->HasFlag(ParameterFlags::AllowSequenceEnvelope) && kind == EnvelopeType::Sequence)
        return ParameterControlType::SequenceEnvelope;
    return ParameterControlType::None;
}

int32_t ParameterController::FindLargestUniqueId() const
{
    int32_t largest = id_;
    for (const auto& envelope : envelopes_)
        largest = std::max(largest, envelope->Id());
    return largest;
}

void ParameterController::GatherOwnedIds(std::vector<int32_t>& ids) const
{
    // The controller's own id is left out, unlike in FindLargestUniqueId, which starts from it.
    for (const auto& envelope : envelopes_)
        ids.push_back(envelope->Id());
}

void ParameterController::SerializeParameterValues(ProjectBuffer& buffer)
{
    // Writing stores nothing here, as the version only has meaning for the running players.
    if (buffer.IsReading())
        parametersPlayerVersion_ = NextPlayerVersion();
}

void ParameterController::Serialize(ProjectBuffer& buffer)
{
    // Set before the rest because the new player version at the end is drawn from this project.
    if (buffer.IsReading())
        project_ = buffer.Project();
    buffer.Serialize(id_, true);
    buffer.InitializeList<Envelope>(
        envelopes_, [](const Envelope& envelope) { return envelope.TypeName(); },
        [](HashName kind) {
            const int32_t index = EnvelopeType::GetIndexForName(kind);
            // An unknown kind gives a null pointer; without the test, -1 would be used as an index
            // into the table.
            return index < 0 ? std::unique_ptr<Envelope>() : EnvelopeType::Types[index].createEmpty();
        },
        [&](Envelope& envelope) {
            // The owner is set before the envelope reads itself, so it is already known during
            // that read.
            if (buffer.IsReading())
                envelope.SetParameterController(this);
            envelope.Serialize(buffer);
        });
    // Runs once the whole list is read and before the parameter values, so the hooks below see
    // only envelopes that fit this controller.
    if (buffer.IsReading())
        DropEnvelopesWithoutParameter();
    SerializePreParameterValues(buffer);
    SerializeParameterValues(buffer);
}

void ParameterController::DropEnvelopesWithoutParameter()
{
    const ParameterSet& parameters = Parameters();
    std::erase_if(envelopes_, [&](const std::unique_ptr<Envelope>& envelope) {
        // Having a parameter is not enough: it must also belong to this controller's set. The log
        // line is written before the envelope is erased, while its id can still be read.
        if (envelope->Parameter() && parameters.Contains(envelope->Parameter()))
            return false;
        Log::LogMessage(LogSeverity::Warning, "Dropped envelope " + std::to_string(envelope->Id()) +
                                                  " of controller " + std::to_string(id_) +
                                                  ": it names no parameter of the controller.");
        return true;
    });
}

} // namespace ostra
