/*
 * Copies parameter values between sample-map entries and clones whole entries. A clone gets its
 * sample and root key from the map's factory call, then its key range, then its values.
 */
#include "editors/instrument/samples/SampleMapEntryValues.h"

#include "model/parameters/IParameterProvider.h"
#include "model/parameters/ParameterInfo.h"
#include "model/parameters/ParameterSet.h"
#include "model/samples/SampleMap.h"

namespace ostra {

void CopyEntryParameterValues(const SampleMapEntry& from, SampleMapEntry& to)
{
    auto* source = dynamic_cast<IParameterProvider*>(const_cast<SampleMapEntry*>(&from));
    auto* target = dynamic_cast<IParameterProvider*>(&to);
    // If either entry is no parameter provider, nothing is copied and the target keeps its values.
    if (!source || !target)
        return;
    for (const auto& param : from.Parameters())
        param->SetValue(target, param->GetValue(source));
}

std::unique_ptr<SampleMapEntry> CloneEntry(const SampleMap& map, const SampleMapEntry& entry)
{
    std::unique_ptr<SampleMapEntry> copy = map.CreateEntry(entry.RootKey(), entry.Sample());
    copy->Move(entry.RootKey(), entry.LowKey(), entry.HighKey());
    CopyEntryParameterValues(entry, *copy);
    return copy;
}

} // namespace ostra
