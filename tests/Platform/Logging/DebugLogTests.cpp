// The debug log writes its prefixed lines only when the environment asks for it, and the
// switches are read once until told to read again.
#include "Platform/Logging/DebugLog.h"
#include "Platform/Logging/NoticeLog.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace vorlane::platform {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Captures the sink and the two logging variables; restores both afterwards.
class DebugLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (auto& [name, value] : saved_) {
            if (const char* current = std::getenv(name)) {
                value = current;
            }
        }
        previous_ = setDebugLogSink([this](std::string_view line) { lines.emplace_back(line); });
    }
    void TearDown() override {
        setDebugLogSink(previous_);
        for (const auto& [name, value] : saved_) {
            if (value) {
                ::setenv(name, value->c_str(), 1);
            } else {
                ::unsetenv(name);
            }
        }
        rereadLoggingEnvironment();
    }
    static void setVariable(const char* name, const char* value) {
        if (value) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }

    std::vector<std::string> lines;

private:
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_ = {
        {"VORLANE_DEBUG", std::nullopt}, {"VORLANE_SETTLE_TRACE", std::nullopt}};
    DebugLogSink previous_;
};

struct SwitchCase {
    const char* value; // nullptr: the variable is absent
    bool enabled;
};

const std::vector<SwitchCase> switchCases = {
    {nullptr, false}, {"", true}, {"1", true}, {"0", true}, {"false", true}};

TEST_F(DebugLogTest, NoticeLinesAreWrittenWhateverTheDebugSwitchSays) {
    for (const auto& c : switchCases) {
        SCOPED_TRACE(c.value ? c.value : "(absent)");
        lines.clear();
        setVariable("VORLANE_DEBUG", c.value);
        rereadLoggingEnvironment();
        noticeLog("state persist failed, last good file kept");
        EXPECT_THAT(lines, ElementsAre("[vorlane] state persist failed, last good file kept"));
    }
}

TEST_F(DebugLogTest, WritesPrefixedLinesOnlyWhenTheVariableIsPresent) {
    for (const auto& c : switchCases) {
        SCOPED_TRACE(c.value ? c.value : "(absent)");
        lines.clear();
        setVariable("VORLANE_DEBUG", c.value);
        rereadLoggingEnvironment();
        EXPECT_EQ(debugLogEnabled(), c.enabled);
        debugLog("raise 42: switching to space 2");
        debugLog("");
        if (c.enabled) {
            EXPECT_THAT(lines,
                        ElementsAre("[vorlane] raise 42: switching to space 2", "[vorlane] "));
        } else {
            EXPECT_THAT(lines, IsEmpty());
        }
    }
}

TEST_F(DebugLogTest, SettleTraceFollowsItsOwnVariable) {
    for (const auto& c : switchCases) {
        SCOPED_TRACE(c.value ? c.value : "(absent)");
        setVariable("VORLANE_SETTLE_TRACE", c.value);
        setVariable("VORLANE_DEBUG", nullptr);
        rereadLoggingEnvironment();
        EXPECT_EQ(settleTraceEnabled(), c.enabled);
        EXPECT_FALSE(debugLogEnabled());
    }
    setVariable("VORLANE_SETTLE_TRACE", nullptr);
    setVariable("VORLANE_DEBUG", "1");
    rereadLoggingEnvironment();
    EXPECT_FALSE(settleTraceEnabled());
    EXPECT_TRUE(debugLogEnabled());
}

TEST_F(DebugLogTest, SettleTraceLinesFollowTheirOwnVariableAndNotTheDebugOne) {
    struct Case {
        const char* debug;
        const char* settle;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases{
        {nullptr, nullptr, {}},
        {"1", nullptr, {"[vorlane] debug"}},
        {nullptr, "", {"[vorlane][settle] pass=1"}},
        {"1", "1", {"[vorlane] debug", "[vorlane][settle] pass=1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.debug ? "debug" : "-") + "/" + (c.settle ? "settle" : "-"));
        lines.clear();
        setVariable("VORLANE_DEBUG", c.debug);
        setVariable("VORLANE_SETTLE_TRACE", c.settle);
        rereadLoggingEnvironment();
        debugLog("debug");
        settleTraceLog("pass=1");
        EXPECT_EQ(lines, c.expected);
    }
}

TEST_F(DebugLogTest, AMessageIsBuiltOnlyWhenItsSwitchIsOn) {
    struct Case {
        const char* debug;
        const char* settle;
        int debugBuilds;
        int settleBuilds;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases{
        {nullptr, nullptr, 0, 0, {}},
        {"", nullptr, 1, 0, {"[vorlane] built 1"}},
        {nullptr, "0", 0, 1, {"[vorlane][settle] built 1"}},
        {"0", "", 1, 1, {"[vorlane] built 1", "[vorlane][settle] built 2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.debug ? "debug" : "-") + "/" + (c.settle ? "settle" : "-"));
        lines.clear();
        setVariable("VORLANE_DEBUG", c.debug);
        setVariable("VORLANE_SETTLE_TRACE", c.settle);
        rereadLoggingEnvironment();
        int builds = 0;
        int debugBuilds = 0;
        int settleBuilds = 0;
        debugLog([&] {
            ++debugBuilds;
            return "built " + std::to_string(++builds);
        });
        settleTraceLog([&] {
            ++settleBuilds;
            return "built " + std::to_string(++builds);
        });
        EXPECT_EQ(debugBuilds, c.debugBuilds);
        EXPECT_EQ(settleBuilds, c.settleBuilds);
        EXPECT_EQ(lines, c.expected);
    }
}

TEST_F(DebugLogTest, EnvironmentIsReadOnceUntilRereadIsAsked) {
    setVariable("VORLANE_DEBUG", "1");
    setVariable("VORLANE_SETTLE_TRACE", nullptr);
    rereadLoggingEnvironment();
    ASSERT_TRUE(debugLogEnabled());
    ASSERT_FALSE(settleTraceEnabled());

    setVariable("VORLANE_DEBUG", nullptr);
    setVariable("VORLANE_SETTLE_TRACE", "1");
    EXPECT_TRUE(debugLogEnabled());
    EXPECT_FALSE(settleTraceEnabled());
    debugLog("still on");
    EXPECT_THAT(lines, ElementsAre("[vorlane] still on"));

    rereadLoggingEnvironment();
    EXPECT_FALSE(debugLogEnabled());
    EXPECT_TRUE(settleTraceEnabled());
    debugLog("now off");
    EXPECT_THAT(lines, ElementsAre("[vorlane] still on"));
}

TEST_F(DebugLogTest, SettingASinkHandsBackThePreviousOne) {
    setVariable("VORLANE_DEBUG", "1");
    rereadLoggingEnvironment();
    std::vector<std::string> other;
    DebugLogSink mine = setDebugLogSink([&](std::string_view line) { other.emplace_back(line); });
    ASSERT_TRUE(mine);
    debugLog("to other");
    DebugLogSink returned = setDebugLogSink(mine);
    ASSERT_TRUE(returned);
    returned("direct");
    debugLog("to mine");
    EXPECT_THAT(other, ElementsAre("[vorlane] to other", "direct"));
    EXPECT_THAT(lines, ElementsAre("[vorlane] to mine"));
}

} // namespace
} // namespace vorlane::platform
