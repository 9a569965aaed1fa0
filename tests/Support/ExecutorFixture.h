// A test fixture that runs main-thread work on virtual time, for tests of asynchronous
// operations: tasks are finished by running the manual executor until it is idle.
#pragma once

#include "Platform/Scheduling/Executor.h"
#include "Platform/Scheduling/ManualExecutor.h"
#include "Platform/Scheduling/Task.h"

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <utility>

namespace vorlane::test_support {

// The executor's virtual time in whole milliseconds since the manual executor's start, as logs
// of timed work write it.
inline std::string millisecondsSinceStart(const platform::Executor& executor) {
    return std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(
                              executor.now() - platform::ManualExecutor::kStart)
                              .count());
}

class ExecutorFixture : public ::testing::Test {
protected:
    void SetUp() override { platform::setMainExecutor(&executor); }
    void TearDown() override { platform::setMainExecutor(nullptr); }

    // The task's value once the executor has nothing more to do; its failure rethrown.
    template <class T> T finish(platform::Task<T> task) {
        executor.runUntilIdle();
        if (!task.isReady()) {
            throw std::logic_error("the task did not finish");
        }
        return std::move(task.result());
    }

    platform::ManualExecutor executor;
};

} // namespace vorlane::test_support
