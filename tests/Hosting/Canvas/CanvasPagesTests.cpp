#include "Hosting/Canvas/CanvasPages.h"

#include "Hosting/Canvas/CanvasContentSecurityPolicy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorlane {
namespace {

TEST(CanvasPagesTest, EachPageIsItsHeadAndItsBody) {
    const std::string head = "<!doctype html><html><head><meta charset=\"utf-8\">" +
                             std::string(CanvasContentSecurityPolicy::metaTag) + "</head>";
    const std::vector<std::pair<std::string, std::string>> cases = {
        {SolidCanvasDocument::html(), "<body></body></html>"},
        {MediaCanvasDocument::html(),
         "<body><div id=\"vorlane-media-frame-clip\"><iframe id=\"vorlane-media-frame\" "
         "sandbox=\"allow-same-origin\" scrolling=\"no\"></iframe></div></body></html>"},
        {ShaderCanvasDocument::html(),
         "<body><canvas id=\"vorlane-shader\"></canvas></body></html>"},
    };
    for (const auto& [page, body] : cases) {
        EXPECT_EQ(page, head + body);
    }
}

TEST(CanvasPagesTest, TheScriptIsOneStrictFunctionOfferingTheHostItsCalls) {
    const std::string& script = CanvasUserScript::source();
    EXPECT_EQ(script.rfind("(function () {\n  'use strict';", 0), 0u);
    EXPECT_EQ(script.substr(script.size() - 6), "})();\n");
    const std::vector<std::string> offered = {
        "window.__vorlaneSetSolid = function (r, g, b, a)",
        "window.__vorlaneSetMedia = function (url, kind, fill, r, g, b, a)",
        "window.__vorlaneSetPlaybackSpeed = function (percent)",
        "window.__vorlaneSetShader = function (r1, g1, b1, a1, r2, g2, b2, a2, speedPercent,",
        "window.__vorlaneSetConcealed = function (value)",
        "window.__vorlaneSetPointer = function (x, y, overBar)",
        "window.__vorlaneReadWatchdogFrames = function (wanted)",
        "window.__vorlanePageFailed = false;",
        "window.__vorlaneShaderFailed = false;",
        "window.__vorlaneShaderLastTime = 0;",
        "window.__vorlanePageFailed = true;",
        "window.__vorlaneShaderFailed = shader.failed;",
        "vorlanePlaybackSpeedPercent: speedFraction * 100, vorlaneConcealed: concealed }, '*')",
        "var documentQuery = 'document';",
        "var loadGraceMs = 1500;",
    };
    for (const auto& text : offered) {
        EXPECT_NE(script.find(text), std::string::npos) << text;
    }
    for (const char* uniform : {"uResolution", "uTime", "uColorA", "uColorB", "uPointerActive",
                                "uPointer", "aPosition"}) {
        EXPECT_NE(script.find(std::string("'") + uniform + "'"), std::string::npos) << uniform;
    }
    // The page never reaches out: no handler of the host, no request of its own.
    for (const char* reach : {"messageHandlers", "fetch(", "XMLHttpRequest", "WebSocket",
                              "sendBeacon", "EventSource"}) {
        EXPECT_EQ(script.find(reach), std::string::npos) << reach;
    }
}

TEST(CanvasPagesTest, TheWatchdogNoticeNamesTheCanvas) {
    EXPECT_EQ(CanvasWatchdogNoticeText::pausedStatement("your shader"),
              "Vorlane paused your shader. It kept missing its own frame budget.");
    EXPECT_EQ(CanvasWatchdogNoticeText::resumeAction("your shader"), "Resume your shader");
    EXPECT_EQ(CanvasWatchdogNoticeText::resumeAction(""), "Resume ");
}

} // namespace
} // namespace vorlane
