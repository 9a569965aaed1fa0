// A queue of jobs under one lock, taken by a fixed set of threads.
#include "Platform/Scheduling/WorkerPool.h"

#include <cstdio>
#include <exception>
#include <stdexcept>
#include <utility>

namespace vorlane::platform {

WorkerPool::WorkerPool(std::size_t threadCount) {
    const std::size_t count = threadCount == 0 ? 1 : threadCount;
    threads_.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        threads_.emplace_back([this] { runJobs(); });
    }
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (auto& thread : threads_) {
        thread.join();
    }
    // Dropped here, on the destroying thread, with everything they hold.
    queue_.clear();
}

void WorkerPool::submit(std::function<void()> job) {
    if (!job) {
        throw std::invalid_argument("WorkerPool::submit: the job is empty");
    }
    {
        std::lock_guard lock(mutex_);
        if (stopping_) {
            throw std::logic_error("WorkerPool::submit: the pool is being destroyed");
        }
        queue_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void WorkerPool::runJobs() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (stopping_) {
                return;
            }
            job = std::move(queue_.front());
            queue_.pop_front();
        }
        try {
            job();
        } catch (const std::exception& error) {
            std::fprintf(stderr, "[vorlane] a worker job ended with an exception: %s\n",
                         error.what());
        } catch (...) {
            std::fprintf(stderr, "[vorlane] a worker job ended with an exception\n");
        }
    }
}

} // namespace vorlane::platform
