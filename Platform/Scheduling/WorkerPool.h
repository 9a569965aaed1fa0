// The live program's threads for work off the main thread.
#pragma once

#include "Platform/Scheduling/Clock.h"
#include "Platform/Scheduling/Worker.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vorlane::platform {

// Up to a fixed number of threads taking jobs in the order they were submitted; a pool of one
// runs them one at a time, which suits an owner whose jobs must not overlap. A job that throws is
// reported on stderr and the thread goes on. submit() may be called from any thread.
// A pool costs no thread until work comes: a thread starts when a job finds none free, and one
// that has waited the idle linger without a job ends, so a program that sits idle keeps none.
// Destroying the pool waits for the jobs that are running and drops those still queued (a task
// awaiting a dropped job through runOffMain can never resume and is freed as abandoned); destroy
// it on the main thread, before the executor its results go to. When no thread can be started
// and none lives to take the work, the jobs queued run at once on the thread that submits, in
// order: slower for that thread, but the work is done and its results come as they would.
class WorkerPool final : public Worker {
public:
    static constexpr Duration defaultIdleLinger = std::chrono::seconds(20);

    // `threadCount` of zero counts as one. `name` (at most 15 bytes are kept) names the threads
    // as the system lists them.
    explicit WorkerPool(std::size_t threadCount, std::string name = "worker",
                        Duration idleLinger = defaultIdleLinger);
    // Starts a thread running `body`, or throws std::system_error when the system gives none
    // (a process at its limit of address space or of threads).
    using ThreadStart = std::function<std::thread(std::function<void()> body)>;
    // As above, starting its threads through `start`.
    WorkerPool(std::size_t threadCount, std::string name, Duration idleLinger, ThreadStart start);
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;
    ~WorkerPool() override;

    void submit(std::function<void()> job) override;

    // The threads that live now.
    std::size_t threadCount() const;
    // Waits until at most `count` threads live, for at most `timeout`; whether they did.
    bool waitForThreadCount(std::size_t count, Duration timeout) const;

private:
    void runJobs();
    static void runJob(std::function<void()>& job);
    // Joins the threads that ended; under the lock.
    void reapEnded();

    const std::size_t limit_;
    const std::string name_;
    const Duration idleLinger_;
    const ThreadStart start_;
    // Whether a failed start was reported already: once is enough to tell why work runs late.
    bool startFailureReported_ = false;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    mutable std::condition_variable threadsChanged_;
    std::deque<std::function<void()>> queue_;
    bool stopping_ = false;
    std::size_t live_ = 0;
    // Threads waiting for a job.
    std::size_t idle_ = 0;
    std::vector<std::thread> threads_;
    std::vector<std::thread::id> ended_;
};

} // namespace vorlane::platform
