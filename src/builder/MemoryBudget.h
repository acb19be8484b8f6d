#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

// The memory the image jobs of a stage may hold in decoded pixels at once.
// A job takes its share before it starts and gives it back when it ends;
// one that does not fit beside the jobs in flight waits for them, so a
// build of large pictures runs fewer jobs at a time instead of swapping or
// being killed. A job larger than the whole budget still runs, alone.
class TMemoryBudget
{
public:
    explicit TMemoryBudget(std::int64_t bytes);

    // Waits until bytes fit, then takes them.
    void Acquire(std::int64_t bytes);
    // Takes bytes when they fit now; false otherwise.
    bool TryAcquire(std::int64_t bytes);
    void Release(std::int64_t bytes);

    std::int64_t Bytes() const { return fBytes; }

private:
    bool Fits(std::int64_t bytes) const { return fInFlight == 0 || fInFlight + bytes <= fBytes; }

    const std::int64_t fBytes;
    std::int64_t fInFlight = 0;
    std::mutex fMutex;
    std::condition_variable fChanged;
};

// The machine's physical memory in bytes (0 when it cannot be told).
std::int64_t MachineMemory();

// The budget of a build that names none: half the machine's memory, and at
// least 256 MB.
std::int64_t DefaultMemoryBudget();

// What decoding a picture of width x height pixels holds at most: the
// decoded pixels and a working copy of them, four bytes a pixel.
std::int64_t PictureMemory(int width, int height);
