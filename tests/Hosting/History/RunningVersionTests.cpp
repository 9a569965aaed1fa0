// The running version's text.
#include "Hosting/History/RunningVersion.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace vorlane {
namespace {

using nlohmann::json;

TEST(RunningVersion, FormatsTheShortVersionAndADifferentBuild) {
    struct Case {
        json information;
        std::optional<std::string> expected;
    };
    const std::vector<Case> cases{
        {json{{"CFBundleShortVersionString", "2.1"}, {"CFBundleVersion", "210"}},
         "Version 2.1 (210)"},
        {json{{"CFBundleShortVersionString", "2.1"}, {"CFBundleVersion", "2.1"}}, "Version 2.1"},
        {json{{"CFBundleShortVersionString", "2.1"}, {"CFBundleVersion", ""}}, "Version 2.1"},
        {json{{"CFBundleShortVersionString", "2.1"}, {"CFBundleVersion", 5}}, "Version 2.1"},
        {json{{"CFBundleVersion", "210"}}, std::nullopt},
        {json{{"CFBundleShortVersionString", 2.1}, {"CFBundleVersion", "210"}}, std::nullopt},
        {json{{"CFBundleShortVersionString", ""}}, std::nullopt},
        {json::object(), std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RunningVersion::format(c.information), c.expected) << c.information.dump();
    }
}

TEST(RunningVersion, TheRunningProgramHasAVersion) {
    const auto current = RunningVersion::current();
    ASSERT_TRUE(current);
    EXPECT_EQ(current->rfind("Version ", 0), 0u);
    EXPECT_GT(current->size(), std::string("Version ").size());
}

} // namespace
} // namespace vorlane
