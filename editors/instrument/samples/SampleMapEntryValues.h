#pragma once
// Copies of sample-map entries with their per-entry parameter values.
#include <memory>

namespace ostra {

class SampleMap;
class SampleMapEntry;

// Every parameter value of `from` written to `to` (both of the map's entry kind).
void CopyEntryParameterValues(const SampleMapEntry& from, SampleMapEntry& to);
// A new entry of the map's kind with the entry's sample, keys and values.
std::unique_ptr<SampleMapEntry> CloneEntry(const SampleMap& map, const SampleMapEntry& entry);

} // namespace ostra
