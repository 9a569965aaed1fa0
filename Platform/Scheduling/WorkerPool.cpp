// A queue of jobs under one lock, taken by threads started as jobs come and ended when idle.
#include "Platform/Scheduling/WorkerPool.h"

#include <pthread.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <stdexcept>
#include <system_error>
#include <utility>

namespace vorlane::platform {

WorkerPool::WorkerPool(std::size_t threadCount, std::string name, Duration idleLinger)
    : WorkerPool(threadCount, std::move(name), idleLinger,
                 [](std::function<void()> body) { return std::thread(std::move(body)); }) {}

WorkerPool::WorkerPool(std::size_t threadCount, std::string name, Duration idleLinger,
                       ThreadStart start)
    : limit_(threadCount == 0 ? 1 : threadCount), name_(std::move(name).substr(0, 15)),
      idleLinger_(idleLinger), start_(std::move(start)) {}

WorkerPool::~WorkerPool() {
    std::vector<std::thread> threads;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        threads.swap(threads_);
    }
    wake_.notify_all();
    for (auto& thread : threads) {
        thread.join();
    }
    // Dropped here, on the destroying thread, with everything they hold.
    queue_.clear();
}

void WorkerPool::submit(std::function<void()> job) {
    if (!job) {
        throw std::invalid_argument("WorkerPool::submit: the job is empty");
    }
    std::deque<std::function<void()>> stranded;
    {
        std::lock_guard lock(mutex_);
        if (stopping_) {
            throw std::logic_error("WorkerPool::submit: the pool is being destroyed");
        }
        queue_.push_back(std::move(job));
        reapEnded();
        // A thread is started only when the queued jobs outnumber the threads free to take them.
        if (queue_.size() > idle_ && live_ < limit_) {
            ++live_;
            try {
                threads_.push_back(start_([this] { runJobs(); }));
                threadsChanged_.notify_all();
            } catch (const std::system_error& error) {
                --live_;
                if (!startFailureReported_) {
                    startFailureReported_ = true;
                    std::fprintf(stderr,
                                 "[vorlane] a %s thread could not start (%s); its work runs on "
                                 "the thread that hands it over\n",
                                 name_.c_str(), error.what());
                }
                // No thread would ever take them: they run here, once the lock is let go.
                if (live_ == 0) {
                    stranded.swap(queue_);
                }
            }
        }
    }
    wake_.notify_one();
    for (auto& waiting : stranded) {
        runJob(waiting);
    }
}

void WorkerPool::runJob(std::function<void()>& job) {
    try {
        job();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "[vorlane] a worker job ended with an exception: %s\n", error.what());
    } catch (...) {
        std::fprintf(stderr, "[vorlane] a worker job ended with an exception\n");
    }
    // Dropped here, with what it holds, as a worker drops a job it ran.
    job = nullptr;
}

std::size_t WorkerPool::threadCount() const {
    std::lock_guard lock(mutex_);
    return live_;
}

bool WorkerPool::waitForThreadCount(std::size_t count, Duration timeout) const {
    std::unique_lock lock(mutex_);
    return threadsChanged_.wait_for(lock, timeout, [&] { return live_ <= count; });
}

void WorkerPool::reapEnded() {
    for (const auto id : ended_) {
        const auto found =
            std::find_if(threads_.begin(), threads_.end(),
                         [id](const std::thread& thread) { return thread.get_id() == id; });
        if (found != threads_.end()) {
            // It has left its loop and holds nothing: the join waits only for its return.
            found->join();
            threads_.erase(found);
        }
    }
    ended_.clear();
}

void WorkerPool::runJobs() {
    if (!name_.empty()) {
        pthread_setname_np(pthread_self(), name_.c_str());
    }
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            ++idle_;
            const bool woken =
                wake_.wait_for(lock, idleLinger_, [this] { return stopping_ || !queue_.empty(); });
            --idle_;
            if (stopping_) {
                return;
            }
            if (!woken) {
                // Idle for the whole linger: the next job starts a thread anew.
                --live_;
                ended_.push_back(std::this_thread::get_id());
                threadsChanged_.notify_all();
                return;
            }
            job = std::move(queue_.front());
            queue_.pop_front();
        }
        runJob(job);
    }
}

} // namespace vorlane::platform
