#include "builder/MemoryBudget.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

TEST(MemoryBudgetTest, JobsTakeTheirShareAndWaitForIt)
{
    TMemoryBudget budget(100);
    EXPECT_TRUE(budget.TryAcquire(60));
    EXPECT_FALSE(budget.TryAcquire(60)); // would pass the budget: waits
    EXPECT_TRUE(budget.TryAcquire(40));
    budget.Release(60);
    EXPECT_TRUE(budget.TryAcquire(60));
    budget.Release(60);
    budget.Release(40);
    // A picture larger than the whole budget still runs, alone.
    EXPECT_TRUE(budget.TryAcquire(500));
    EXPECT_FALSE(budget.TryAcquire(1));
    // A waiting job goes on once the one in flight gives its share back.
    std::thread waiter([&] {
        budget.Acquire(80);
        budget.Release(80);
    });
    budget.Release(500);
    waiter.join();
    EXPECT_TRUE(budget.TryAcquire(100));
}

TEST(MemoryBudgetTest, TheDefaultIsAFractionOfTheMachine)
{
    const std::int64_t machine = MachineMemory();
    ASSERT_GT(machine, 0);
    EXPECT_LT(DefaultMemoryBudget(), machine);
    EXPECT_GE(DefaultMemoryBudget(), std::int64_t(256) << 20);
    EXPECT_EQ(PictureMemory(16384, 16384), std::int64_t(16384) * 16384 * 4);
}

} // namespace
