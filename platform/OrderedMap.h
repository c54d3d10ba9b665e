/*
 * Pairs a vector, which holds the entries in insertion order, with a hash index from key to vector
 * position. Lookups go through the index and iteration goes through the vector. No method removes
 * or reorders entries, so a stored position stays correct. Adding a new key can reallocate the
 * vector, which invalidates earlier pointers, references and iterators into it.
 */
#pragma once
// A string-keyed map that enumerates its entries in the order they were
// first added; replacing a value keeps its place.
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace ostra {

template <class Value>
class OrderedMap {
public:
    using Entry = std::pair<std::string, Value>;

    bool Contains(const std::string& key) const { return index_.count(key) != 0; }
    size_t Size() const { return entries_.size(); }
    bool Empty() const { return entries_.empty(); }

    const Value* Find(const std::string& key) const
    {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &entries_[it->second].second;
    }
    Value* Find(const std::string& key)
    {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &entries_[it->second].second;
    }

    // Inserts or replaces.
    Value& Set(const std::string& key, Value value)
    {
        if (Value* existing = Find(key)) {
            *existing = std::move(value);
            return *existing;
        }
        // The size before the append is the new entry's position: the first key gets 0, the second
        // 1.
        index_.emplace(key, entries_.size());
        entries_.emplace_back(key, std::move(value));
        return entries_.back().second;
    }

    // Inserts only when absent; returns whether it inserted.
    bool Add(const std::string& key, Value value)
    {
        // A duplicate key keeps its stored value, and the passed one is dropped.
        if (Contains(key))
            return false;
        Set(key, std::move(value));
        return true;
    }

    // An absent key gets a value-initialized Value, so the type must be default constructible.
    Value& GetOrAdd(const std::string& key)
    {
        if (Value* existing = Find(key))
            return *existing;
        return Set(key, Value{});
    }

    typename std::vector<Entry>::const_iterator begin() const { return entries_.begin(); }
    typename std::vector<Entry>::const_iterator end() const { return entries_.end(); }

private:
    std::vector<Entry> entries_;
    std::unordered_map<std::string, size_t> index_;
};

} // namespace ostra
