// The canvas's navigation rule and its scheme guard, as values: which navigations pass, and
// which URLs the rule list blocks.
#include "Hosting/Canvas/CanvasContentRuleList.h"
#include "Platform/Web/CanvasNavigationPolicy.h"
#include "Platform/Web/WebBlockRules.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace vorlane::platform {
namespace {

using Verdict = WebNavigationVerdict;

// Steps of a case go in order to the same policy, so an expected verdict can depend on what the
// steps before it were allowed.
struct Step {
    // Empty stands for a navigation that carries no URL, which must be cancelled even in the main
    // frame.
    std::optional<std::string> url;
    // Empty means the frame is not known. Such an asset load passes even after the top-level one
    // is used up, so it must not be counted as a main-frame navigation.
    std::optional<bool> mainFrame;
    Verdict expected;
};

struct PolicyCase {
    const char* name;
    std::vector<Step> steps;
};

const std::vector<PolicyCase>& policyCases() {
    static const std::vector<PolicyCase> cases = {
        {"the first top-level asset page loads, a second is cancelled",
         {{"vorlane-asset://media/", true, Verdict::allow},
          {"vorlane-asset://media/other", true, Verdict::cancel}}},
        {"frames inside may load asset documents as often as they like",
         {{"vorlane-asset://media/", true, Verdict::allow},
          {"vorlane-asset://media/a?document", false, Verdict::allow},
          {"vorlane-asset://media/b", false, Verdict::allow},
          {"vorlane-asset://media/c", std::nullopt, Verdict::allow}}},
        {"a refused top-level navigation does not use up the one allowed",
         {{"https://example.invalid/", true, Verdict::cancel},
          {"vorlane-asset://media/", true, Verdict::allow}}},
        {"every other scheme is cancelled in any frame",
         {{"http://127.0.0.1/", false, Verdict::cancel},
          {"file:///etc/passwd", false, Verdict::cancel},
          {"about:blank", false, Verdict::cancel},
          {"data:text/html,x", true, Verdict::cancel},
          {"blob:vorlane-asset://media/1", false, Verdict::cancel},
          {"javascript:alert(1)", true, Verdict::cancel}}},
        {"the scheme is compared exactly",
         {{"VORLANE-ASSET://media/", true, Verdict::cancel},
          {"vorlane-assets://media/", true, Verdict::cancel},
          {"vorlane-asse://media/", true, Verdict::cancel},
          {"vorlane-asset", true, Verdict::cancel},
          {"x-vorlane-asset://media/", true, Verdict::cancel}}},
        {"a navigation without a URL is cancelled", {{std::nullopt, true, Verdict::cancel}}},
    };
    return cases;
}

TEST(CanvasNavigationPolicy, AllowsOnlyAssetURLsAndOneTopLevelNavigation) {
    for (const auto& testCase : policyCases()) {
        SCOPED_TRACE(testCase.name);
        // A fresh policy for each case, because it remembers the top-level navigation it allowed.
        // With one shared by all, the asset page in the third case would be cancelled, its
        // allowance spent by the first case.
        CanvasNavigationPolicy policy;
        for (const auto& step : testCase.steps) {
            SCOPED_TRACE(step.url.value_or("(none)"));
            EXPECT_EQ(policy.decide({step.url, step.mainFrame}), step.expected);
        }
    }
}

// The flag follows allowed main-frame navigations only: an asset load in an inner frame leaves it
// false, and the second top-level load, which is cancelled, does not clear it.
TEST(CanvasNavigationPolicy, MarksTheAllowedTopLevelNavigationOnce) {
    CanvasNavigationPolicy policy;
    EXPECT_FALSE(policy.hasAllowedMainFrameNavigation());
    (void)policy.decide({"vorlane-asset://media/x", false});
    EXPECT_FALSE(policy.hasAllowedMainFrameNavigation());
    (void)policy.decide({"vorlane-asset://media/", true});
    EXPECT_TRUE(policy.hasAllowedMainFrameNavigation());
    (void)policy.decide({"vorlane-asset://media/", true});
    EXPECT_TRUE(policy.hasAllowedMainFrameNavigation());
}

// The list differs from the navigation policy on purpose-built edges: `data:` is cancelled as a
// navigation but not blocked here, and upper-case `HTTPS` is still caught, though the policy
// compares its scheme exactly. `httpx` and `x-http` pass, so a filter must match the whole scheme
// from the start of the URL.
TEST(CanvasContentRuleList, BlocksEverySchemeThatReachesPastTheAssets) {
    struct Case {
        const char* url;
        bool blocked;
    };
    const Case cases[] = {
        {"http://127.0.0.1:8080/a.png", true},
        {"https://example.invalid/", true},
        {"HTTPS://example.invalid/", true},
        {"ws://127.0.0.1/socket", true},
        {"wss://example.invalid/", true},
        {"ftp://example.invalid/f", true},
        {"ftps://example.invalid/f", true},
        {"file:///etc/passwd", true},
        {"blob:vorlane-asset://media/5b6f", true},
        {"about:blank", true},
        {"javascript:alert(1)", true},
        {"vorlane-asset://media/0123abcd", false},
        {"vorlane-asset://media/0123abcd?document", false},
        {"data:image/png;base64,AAAA", false},
        {"httpx://example.invalid/", false},
        {"x-http://example.invalid/", false},
    };
    // The engine's own reading of the list every canvas carries.
    const auto rules = WebBlockRules::compile(vorlane::CanvasContentRuleList::encoded());
    // Stops the test here on an empty result, since the lines below dereference it.
    ASSERT_TRUE(rules);
    // Counts rules, not schemes: the table has ten blocked schemes, so some rule covers more than
    // one. A blocking rule added to the list changes this number.
    EXPECT_EQ(rules->size(), 7u);
    for (const auto& testCase : cases) {
        EXPECT_EQ(rules->blocks(testCase.url), testCase.blocked) << testCase.url;
    }
}

TEST(WebBlockRules, RefusesTextThatIsNoRuleList) {
    // Beyond text of the wrong shape, these are single rules with one defect each: no filter, no
    // action, a filter that is a number, and a pattern with an unclosed group.
    const char* refused[] = {
        "",
        "{}",
        "[1]",
        R"([{"trigger":{}, "action":{"type":"block"}}])",
        R"([{"trigger":{"url-filter":"^a:"}}])",
        R"([{"trigger":{"url-filter":7},"action":{"type":"block"}}])",
        R"([{"trigger":{"url-filter":"(unclosed"},"action":{"type":"block"}}])",
    };
    for (const char* text : refused) {
        EXPECT_FALSE(WebBlockRules::compile(text)) << text;
    }
}

TEST(WebBlockRules, KeepsOnlyTheBlockingRules) {
    // The two literals join into one JSON array. Its first rule is well formed but does not block,
    // so it is dropped without the whole list being refused.
    const auto rules = WebBlockRules::compile(
        R"([{"trigger":{"url-filter":"^a:"},"action":{"type":"ignore-previous-rules"}},)"
        R"({"trigger":{"url-filter":"^b:"},"action":{"type":"block"}}])");
    ASSERT_TRUE(rules);
    EXPECT_EQ(rules->size(), 1u);
    // This URL matches the dropped rule's filter, so it would be blocked if that rule had been
    // kept as a blocking one.
    EXPECT_FALSE(rules->blocks("a:x"));
    EXPECT_TRUE(rules->blocks("b:x"));
}

} // namespace
} // namespace vorlane::platform
