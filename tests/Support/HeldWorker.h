// A worker that holds the jobs it is given until the test runs them, as a busy worker thread
// would: the test decides when the work happens.
#pragma once

#include "Platform/Scheduling/Worker.h"

#include <functional>
#include <utility>
#include <vector>

namespace vorlane::test_support {

class HeldWorker final : public platform::Worker {
public:
    void submit(std::function<void()> job) override { jobs.push_back(std::move(job)); }
    // Runs what was held, in order; what those jobs submit is held for the next call.
    void runAll() {
        auto held = std::move(jobs);
        jobs.clear();
        for (auto& job : held) {
            job();
        }
    }
    std::vector<std::function<void()>> jobs;
};

} // namespace vorlane::test_support
