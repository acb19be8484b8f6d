#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// A fixed set of worker threads running submitted jobs. Submit blocks while
// the pool already holds twice as many jobs as it has workers, so the caller
// (which asks questions and reports progress in file order) stays only a
// short way ahead of the work. Jobs must not throw.
class TWorkerPool
{
public:
    explicit TWorkerPool(int workers);
    ~TWorkerPool();
    TWorkerPool(const TWorkerPool &) = delete;
    TWorkerPool &operator=(const TWorkerPool &) = delete;

    void Submit(std::function<void()> job);
    // Returns once every submitted job has ended.
    void Wait();

private:
    void Work();

    std::mutex fMutex;
    std::condition_variable fChanged;
    std::deque<std::function<void()>> fQueue;
    int fRunning = 0;
    size_t fLimit;
    bool fStopping = false;
    std::vector<std::thread> fThreads;
};
