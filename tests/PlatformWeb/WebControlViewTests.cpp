// What the self-checks build beside a canvas, on the real engine (offscreen): each view's own
// cookie store, which no other view shares and whose waits end on the store's reports; the
// lifted control view, which reaches a loopback listener a sealed view cannot; and scripts run
// as they are, their completion value brought back.
#include "Hosting/Canvas/CanvasContentRuleList.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/QtExecutor.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/Web/CanvasWebViewFactory.h"
#include "Platform/Web/WebCookieWaits.h"
#include "tests/PlatformWeb/Support/WebTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlane::platform {
namespace {

using namespace std::chrono_literals;
using testing::LoopbackListener;
using testing::waitUntil;

const std::string origin = "http://127.0.0.1/";

WebNavigationDecider allowAll() {
    return [](const WebNavigationAction&) { return WebNavigationVerdict::allow; };
}

WebSchemeAnswer nothingServed() {
    return [](const WebSchemeRequest&) { return std::nullopt; };
}

class WebControlViewTest : public ::testing::Test {
protected:
    // The executor must be installed before a test body makes a view or spawns a wait. TearDown
    // runs before the fixture's members are destroyed, so the global pointer is cleared while the
    // executor still exists.
    void SetUp() override { setMainExecutor(&executor); }
    void TearDown() override { setMainExecutor(nullptr); }

    // Polls the handle for up to 30s, well beyond the 10s that stored() and listed() allow their
    // own waits. A store that stays silent therefore shows up as false or nullopt from the wait,
    // not as a timeout here.
    template <typename T> T finished(TaskHandle<T>& handle) {
        EXPECT_TRUE(waitUntil([&] { return handle.isFinished(); }, 30s));
        return handle.result();
    }

    // The lambda copies the view and the cookie, so the spawned work does not lean on the caller's
    // references; it takes only the executor through the fixture.
    bool stored(const std::shared_ptr<WebCanvasView>& view, WebCookie cookie) {
        auto handle = spawn(executor, [this, view, cookie] {
            return storeCookieAwaited(view, cookie, origin, executor, 10s, 25ms);
        });
        return finished(handle);
    }

    // The marker is the name of a cookie expected in the store. A list comes back once the marker
    // is there, and nullopt if the time runs out first, so an empty optional is not the same as an
    // empty store.
    std::optional<std::vector<WebCookie>> listed(const std::shared_ptr<WebCanvasView>& view,
                                                 std::string marker) {
        auto handle = spawn(executor, [this, view, marker] {
            return listCookiesAwaited(view, marker, executor, 10s, 25ms);
        });
        return finished(handle);
    }

    QtExecutor executor;
};

// A missing list also gives false. A test that expects a name to be absent must first check that
// it has a list at all.
bool names(const std::optional<std::vector<WebCookie>>& cookies, const std::string& name) {
    if (!cookies) {
        return false;
    }
    for (const auto& cookie : *cookies) {
        if (cookie.name == name) {
            return true;
        }
    }
    return false;
}

std::shared_ptr<WebCanvasView> sealedCanvas() {
    return CanvasWebViewFactory::makeWebView(nothingServed(), "",
                                             vorlane::CanvasContentRuleList::encoded())
        .view;
}

std::string imagePage(int port) {
    return "<!doctype html><html><body><img src=\"http://127.0.0.1:" + std::to_string(port) +
           "/reach\"></body></html>";
}

TEST_F(WebControlViewTest, EachViewsCookieStoreIsItsOwn) {
    const auto a = sealedCanvas();
    const auto b = sealedCanvas();
    ASSERT_TRUE(stored(a, {"only-in-a", "a", "127.0.0.1", "/"}));
    const auto inA = listed(a, "only-in-a");
    EXPECT_TRUE(names(inA, "only-in-a"));
    // B's list is read once B's own cookie is in it, so an unanswered store cannot pass.
    ASSERT_TRUE(stored(b, {"only-in-b", "b", "127.0.0.1", "/"}));
    const auto inB = listed(b, "only-in-b");
    // Without this, a nullopt list would satisfy the next expectation for the wrong reason.
    ASSERT_TRUE(inB.has_value());
    EXPECT_FALSE(names(inB, "only-in-a"));
    EXPECT_FALSE(names(a->cookies(), "only-in-b"));
}

TEST_F(WebControlViewTest, AStoredCookieReplacesTheOneOfTheSameNameDomainAndPath) {
    const auto view = sealedCanvas();
    ASSERT_TRUE(stored(view, {"kept", "first", "127.0.0.1", "/"}));
    ASSERT_TRUE(stored(view, {"kept", "second", "127.0.0.1", "/"}));
    // An assertion, not an expectation, because front() below needs a cookie to be there.
    ASSERT_EQ(view->cookies().size(), 1u);
    EXPECT_EQ(view->cookies().front().value, "second");
}

TEST_F(WebControlViewTest, TheWaitsEndWhenTheStoreNeverReports) {
    const auto view = sealedCanvas();
    // The engine keeps no cookies for the canvas's own scheme and says nothing of it.
    auto handle = spawn(executor, [this, view] {
        // Calls the wait directly, since stored() would pass the loopback origin; the 2s limit
        // also keeps the expected failure short.
        return storeCookieAwaited(view, {"refused", "x", "canvas", "/"}, "vorlane-asset://canvas/",
                                  executor, 2s, 25ms);
    });
    EXPECT_FALSE(finished(handle));
    EXPECT_FALSE(names(view->cookies(), "refused"));
    auto list = spawn(executor, [this, view] {
        return listCookiesAwaited(view, "never-stored", executor, 1s, 25ms);
    });
    EXPECT_FALSE(finished(list).has_value());
}

TEST_F(WebControlViewTest, ALiftedViewReachesAListenerTheSealedCanvasCannot) {
    LoopbackListener sealedListener;
    const auto canvas = sealedCanvas();
    canvas->loadHtml(imagePage(sealedListener.port()), "vorlane-asset://canvas/");
    // Proving that nothing connects takes the whole 3s. The blocked count that follows shows the
    // request was tried and refused, not that the page failed to load.
    EXPECT_FALSE(waitUntil([&] { return sealedListener.connections() > 0; }, 3s));
    EXPECT_GT(canvas->refusals().blockedRequests, 0u);

    LoopbackListener liftedListener;
    const auto lifted =
        WebCanvasView::make(liftedControlConfiguration(allowAll(), nothingServed(), std::nullopt));
    // The page and base URL match the sealed case, so the differing outcome comes from how the
    // view was made.
    lifted->loadHtml(imagePage(liftedListener.port()), "vorlane-asset://canvas/");
    EXPECT_TRUE(waitUntil([&] { return liftedListener.connections() > 0; }, 15s));
}

TEST_F(WebControlViewTest, TheRuleListAloneStillDeniesALiftedView) {
    LoopbackListener listener;
    const auto lifted = WebCanvasView::make(liftedControlConfiguration(
        allowAll(), nothingServed(),
        WebBlockRules::compile(vorlane::CanvasContentRuleList::encoded())));
    lifted->loadHtml(imagePage(listener.port()), "vorlane-asset://canvas/");
    // Waits for the load to end first, so a slow start does not use up the 3s in which a
    // connection could appear.
    EXPECT_TRUE(waitUntil([&] { return !lifted->isLoading(); }, 15s));
    EXPECT_FALSE(waitUntil([&] { return listener.connections() > 0; }, 3s));
    EXPECT_GT(lifted->refusals().blockedRequests, 0u);
}

TEST_F(WebControlViewTest, AWideOpenViewLoadsAnHttpURLTheCanvasRefuses) {
    LoopbackListener listener;
    const std::string url = "http://127.0.0.1:" + std::to_string(listener.port()) + "/open";
    const auto canvas = sealedCanvas();
    canvas->loadURL(url);
    // Both views share one listener, so its count must still be zero here for the later connection
    // to be credited to the open view.
    EXPECT_FALSE(waitUntil([&] { return listener.connections() > 0; }, 3s));

    const auto open =
        WebCanvasView::make(liftedControlConfiguration(allowAll(), std::nullopt, std::nullopt));
    open->loadURL(url);
    EXPECT_TRUE(waitUntil([&] { return listener.connections() > 0; }, 15s));
}

TEST_F(WebControlViewTest, AScriptRunsAsItIsAndBringsBackItsCompletionValue) {
    const auto canvas = sealedCanvas();
    // The page forbids every script of its own; the host's still runs.
    canvas->loadHtml("<!doctype html><html><head><meta http-equiv=\"Content-Security-Policy\" "
                     "content=\"script-src 'none'\"></head><body></body></html>",
                     "vorlane-asset://canvas/");
    ASSERT_TRUE(waitUntil([&] { return !canvas->isLoading(); }, 15s));
    struct Case {
        std::string script;
        std::optional<std::string> answer;
    };
    // Answers are JSON text: the number comes back as 2, while the string keeps its quotes. A
    // throw, a syntax error and undefined all come back as nullopt.
    const std::vector<Case> cases = {
        {"var x = 1; x + 1", "2"},
        {"alert('a'); confirm('b'); prompt('c'); 'ran'", "\"ran\""},
        {"window.__flag === true", "false"},
        {"throw new Error('no')", std::nullopt},
        {"undefined", std::nullopt},
        {"this is not script", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        // Arrival is tracked apart from the answer, because nullopt is itself an expected answer.
        bool came = false;
        std::optional<std::string> answer;
        canvas->evaluateScript(c.script, [&](std::optional<std::string> value) {
            came = true;
            answer = std::move(value);
        });
        ASSERT_TRUE(waitUntil([&] { return came; }, 10s));
        EXPECT_EQ(answer, c.answer);
    }
    // One script opens an alert, a confirm and a prompt, one refusal each, and still runs on to
    // its last value.
    EXPECT_EQ(canvas->refusals().dialogs, 3u);
}

} // namespace
} // namespace vorlane::platform
