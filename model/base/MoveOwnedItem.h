#pragma once
// ListExtensions::MoveItem for lists that own their elements: the shared
// helper copies the item, which unique_ptr forbids. Same rule: the item at
// `from` ends up before the element that was at `to`; returns whether the
// element now at `from` differs from the moved one.
#include <memory>
#include <vector>

namespace ostra {

template <typename T>
bool MoveOwnedItem(std::vector<std::unique_ptr<T>>& list, int from, int to)
{
    if (from == to)
        return false;
    std::unique_ptr<T> item = std::move(list[size_t(from)]);
    const T* moved = item.get();
    list.erase(list.begin() + from);
    const int target = from < to ? to - 1 : to;
    list.insert(list.begin() + target, std::move(item));
    return list[size_t(from)].get() != moved;
}

} // namespace ostra
