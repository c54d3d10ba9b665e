#pragma once
#include <map>
#include <stdexcept>
#include <unordered_map>

namespace ostra {

namespace DictionaryExtensions {

// Adds the pair when the key is absent; an existing key keeps its value.
template <class Map, class Key, class Value>
void AddUnique(Map& dictionary, const Key& key, const Value& value)
{
    dictionary.emplace(key, value);
}

} // namespace DictionaryExtensions

// Optionally empties target, then adds every pair of source; a key already in
// target is an error.
template <class Map>
void CopyDictionary(Map& target, const Map& source, bool clearFirst)
{
    if (clearFirst)
        target.clear();
    for (const auto& [key, value] : source)
        if (!target.emplace(key, value).second)
            throw std::invalid_argument("CopyDictionary: key already present");
}

} // namespace ostra
