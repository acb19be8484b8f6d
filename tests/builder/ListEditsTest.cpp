#include "builder/ListEdits.h"

#include <gtest/gtest.h>

namespace {

// Counts how often elements are moved or copied.
struct TCounted
{
    explicit TCounted(int value = 0)
        : Value(value)
    {}
    TCounted(const TCounted &other)
        : Value(other.Value)
    {
        ++Moves;
    }
    TCounted &operator=(const TCounted &other)
    {
        Value = other.Value;
        ++Moves;
        return *this;
    }
    TCounted(TCounted &&other) noexcept
        : Value(other.Value)
    {
        ++Moves;
    }
    TCounted &operator=(TCounted &&other) noexcept
    {
        Value = other.Value;
        ++Moves;
        return *this;
    }

    int Value;
    static inline long Moves = 0;
};

TEST(ListEditsTest, KeepMarkedKeepsTheOrderAndMovesEachElementAtMostOnce)
{
    // Every other element gone, and a long run of gone ones before the last:
    // dropping them one by one moves the tail again for each.
    const int n = 20000;
    std::vector<TCounted> list;
    std::vector<bool> keep;
    for (int i = 0; i < n; ++i) {
        list.emplace_back(i);
        keep.push_back(i < 100 ? i % 2 == 0 : i == n - 1);
    }
    TCounted::Moves = 0;
    KeepMarked(list, keep);
    EXPECT_LE(TCounted::Moves, n);
    ASSERT_EQ(list.size(), 51u);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(list[size_t(i)].Value, 2 * i);
    EXPECT_EQ(list.back().Value, n - 1);
}

} // namespace
