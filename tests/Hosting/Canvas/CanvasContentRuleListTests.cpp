// The scheme guard: its JSON text as it must read, and which loads it blocks.
#include "Hosting/Canvas/CanvasContentRuleList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorlane {
namespace {

TEST(CanvasContentRuleList, EncodedAsSevenBlockRulesInOrder) {
    EXPECT_EQ(CanvasContentRuleList::identifier, "app.vorlane.canvas.scheme-guard");
    EXPECT_EQ(CanvasContentRuleList::encoded(),
              R"([{"trigger":{"url-filter":"^https?:"},"action":{"type":"block"}},)"
              R"({"trigger":{"url-filter":"^wss?:"},"action":{"type":"block"}},)"
              R"({"trigger":{"url-filter":"^ftps?:"},"action":{"type":"block"}},)"
              R"({"trigger":{"url-filter":"^file:"},"action":{"type":"block"}},)"
              R"({"trigger":{"url-filter":"^blob:"},"action":{"type":"block"}},)"
              R"({"trigger":{"url-filter":"^about:"},"action":{"type":"block"}},)"
              R"({"trigger":{"url-filter":"^javascript:"},"action":{"type":"block"}}])");
}

struct LoadCase {
    std::string url;
    bool blocked;
};

TEST(CanvasContentRuleList, BlocksEveryListedSchemeAndNoOther) {
    const std::vector<LoadCase> cases = {
        {"http://example.com/", true},
        {"https://example.com/", true},
        {"HTTPS://example.com/", true},
        {"ws://127.0.0.1:9/", true},
        {"wss://127.0.0.1:9/", true},
        {"ftp://host/file", true},
        {"ftps://host/file", true},
        {"file:///etc/passwd", true},
        {"blob:vorlane-asset://c/1", true},
        {"about:blank", true},
        {"javascript:alert(1)", true},
        {"JavaScript:alert(1)", true},
        {"vorlane-asset://canvas/abc", false},
        {"data:image/png;base64,AAAA", false},
        {"httpss://example.com/", false},
        {"htt://example.com/", false},
        {"w://x", false},
        {"filesystem:http://x/", false},
        {"http", false},
        {"", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CanvasContentRuleList::blocks(c.url), c.blocked) << c.url;
    }
}

} // namespace
} // namespace vorlane
