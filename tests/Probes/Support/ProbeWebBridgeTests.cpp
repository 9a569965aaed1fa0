// The self-checks' page on the real engine (offscreen): its HTML is the root document of its
// base URL and nothing else is ever loaded, and every question put to it comes back as the JSON
// value it settled to or as nothing, within its time-out.
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/QtExecutor.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/Web/CanvasNavigationPolicy.h"
#include "Probes/Support/ProbeWebBridge.h"
#include "tests/PlatformWeb/Support/WebTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace vorlane::platform {
namespace {

using namespace std::chrono_literals;
using testing::waitUntil;

const std::string fixtureBase = "vorlane-asset://fixture/";

class ProbeWebBridgeTest : public ::testing::Test {
protected:
    void SetUp() override { setMainExecutor(&executor); }
    void TearDown() override { setMainExecutor(nullptr); }

    std::shared_ptr<ProbeWebBridge> make(ProbeWebTimings timings = {}) {
        return ProbeWebBridge::make(
            [this](const WebSchemeRequest& request) -> std::optional<WebSchemeResponse> {
                asked.push_back(request.url);
                if (request.url != fixtureBase + "served") {
                    return std::nullopt;
                }
                WebSchemeResponse response;
                response.headers = {{"Content-Type", "text/plain"}};
                response.body = std::string("served text");
                return response;
            },
            executor, timings);
    }

    template <typename T> T finished(TaskHandle<T>& handle) {
        EXPECT_TRUE(waitUntil([&] { return handle.isFinished(); }, 20s));
        return handle.result();
    }

    std::shared_ptr<ProbeWebBridge> loaded(const std::string& html, ProbeWebTimings timings = {}) {
        auto bridge = make(timings);
        auto handle = spawn(executor, [bridge, html] { return bridge->load(html, fixtureBase); });
        EXPECT_TRUE(finished(handle)) << "the page did not load";
        return bridge;
    }

    std::optional<std::string> evaluated(const std::shared_ptr<ProbeWebBridge>& bridge,
                                         const std::string& expression) {
        auto handle =
            spawn(executor, [bridge, expression] { return bridge->evaluate(expression); });
        return finished(handle);
    }

    std::optional<std::string> called(const std::shared_ptr<ProbeWebBridge>& bridge,
                                      const std::string& function, const std::string& arguments) {
        auto handle = spawn(
            executor, [bridge, function, arguments] { return bridge->call(function, arguments); });
        return finished(handle);
    }

    QtExecutor executor;
    std::vector<std::string> asked;
};

TEST_F(ProbeWebBridgeTest, ServesThePageAsTheRootDocumentOfItsBaseURLThroughItsOwnScheme) {
    const auto bridge = loaded("<html><body>fixture</body></html>");
    EXPECT_EQ(bridge->url(), fixtureBase);
    EXPECT_EQ(evaluated(bridge, "location.href"), "\"" + fixtureBase + "\"");
    EXPECT_EQ(evaluated(bridge, "document.body.textContent"), "\"fixture\"");
    // The root document never reached the owner's answer; a request of the page does.
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(called(bridge,
                     "function(){return new Promise(function(done){var q=new XMLHttpRequest();"
                     "q.open('GET','/served');q.onload=function(){done(q.responseText);};"
                     "q.onerror=function(){done(null);};q.send();});}",
                     "[]"),
              "\"served text\"");
    EXPECT_EQ(asked, std::vector<std::string>{fixtureBase + "served"});
}

TEST_F(ProbeWebBridgeTest, LoadsNothingForABaseURLOutsideTheScheme) {
    for (const std::string url : {"", "data:text/html,<p>x</p>", "file:///tmp/",
                                  "http://127.0.0.1/", "about:blank", "vorlane-asset"}) {
        SCOPED_TRACE(url);
        const auto bridge = make();
        auto handle = spawn(executor, [bridge, url] {
            return bridge->load("<html><body><img src='" + fixtureBase + "asked'></body></html>",
                                url);
        });
        EXPECT_FALSE(finished(handle));
        EXPECT_EQ(evaluated(bridge, "document.getElementsByTagName('img').length"), "0");
    }
    EXPECT_TRUE(asked.empty());
}

TEST_F(ProbeWebBridgeTest, WhatComesPastItsTimeOutIsNoAnswer) {
    ProbeWebTimings none;
    none.pageLoad = Duration::zero();
    none.evaluation = Duration::zero();
    const auto bridge = make(none);
    auto load = spawn(executor,
                      [bridge] { return bridge->load("<html><body></body></html>", fixtureBase); });
    EXPECT_FALSE(finished(load));
    EXPECT_EQ(evaluated(bridge, "1 + 1"), std::nullopt);
    EXPECT_EQ(called(bridge, "function(){ return 1; }", "[]"), std::nullopt);
}

TEST_F(ProbeWebBridgeTest, EvaluationsGiveTheirValueOrNothing) {
    const auto bridge = loaded("<html><body><script>window.n=41;</script></body></html>");
    struct Case {
        const char* expression;
        std::optional<std::string> value;
    };
    const Case cases[] = {
        {"window.n + 1", "42"},
        {"({a: [1, 'two'], b: null})", R"({"a":[1,"two"],"b":null})"},
        {"undefined", "null"},
        {"(function(){ throw new Error('broken'); })()", std::nullopt},
        {"window.missing.field", std::nullopt},
        {"1 +", std::nullopt},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.expression);
        EXPECT_EQ(evaluated(bridge, testCase.expression), testCase.value);
    }
}

TEST_F(ProbeWebBridgeTest, CallsHandTheirArgumentsOverAsLiteralsAndAwaitWhatTheyReturn) {
    ProbeWebTimings quick;
    quick.evaluation = 1500ms;
    const auto bridge = loaded("<html><body></body></html>", quick);
    struct Case {
        const char* name;
        const char* function;
        const char* arguments;
        std::optional<std::string> value;
    };
    const Case cases[] = {
        {"values in, value out", "function(a, b){ return [a + 1, b]; }",
         R"([1, "'); throw 1; ('</script>"])", R"([2,"'); throw 1; ('</script>"])"},
        {"a settled promise",
         "function(x){ return new Promise(function(done){ setTimeout(function(){ done(x * 2); }, "
         "60); }); }",
         "[21]", "42"},
        {"an async function", "async function(x){ await null; return x.length; }", R"(["abc"])",
         "3"},
        {"a rejection", "function(){ return Promise.reject(new Error('no')); }", "[]",
         std::nullopt},
        {"a throw", "function(){ throw new Error('broken'); }", "[]", std::nullopt},
        {"no function at all", "42", "[]", std::nullopt},
        {"arguments that are no array", "function(x){ return x; }", R"({"x": 1})", std::nullopt},
        {"source that does not parse", "function(", "[]", std::nullopt},
        {"a promise that never settles", "function(){ return new Promise(function(){}); }", "[]",
         std::nullopt},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const auto started = executor.now();
        EXPECT_EQ(called(bridge, testCase.function, testCase.arguments), testCase.value);
        EXPECT_LT(executor.now() - started, quick.evaluation + 2s);
    }
    // Nothing of the calls stays behind in the page.
    EXPECT_EQ(evaluated(bridge, "Object.getOwnPropertyNames(window).filter(function(n){ return "
                                "n.indexOf('__vorlaneProbeCall') === 0; }).length"),
              "0");
}

TEST_F(ProbeWebBridgeTest, ABridgeOverAViewLeavesItsPageAndSizeAsTheyAre) {
    EXPECT_EQ(ProbeWebBridge::over(nullptr, executor), nullptr);
    WebCanvasConfiguration configuration;
    configuration.scheme = assetURLScheme();
    configuration.answer = [](const WebSchemeRequest&) -> std::optional<WebSchemeResponse> {
        return std::nullopt;
    };
    const auto view = WebCanvasView::make(std::move(configuration));
    view->setCanvasSize({100, 20}, 1.0);
    view->loadHtml("<html><body>owned elsewhere</body></html>", fixtureBase);
    ASSERT_TRUE(waitUntil([&] { return view->loadsFinished() > 0; }, 20s));
    const auto bridge = ProbeWebBridge::over(view, executor);
    ASSERT_NE(bridge, nullptr);
    EXPECT_FALSE(bridge->isLoading());
    EXPECT_EQ(evaluated(bridge, "[window.innerWidth, window.innerHeight]"), "[100,20]");
    EXPECT_EQ(evaluated(bridge, "document.body.textContent"), "\"owned elsewhere\"");
    EXPECT_EQ(called(bridge, "function(x){ return x + 1; }", "[41]"), "42");
}

} // namespace
} // namespace vorlane::platform
