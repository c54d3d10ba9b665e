/*
 * Keeps the registry of envelope kinds, which turns a kind's name hash into its factories, display
 * name or parameter flag. Every lookup goes through one index search, and the index then selects
 * the same row in parallel tables. Loading code can create an empty envelope to fill from a
 * record, while the other factory builds a ready one for a parameter.
 */
#include "model/envelopes/EnvelopeType.h"

#include <stdexcept>

#include "model/envelopes/AdsrEnvelope.h"
#include "model/envelopes/CurveEnvelope.h"
#include "model/envelopes/SequenceEnvelope.h"

namespace ostra {

namespace {

template <typename T>
std::unique_ptr<Envelope> CreateEmpty()
{
    return std::make_unique<T>();
}

template <typename T>
std::unique_ptr<Envelope> CreateFor(ParameterController* controller, int32_t id, const ParameterInfo* description)
{
    return std::make_unique<T>(controller, id, description);
}

// Turns the -1 of a failed search into an exception, so the callers can index their tables without
// a check of their own.
int32_t RequireIndex(int32_t hash)
{
    const int32_t index = EnvelopeType::GetIndexForName(hash);
    if (index < 0)
        throw std::out_of_range("unknown envelope kind " + HashName::GetFromHash(hash).ToString());
    return index;
}

} // namespace

// The rows must stay in the order of Names and Flags: index 1 is the curve kind in all of them.
const EnvelopeKind EnvelopeType::Types[Count] = {
    {CreateEmpty<AdsrEnvelope>, CreateFor<AdsrEnvelope>},
    {CreateEmpty<CurveEnvelope>, CreateFor<CurveEnvelope>},
    {CreateEmpty<SequenceEnvelope>, CreateFor<SequenceEnvelope>},
};

// Defined here so that every user of the names links the table that fills them.
LocalizedString EnvelopeType::LocalizedNames[Count];

const LocalizedTexts EnvelopeType::Texts{"EnvelopeType", {LocalizedArray("LocalizedNames", LocalizedNames, Count)}};

int32_t EnvelopeType::GetIndexForName(int32_t hash)
{
    for (int32_t i = 0; i < Count; ++i)
        if (Names[i].hash == hash)
            return i;
    return -1;
}

const EnvelopeKind& EnvelopeType::GetTypeForName(int32_t hash)
{
    return Types[RequireIndex(hash)];
}

const std::string& EnvelopeType::GetLocalizedNameForName(int32_t hash)
{
    return LocalizedNames[RequireIndex(hash)].Value();
}

ParameterFlags EnvelopeType::GetParameterFlagsForTypeName(int32_t hash)
{
    return Flags[RequireIndex(hash)];
}

} // namespace ostra
