// The live program's threads for work off the main thread.
#pragma once

#include "Platform/Scheduling/Worker.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace vorlane::platform {

// A fixed number of threads taking jobs in the order they were submitted; a pool of one runs
// them one at a time, which suits an owner whose jobs must not overlap. A job that throws is
// reported on stderr and the thread goes on. submit() may be called from any thread.
// Destroying the pool waits for the jobs that are running and drops those still queued (a task
// awaiting a dropped job through runOffMain can never resume and is freed as abandoned); destroy
// it on the main thread, before the executor its results go to.
class WorkerPool final : public Worker {
public:
    // `threadCount` of zero counts as one.
    explicit WorkerPool(std::size_t threadCount);
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;
    ~WorkerPool() override;

    void submit(std::function<void()> job) override;

private:
    void runJobs();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> queue_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

} // namespace vorlane::platform
