/*
 * Implements the budget's waiting and non-waiting takes and its release under one mutex. Release
 * wakes every waiter so that each one checks Fits again. The file also derives the machine's
 * memory, the default budget and what one picture costs.
 */
#include "builder/MemoryBudget.h"

#include <algorithm>

#include <unistd.h>

// The budget is clamped to at least 1 byte, so a zero or negative request still gives a positive
// budget.
TMemoryBudget::TMemoryBudget(std::int64_t bytes)
    : fBytes(std::max<std::int64_t>(1, bytes))
{}

void TMemoryBudget::Acquire(std::int64_t bytes)
{
    std::unique_lock lock(fMutex);
    fChanged.wait(lock, [&] { return Fits(bytes); });
    fInFlight += bytes;
}

bool TMemoryBudget::TryAcquire(std::int64_t bytes)
{
    std::lock_guard lock(fMutex);
    if (!Fits(bytes))
        return false;
    fInFlight += bytes;
    return true;
}

void TMemoryBudget::Release(std::int64_t bytes)
{
    {
        std::lock_guard lock(fMutex);
        // The count is clamped at 0, so releasing more than was taken cannot leave a negative
        // count that would let later jobs take more than the budget.
        fInFlight = std::max<std::int64_t>(0, fInFlight - bytes);
    }
    fChanged.notify_all();
}

std::int64_t MachineMemory()
{
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long size = ::sysconf(_SC_PAGE_SIZE);
    return pages > 0 && size > 0 ? std::int64_t(pages) * size : 0;
}

std::int64_t DefaultMemoryBudget()
{
    return std::max<std::int64_t>(MachineMemory() / 2, std::int64_t(256) << 20);
}

std::int64_t PictureMemory(int width, int height)
{
    // Example: a 1000 x 500 picture gives 2,000,000 bytes; a zero or negative side counts as 1.
    return std::int64_t(std::max(width, 1)) * std::max(height, 1) * 4;
}
