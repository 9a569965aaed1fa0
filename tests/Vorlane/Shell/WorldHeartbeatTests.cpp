// The world loop's heartbeat in the debug log: one line when the loop starts, then one a minute,
// never one a second.
#include "Platform/Simulated/SimulatedDesktop.h"
#include "Vorlane/Shell/ShellWiring.h"
#include "tests/Support/CapturedDebugLog.h"
#include "tests/Support/ExecutorFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

namespace vorlane::shell {
namespace {

class WorldHeartbeat : public test_support::ExecutorFixture {};

TEST_F(WorldHeartbeat, TheLoopIsNotedAtStartThenOnceAMinute) {
    test_support::CapturedDebugLog log;
    const auto desktop = platform::SimulatedDesktop::create();
    WorldRefreshAdapter world(desktop->services(), executor);
    const auto heartbeats = [&] {
        return std::count_if(log.lines.begin(), log.lines.end(), [](const std::string& line) {
            return line.starts_with("[vorlane] world loop ");
        });
    };
    world.start();
    EXPECT_EQ(heartbeats(), 1);
    executor.advanceBy(std::chrono::seconds(59));
    EXPECT_EQ(heartbeats(), 1);
    executor.advanceBy(std::chrono::seconds(1));
    EXPECT_EQ(heartbeats(), 2);
    executor.advanceBy(std::chrono::minutes(4));
    EXPECT_EQ(heartbeats(), 6);
    world.stop();
    executor.advanceBy(std::chrono::minutes(2));
    EXPECT_EQ(heartbeats(), 6);
}

} // namespace
} // namespace vorlane::shell
