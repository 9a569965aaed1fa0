// One bar per desktop and user: the display names that reach one server share a lock, and a
// second start finds it held and says so in one line.
#include "Vorlane/Shell/BarLock.h"

#include "tests/Support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

namespace vorlane::shell {
namespace {

Environment environmentOf(std::map<std::string, std::string> variables) {
    return [variables](const std::string& name) -> std::optional<std::string> {
        const auto found = variables.find(name);
        return found == variables.end() ? std::nullopt : std::optional(found->second);
    };
}

TEST(BarLock, DisplayNamesOfOneServerShareALock) {
    const struct {
        const char* given;
        const char* server;
    } cases[] = {
        {":0", ":0"},         {":0.1", ":0"},  {"host:10.0", "host:10"},
        {"unix:3", "unix:3"}, {"", "unknown"}, {"/tmp/x.y/org:0", "/tmp/x.y/org:0"},
        {"a.b:1.2", "a.b:1"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(displayOfServer(c.given), c.server) << c.given;
    }
    EXPECT_EQ(barLockFileName("/tmp/x/org:0"), "bar-_tmp_x_org:0.lock");
}

TEST(BarLock, ASecondStartOnTheSameDisplaySaysSoInOneLine) {
    const test_support::ScratchFolder runtime;
    std::ostringstream out;
    auto first = takeBarLock(environmentOf({{"DISPLAY", ":5.0"}}), runtime.path(), out);
    ASSERT_TRUE(first.has_value());
    ASSERT_NE(*first, nullptr);
    EXPECT_EQ(out.str(), "");

    EXPECT_FALSE(takeBarLock(environmentOf({{"DISPLAY", ":5"}}), runtime.path(), out));
    EXPECT_EQ(out.str(),
              "Vorlane is already running on display :5 for this user; this start ends here.\n");

    // Another display has a bar of its own; the first display's lock is free once its bar ends.
    std::ostringstream quiet;
    EXPECT_TRUE(takeBarLock(environmentOf({{"DISPLAY", ":6"}}), runtime.path(), quiet));
    first->reset();
    EXPECT_TRUE(takeBarLock(environmentOf({{"DISPLAY", ":5"}}), runtime.path(), quiet));
    EXPECT_EQ(quiet.str(), "");
}

TEST(BarLock, ALockThatCannotBeMadeLetsTheBarStart) {
    const test_support::ScratchFolder scratch;
    const auto notAFolder = scratch.path() / "file";
    {
        std::unique_ptr<platform::InstanceLock> made;
        ASSERT_EQ(platform::InstanceLock::tryTake(notAFolder, made),
                  platform::InstanceLock::Outcome::taken);
    }
    std::ostringstream out;
    const auto taken = takeBarLock(environmentOf({{"DISPLAY", ":1"}}), notAFolder, out);
    ASSERT_TRUE(taken.has_value());
    EXPECT_EQ(*taken, nullptr);
    EXPECT_EQ(out.str(), "");
}

} // namespace
} // namespace vorlane::shell
