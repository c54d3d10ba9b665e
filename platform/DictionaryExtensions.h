#pragma once

namespace ostra::DictionaryExtensions {

// Adds the pair when the key is absent; an existing key keeps its value.
template <class Map, class Key, class Value>
void AddUnique(Map& dictionary, const Key& key, const Value& value)
{
    dictionary.emplace(key, value);
}

} // namespace ostra::DictionaryExtensions
