// The canvas page script on the real engine (offscreen): no drag ever starts from a canvas page,
// whatever it shows, and nothing on it accepts a drag over it. The same page without the script
// lets the drag start, so the dispatch is what the check measures.
#include "Hosting/Canvas/CanvasContentRuleList.h"
#include "Hosting/Canvas/CanvasPages.h"
#include "Platform/Web/CanvasWebViewFactory.h"
#include "tests/PlatformWeb/Support/WebTestSupport.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace vorlane::platform {
namespace {

using namespace std::chrono_literals;
using testing::waitUntil;

const std::string page = "<!doctype html><html><body><canvas id=\"c\"></canvas>"
                         "<img id=\"i\" alt=\"\"><a id=\"a\" href=\"#x\">link</a>"
                         "<p id=\"p\" draggable=\"true\">text</p></body></html>";

CanvasWebView loadedWith(std::string pageScript) {
    auto none = [](const WebSchemeRequest&) -> std::optional<WebSchemeResponse> {
        return std::nullopt;
    };
    CanvasWebView canvas = CanvasWebViewFactory::makeWebView(
        none, std::move(pageScript), vorlane::CanvasContentRuleList::encoded());
    canvas.view->setCanvasSize({200, 40}, 1.0);
    canvas.view->loadHtml(page, "vorlane-asset://drag/");
    EXPECT_TRUE(waitUntil([&] { return !canvas.view->isLoading(); }, 15s))
        << "the page did not load";
    return canvas;
}

// Whether a drag event of `type` dispatched at the element came back prevented.
std::string prevented(WebCanvasView& view, const std::string& type, const std::string& id) {
    const std::string expression = "(function(){var event=new DragEvent('" + type +
                                   "',{bubbles:true,cancelable:true});document.getElementById('" +
                                   id +
                                   "').dispatchEvent(event);return event.defaultPrevented;})()";
    std::optional<WebScriptResult> result;
    view.evaluate(expression, [&](WebScriptResult r) { result = std::move(r); });
    EXPECT_TRUE(waitUntil([&] { return result.has_value(); }, 10s)) << expression;
    if (!result || result->outcome != WebScriptResult::Outcome::value) {
        return "no answer";
    }
    return result->valueJson;
}

TEST(CanvasPageDrag, NoDragStartsFromACanvasPageAndNothingOnItTakesOne) {
    auto canvas = loadedWith(vorlane::CanvasUserScript::source());
    for (const char* id : {"c", "i", "a", "p"}) {
        EXPECT_EQ(prevented(*canvas.view, "dragstart", id), "true") << id;
        EXPECT_EQ(prevented(*canvas.view, "dragover", id), "false") << id;
    }
}

TEST(CanvasPageDrag, WithoutTheCanvasScriptTheSameDragStarts) {
    auto canvas = loadedWith("");
    EXPECT_EQ(prevented(*canvas.view, "dragstart", "i"), "false");
    EXPECT_EQ(prevented(*canvas.view, "dragstart", "p"), "false");
}

} // namespace
} // namespace vorlane::platform
