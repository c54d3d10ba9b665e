#pragma once
// The selected pattern instances: keys with their validation values, walked
// in the order they were added, so equal selections write equal bytes.
#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

namespace ostra {

class InstanceSelection {
public:
    bool Contains(uint64_t key) const { return index.count(key) != 0; }
    bool Empty() const { return entries.empty(); }
    size_t Size() const { return entries.size(); }
    const std::vector<std::pair<uint64_t, int32_t>>& Entries() const { return entries; }

    // False when the key was already there.
    bool Add(uint64_t key, int32_t value = 0)
    {
        if (!index.emplace(key, entries.size()).second)
            return false;
        entries.emplace_back(key, value);
        return true;
    }
    void Remove(uint64_t key)
    {
        auto it = index.find(key);
        if (it == index.end())
            return;
        entries.erase(entries.begin() + std::ptrdiff_t(it->second));
        Reindex();
    }
    template <typename Predicate>
    void RemoveIf(Predicate drop)
    {
        std::erase_if(entries, [&](const auto& e) { return drop(e.first); });
        Reindex();
    }
    void Clear()
    {
        entries.clear();
        index.clear();
    }

private:
    void Reindex()
    {
        index.clear();
        for (size_t i = 0; i < entries.size(); ++i)
            index.emplace(entries[i].first, i);
    }

    std::vector<std::pair<uint64_t, int32_t>> entries;
    std::unordered_map<uint64_t, size_t> index;
};

} // namespace ostra
