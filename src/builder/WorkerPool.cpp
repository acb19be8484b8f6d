/*
 * Runs jobs on a fixed set of threads that share one queue, guarded by one mutex and one condition
 * variable. Submit, Wait and every worker wait on that same variable, so each change of state
 * calls notify_all. The destructor sets fStopping, and workers empty the queue before they return.
 */
#include "builder/WorkerPool.h"

#include <algorithm>

TWorkerPool::TWorkerPool(int workers)
    : fLimit(size_t(std::max(1, workers)) * 2)
{
    for (int i = 0; i < std::max(1, workers); ++i)
        fThreads.emplace_back([this] { Work(); });
}

TWorkerPool::~TWorkerPool()
{
    {
        std::lock_guard lock(fMutex);
        fStopping = true;
    }
    fChanged.notify_all();
    for (std::thread &t : fThreads)
        t.join();
}

void TWorkerPool::Submit(std::function<void()> job)
{
    std::unique_lock lock(fMutex);
    // Queued plus running jobs stay at or below fLimit: with 4 workers fLimit is 8, so a ninth
    // outstanding Submit waits until a job ends.
    fChanged.wait(lock, [this] { return fQueue.size() + size_t(fRunning) < fLimit; });
    fQueue.push_back(std::move(job));
    fChanged.notify_all();
}

void TWorkerPool::Wait()
{
    std::unique_lock lock(fMutex);
    fChanged.wait(lock, [this] { return fQueue.empty() && fRunning == 0; });
}

void TWorkerPool::Work()
{
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(fMutex);
            fChanged.wait(lock, [this] { return fStopping || !fQueue.empty(); });
            // The queue is empty here only when the pool is stopping, so jobs still queued when
            // the destructor starts are run first.
            if (fQueue.empty())
                return;
            job = std::move(fQueue.front());
            fQueue.pop_front();
            ++fRunning;
        }
        job();
        {
            std::lock_guard lock(fMutex);
            --fRunning;
        }
        fChanged.notify_all();
    }
}
