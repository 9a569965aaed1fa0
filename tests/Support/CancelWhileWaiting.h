// Cancelling a spawned task at the point where it waits, for tests of what a cancellation leaves.
#pragma once

#include "Platform/Scheduling/ManualExecutor.h"
#include "Platform/Scheduling/TaskHandle.h"

#include <gtest/gtest.h>

namespace vorlane::test_support {

// Runs the executor until the task waits, cancels the task there and runs it to its end. Fails
// the test when the task never waited or did not end once cancelled.
template <class T>
void cancelWhileWaiting(platform::ManualExecutor& executor, platform::TaskHandle<T>& handle) {
    executor.runUntilIdle();
    ASSERT_FALSE(handle.isFinished()) << "the task ended without waiting";
    handle.cancel();
    executor.runUntilIdle();
    ASSERT_TRUE(handle.isFinished()) << "the cancelled task did not end";
}

} // namespace vorlane::test_support
