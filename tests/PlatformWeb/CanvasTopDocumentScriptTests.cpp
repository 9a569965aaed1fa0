// On the real engine (offscreen): a canvas runs script only in the page its owner handed over.
// A stored SVG the asset scheme serves, reached as the top document, runs neither its script
// element nor its onload handler, while the host's own world still reads its document; the
// owner's page loaded again afterwards runs its page script as before.
#include "Hosting/Canvas/CanvasContentRuleList.h"
#include "Platform/Web/CanvasWebViewFactory.h"
#include "tests/PlatformWeb/Support/WebTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace vorlane::platform {
namespace {

using namespace std::chrono_literals;
using testing::waitUntil;

// Raises a flag in the page's world, and marks the document, from both its scripts.
const std::string scriptedSvg =
    "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" "
    "onload=\"window.__svgRan = true; document.documentElement.setAttribute('data-ran', "
    "'onload')\">\n<script>window.__svgRan = true; "
    "document.documentElement.setAttribute('data-ran', 'script');</script>\n</svg>";
const std::string svgURL = "vorlane-asset://leg-h-b/" + std::string(64, 'b');

WebSchemeAnswer svgServed() {
    return [](const WebSchemeRequest&) -> std::optional<WebSchemeResponse> {
        WebSchemeResponse response;
        response.headers = {{"Content-Type", "image/svg+xml"}};
        response.body = scriptedSvg;
        return response;
    };
}

std::optional<WebScriptResult> answered(WebCanvasView& view, const std::string& expression,
                                        bool hostWorld) {
    std::optional<WebScriptResult> result;
    auto keep = [&](WebScriptResult r) { result = std::move(r); };
    if (hostWorld) {
        view.inspect(expression, keep);
    } else {
        view.evaluate(expression, keep);
    }
    EXPECT_TRUE(waitUntil([&] { return result.has_value(); }, 10s)) << expression;
    return result;
}

bool loadedOnce(WebCanvasView& view, std::uint64_t before) {
    return waitUntil([&] { return view.loadsFinished() > before; }, 15s);
}

TEST(CanvasTopDocumentScript, AStoredSvgAtTheTopRunsNoneOfItsScripts) {
    CanvasWebView canvas = CanvasWebViewFactory::makeWebView(
        svgServed(), "window.__pageScript = 'ran';", vorlane::CanvasContentRuleList::encoded());
    canvas.view->setCanvasSize({200, 40}, 1.0);
    const auto before = canvas.view->loadsFinished();
    canvas.view->loadURL(svgURL);
    ASSERT_TRUE(loadedOnce(*canvas.view, before));
    ASSERT_TRUE(canvas.view->lastLoadSucceeded());
    // Whatever ran would have had time to: the onload comes with the load itself.
    waitUntil([] { return false; }, 500ms);

    const auto root = answered(*canvas.view,
                               "document.documentElement.localName + ' ' + "
                               "String(document.documentElement.getAttribute('data-ran'))",
                               true);
    ASSERT_TRUE(root);
    ASSERT_EQ(root->outcome, WebScriptResult::Outcome::value);
    EXPECT_EQ(root->valueJson, "\"svg null\"");
    // The page's own world runs nothing here, the host's reads included.
    const auto flag = answered(*canvas.view, "window.__svgRan === true", false);
    ASSERT_TRUE(flag);
    EXPECT_NE(flag->valueJson, "true");
}

TEST(CanvasTopDocumentScript, TheOwnersPageRunsItsScriptAgainAfterAnotherDocument) {
    WebCanvasConfiguration configuration;
    configuration.scheme = assetURLScheme();
    configuration.answer = svgServed();
    configuration.userScripts = {"window.__pageScript = 'ran';"};
    // No decider: every navigation of the scheme is allowed, the top frame's as often as asked.
    const auto view = WebCanvasView::make(std::move(configuration));
    view->setCanvasSize({200, 40}, 1.0);

    auto before = view->loadsFinished();
    view->loadURL(svgURL);
    ASSERT_TRUE(loadedOnce(*view, before));
    before = view->loadsFinished();
    view->loadHtml("<!doctype html><html><body></body></html>", "vorlane-asset://canvas/");
    ASSERT_TRUE(loadedOnce(*view, before));

    const auto ran = answered(*view,
                              "document.documentElement.localName + ' ' + "
                              "window.__pageScript",
                              false);
    ASSERT_TRUE(ran);
    ASSERT_EQ(ran->outcome, WebScriptResult::Outcome::value);
    EXPECT_EQ(ran->valueJson, "\"html ran\"");
}

TEST(CanvasTopDocumentScript, TheOwnersPageWithoutABaseURLRunsItsScriptToo) {
    WebCanvasConfiguration configuration;
    configuration.scheme = assetURLScheme();
    configuration.answer = svgServed();
    configuration.userScripts = {"window.__pageScript = 'ran';"};
    // A control that lets the engine's own document of the handed-over text through.
    configuration.letOtherSchemesThrough = true;
    configuration.navigation = [](const WebNavigationAction&) {
        return WebNavigationVerdict::allow;
    };
    const auto view = WebCanvasView::make(std::move(configuration));
    view->setCanvasSize({200, 40}, 1.0);

    const auto before = view->loadsFinished();
    view->loadHtml("<!doctype html><html><body><script>window.__ownScript = 'ran';</script>"
                   "</body></html>",
                   std::nullopt);
    ASSERT_TRUE(loadedOnce(*view, before));
    const auto ran = answered(*view, "window.__ownScript", false);
    ASSERT_TRUE(ran);
    ASSERT_EQ(ran->outcome, WebScriptResult::Outcome::value);
    EXPECT_EQ(ran->valueJson, "\"ran\"");
}

} // namespace
} // namespace vorlane::platform
