#pragma once

#include <cstddef>
#include <utility>
#include <vector>

// Keeps the elements of list whose flag in keep is set, in their order, and
// drops the others: one pass, each kept element moved at most once, however
// many are dropped (erasing them one by one moves the rest of the list each
// time). keep holds one flag per element.
template<typename T> void KeepMarked(std::vector<T> &list, const std::vector<bool> &keep)
{
    std::size_t kept = 0;
    for (std::size_t i = 0; i < list.size() && i < keep.size(); ++i) {
        if (!keep[i])
            continue;
        if (kept != i)
            list[kept] = std::move(list[i]);
        ++kept;
    }
    list.erase(list.begin() + std::ptrdiff_t(kept), list.end());
}
