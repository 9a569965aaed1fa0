// The launch drop notice's fixture and its naming check: the fixture keeps every other value,
// always says format version 1 and sets the old roundness keys even when the new ones are
// missing; a configuration without an integer version or a chrome object gives no fixture; the
// notices must be exactly the two, in order.
#include "Probes/Launch/LaunchDropNoticeProbe.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace vorlane::probes {
namespace {

std::vector<std::uint8_t> bytesOf(const std::string& text) {
    return {text.begin(), text.end()};
}

TEST(LaunchDropNoticeFixture, MovesTheRoundnessToItsOldKeysAtVersionOne) {
    const auto source =
        bytesOf(R"({"formatVersion":7,"meta":{"name":"x"},"config":{"chrome":)"
                R"({"cornerRoundness":0.5,"itemCornerRoundness":0.25,"itemSize":40}}})");
    const auto fixture = droppedFixture(source);
    ASSERT_TRUE(fixture);
    EXPECT_EQ(fixture->sourceFormatVersion, 7);
    const auto document = nlohmann::json::parse(fixture->text);
    EXPECT_EQ(document["formatVersion"], 1);
    EXPECT_EQ(document["meta"]["name"], "x");
    const auto& chrome = document["config"]["chrome"];
    EXPECT_FALSE(chrome.contains("cornerRoundness"));
    EXPECT_FALSE(chrome.contains("itemCornerRoundness"));
    EXPECT_EQ(chrome["cornerRadius"], 12);
    EXPECT_EQ(chrome["itemCornerRadius"], 6);
    EXPECT_EQ(chrome["itemSize"], 40);
}

TEST(LaunchDropNoticeFixture, RefusesWhatHoldsNoChrome) {
    const std::vector<std::string> refused = {
        R"({"formatVersion":"7","config":{"chrome":{}}})",
        R"({"formatVersion":7.5,"config":{"chrome":{}}})",
        R"({"formatVersion":7,"config":{}})",
        R"({"formatVersion":7,"config":{"chrome":[]}})",
        R"({"config":{"chrome":{}}})",
        R"([1,2])",
        R"({})",
        "not json",
    };
    for (const auto& text : refused) {
        EXPECT_FALSE(droppedFixture(bytesOf(text))) << text;
    }
    const auto bare = droppedFixture(bytesOf(R"({"formatVersion":3,"config":{"chrome":{}}})"));
    ASSERT_TRUE(bare);
    EXPECT_EQ(nlohmann::json::parse(bare->text)["config"]["chrome"]["itemCornerRadius"], 6);
}

TEST(LaunchDropNoticeNaming, ExactlyTheTwoInOrder) {
    const std::string bar = "Bar roundness did not carry forward.";
    const std::string item = "Item roundness did not carry forward.";
    EXPECT_TRUE(namesBothRoundness({bar, item}));
    EXPECT_FALSE(namesBothRoundness({item, bar}));
    EXPECT_FALSE(namesBothRoundness({bar}));
    EXPECT_FALSE(namesBothRoundness({bar, item, item}));
    EXPECT_FALSE(namesBothRoundness({}));
}

} // namespace
} // namespace vorlane::probes
