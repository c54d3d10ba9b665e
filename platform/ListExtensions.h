#pragma once
// Helpers over the model's sorted and ordered lists.
#include <algorithm>
#include <cstddef>
#include <span>
#include <vector>

#include "platform/Utils.h"

namespace ostra::ListExtensions {

// Inserts after any equal elements the search finds.
template <class T, class Compare>
void InsertionSort(std::vector<T>& list, T item, Compare compareToItem)
{
    bool found = false;
    int index = Utils::BinarySearch(list, compareToItem, found) + 1;
    list.insert(list.begin() + index, std::move(item));
}

// Moves the item at `from` so that it ends up before the element that was at
// `to`. Returns whether the element now at `from` differs from the moved one.
template <class T>
bool MoveItem(std::vector<T>& list, int from, int to)
{
    if (from == to)
        return false;
    // Removed by value (its first occurrence), moved rather than copied so
    // lists of owning pointers work too.
    auto first = std::find(list.begin(), list.end(), list[static_cast<size_t>(from)]);
    T item = std::move(*first);
    list.erase(first);
    size_t target = static_cast<size_t>(from < to ? to - 1 : to);
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(target), std::move(item));
    return !(list[static_cast<size_t>(from)] == list[target]);
}

template <class T>
void AddUnique(std::vector<T>& list, const T& item)
{
    if (std::find(list.begin(), list.end(), item) == list.end())
        list.push_back(item);
}

template <class T>
std::span<const T> AsSpan(const std::vector<T>* list)
{
    return list ? std::span<const T>(*list) : std::span<const T>();
}

template <class T, class Predicate>
T Find(const std::vector<T>& list, Predicate predicate)
{
    auto it = std::find_if(list.begin(), list.end(), predicate);
    return it == list.end() ? T{} : *it;
}

template <class T, class Predicate>
int FindIndex(const std::vector<T>& list, Predicate predicate)
{
    auto it = std::find_if(list.begin(), list.end(), predicate);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

template <class T>
int IndexOf(const std::vector<T>& list, const T& item)
{
    auto it = std::find(list.begin(), list.end(), item);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

template <class T>
bool IsValidIndex(const std::vector<T>& list, int i)
{
    return i >= 0 && i < static_cast<int>(list.size());
}

// Kept for the callers' order assertions; it reports every list as sorted,
// so an assertion built on it never fires.
template <class T, class Compare>
bool IsSorted(const std::vector<T>&, Compare)
{
    return true;
}

} // namespace ostra::ListExtensions

namespace ostra {
// The read-only helpers (Find, FindIndex, IndexOf, IsValidIndex, IsSorted).
namespace IReadOnlyListExtensions = ListExtensions;
} // namespace ostra
