// The sealed canvas on the real engine (offscreen): a page it loads cannot navigate away, reach
// the network, open a dialog, a window or a download, take the focus or keep data, and its engine
// writes nothing beside the program that runs its pages; the host's calls hand values over and
// bring values back; its pictures reach the UI kit's canvas view beneath the views drawn over it.
#include "Hosting/Canvas/CanvasContentRuleList.h"
#include "Platform/Ipc/ProcessTree.h"
#include "Platform/Scheduling/QtExecutor.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/UI/CanvasHostView.h"
#include "Platform/UI/Layer.h"
#include "Platform/UI/Panel.h"
#include "Platform/Web/CanvasWebViewFactory.h"
#include "tests/PlatformWeb/Support/WebTestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QWindow>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace vorlane::platform {
namespace {

using namespace std::chrono_literals;
using testing::LoopbackListener;
using testing::waitUntil;

const std::string base = "vorlane-asset://canvas/";
const std::string held = std::string(64, 'a');

// Serves a few documents by their last path component, as the asset scheme would.
WebSchemeAnswer answerFrom(std::map<std::string, std::string> documents,
                           std::shared_ptr<int> asked = nullptr) {
    return [documents = std::move(documents),
            asked](const WebSchemeRequest& request) -> std::optional<WebSchemeResponse> {
        if (asked) {
            ++*asked;
        }
        std::string path = request.url.substr(request.url.find("//") + 2);
        path = path.substr(path.find('/') + 1);
        path = path.substr(0, path.find('?'));
        const auto found = documents.find(path);
        if (found == documents.end()) {
            return std::nullopt;
        }
        WebSchemeResponse response;
        response.headers = {{"Content-Type", "text/html"}};
        response.body = found->second;
        return response;
    };
}

CanvasWebView loaded(const std::string& html, std::map<std::string, std::string> documents = {},
                     std::string pageScript = "") {
    CanvasWebView canvas =
        CanvasWebViewFactory::makeWebView(answerFrom(std::move(documents)), std::move(pageScript),
                                          vorlane::CanvasContentRuleList::encoded());
    canvas.view->setCanvasSize({200, 40}, 1.0);
    canvas.view->loadHtml(html, base);
    EXPECT_TRUE(waitUntil([&] { return !canvas.view->isLoading(); }, 15s))
        << "the page did not load";
    return canvas;
}

WebScriptResult evaluated(WebCanvasView& view, const std::string& expression) {
    std::optional<WebScriptResult> result;
    view.evaluate(expression, [&](WebScriptResult r) { result = std::move(r); });
    EXPECT_TRUE(waitUntil([&] { return result.has_value(); }, 10s)) << expression;
    return result.value_or(WebScriptResult{});
}

std::string valueOf(WebCanvasView& view, const std::string& expression) {
    const WebScriptResult result = evaluated(view, expression);
    EXPECT_EQ(result.outcome, WebScriptResult::Outcome::value)
        << expression << ": " << result.error;
    return result.valueJson;
}

TEST(WebCanvasSeal, ServesThePageAsTheRootDocumentOfItsBaseURL) {
    auto canvas = loaded("<!doctype html><html><body>canvas</body></html>");
    EXPECT_EQ(canvas.view->url(), base);
    EXPECT_EQ(valueOf(*canvas.view, "location.href"), "\"" + base + "\"");
    EXPECT_EQ(valueOf(*canvas.view, "document.body.textContent"), "\"canvas\"");
    EXPECT_TRUE(canvas.policy->hasAllowedMainFrameNavigation());
}

TEST(WebCanvasSeal, RunsThePageScriptInThePagesOwnWorld) {
    auto canvas = loaded("<!doctype html><html><body><script>window.__pageOwn=2;</script></body>"
                         "</html>",
                         {}, "window.__fromScript = function(){ return window.__pageOwn + 1; };");
    EXPECT_EQ(valueOf(*canvas.view, "window.__fromScript()"), "3");
}

TEST(WebCanvasSeal, CancelsEveryNavigationAwayAndThePageStays) {
    LoopbackListener listener;
    const std::string web = "http://127.0.0.1:" + std::to_string(listener.port()) + "/away";
    const std::vector<std::string> targets = {"vorlane-asset://canvas/other",
                                              "vorlane-asset://elsewhere/", web};
    for (const std::string& target : targets) {
        SCOPED_TRACE(target);
        auto canvas = loaded("<!doctype html><html><body><script>window.__marker='first';"
                             "</script></body></html>",
                             {{"other", "<html><body>other</body></html>"}});
        const auto before = canvas.view->refusals().cancelledNavigations;
        (void)valueOf(*canvas.view, "(location.assign('" + target + "'), true)");
        EXPECT_TRUE(
            waitUntil([&] { return canvas.view->refusals().cancelledNavigations > before; }, 10s));
        EXPECT_EQ(valueOf(*canvas.view, "window.__marker"), "\"first\"");
        EXPECT_EQ(canvas.view->url(), base);
    }
    EXPECT_EQ(listener.connections(), 0);
}

TEST(WebCanvasSeal, AFrameInsideMayLoadAnAssetDocument) {
    auto canvas = loaded("<!doctype html><html><body><iframe id=f src='" + base + held +
                             "'></iframe></body></html>",
                         {{held, "<html><body>framed</body></html>"}});
    EXPECT_TRUE(waitUntil(
        [&] {
            return valueOf(*canvas.view,
                           "(function(){try{return document.getElementById('f')."
                           "contentDocument.body.textContent;}catch(e){return null;}})()") ==
                   "\"framed\"";
        },
        10s));
}

TEST(WebCanvasSeal, NoRequestOfAnyKindReachesALoopbackListener) {
    LoopbackListener listener;
    const std::string origin = "http://127.0.0.1:" + std::to_string(listener.port());
    const std::string page = "<!doctype html><html><head><link rel=stylesheet href='" + origin +
                             "/sheet.css'><style>#bg{width:8px;height:8px;background-image:url(" +
                             origin + "/bg.png)}</style></head><body><img src='" + origin +
                             "/img.png'><div id=bg></div>" + "<iframe src='" + origin +
                             "/frame'></iframe><iframe name=target></iframe>" +
                             "<form id=form action='" + origin +
                             "/form' method=post target=target><input name=a value=b></form>" +
                             "<script>"
                             "fetch('" +
                             origin +
                             "/fetch').catch(function(){});"
                             "var x=new XMLHttpRequest();x.open('GET','" +
                             origin +
                             "/xhr');x.send();"
                             "try{new WebSocket('ws://127.0.0.1:" +
                             std::to_string(listener.port()) +
                             "/ws');}"
                             "catch(e){}"
                             "try{navigator.sendBeacon('" +
                             origin +
                             "/beacon','x');}catch(e){}"
                             "try{new EventSource('" +
                             origin +
                             "/events');}catch(e){}"
                             "document.getElementById('form').submit();"
                             "</script></body></html>";
    auto canvas = loaded(page);
    // Each kind is either refused by the interceptor or cancelled as a navigation; the page's
    // requests are all sent once it has loaded.
    EXPECT_TRUE(waitUntil(
        [&] {
            const auto& refused = canvas.view->refusals();
            return refused.blockedRequests >= 6 && refused.cancelledNavigations >= 2;
        },
        15s))
        << "blocked " << canvas.view->refusals().blockedRequests << ", cancelled "
        << canvas.view->refusals().cancelledNavigations;
    // Whatever was let through would have connected by the time the page answers again.
    (void)valueOf(*canvas.view, "true");
    EXPECT_EQ(listener.connections(), 0);
}

TEST(WebCanvasSeal, ShowsNoDialogWindowOrDownloadAndTakesNoFocus) {
    auto canvas = loaded(
        "<!doctype html><html><body><input id=field><script>"
        "window.__alert=String(alert('a'));window.__confirm=confirm('c');"
        "window.__prompt=prompt('p','d');"
        "window.__opened=window.open('" +
            base + held +
            "','_blank');"
            "document.getElementById('field').focus();window.focus();"
            "var a=document.createElement('a');a.href='" +
            base + held +
            "';a.download='vorlane-canvas-download.bin';document.body.appendChild(a);a.click();"
            "</script></body></html>",
        {{held, "<html><body>x</body></html>"}});
    EXPECT_EQ(valueOf(*canvas.view, "[window.__alert, window.__confirm, window.__prompt, "
                                    "window.__opened]"),
              R"(["undefined",false,null,null])");
    EXPECT_EQ(canvas.view->refusals().dialogs, 3u);
    EXPECT_FALSE(canvas.view->hasKeyboardFocus());
    EXPECT_EQ(QGuiApplication::focusWindow(), nullptr);
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        EXPECT_FALSE(window->isExposed()) << window->objectName().toStdString();
    }
    const QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    EXPECT_FALSE(QFileInfo::exists(QDir(downloads).filePath("vorlane-canvas-download.bin")));
}

TEST(WebCanvasSeal, KeepsNoCookiesOrStorageForTheNextCanvas) {
    {
        auto first = loaded("<!doctype html><html><body></body></html>");
        EXPECT_EQ(valueOf(*first.view, "(localStorage.setItem('kept','yes'), "
                                       "document.cookie='kept=yes', localStorage.getItem('kept'))"),
                  "\"yes\"");
    }
    auto second = loaded("<!doctype html><html><body></body></html>");
    EXPECT_EQ(valueOf(*second.view, "[localStorage.getItem('kept'), document.cookie]"),
              R"([null,""])");
}

// The folder of the program the engine runs its pages in (the build's, or an installed copy's),
// and what it holds: names, kinds and modes, as this test program found it before any page ran.
const std::filesystem::path pageProgram = VORLANE_WEB_PROCESS_PROGRAM;
std::set<std::string> entriesBeside(const std::filesystem::path& program) {
    std::set<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(program.parent_path())) {
        const auto status = entry.symlink_status();
        char mode[8];
        std::snprintf(mode, sizeof mode, "%o", static_cast<unsigned>(status.permissions()));
        found.insert(entry.path().filename().string() + " (kind " +
                     std::to_string(static_cast<int>(status.type())) + ", mode " + mode + ")");
    }
    return found;
}
const std::set<std::string> besideThePageProgramAtStart = entriesBeside(pageProgram);

// A build, or an installed copy, may be one its user only reads: the engine's page process reads
// beside itself and leaves the folder as it was.
TEST(WebCanvasSeal, WritesNothingBesideTheProgramThatRunsItsPages) {
    auto canvas = loaded("<!doctype html><html><body>canvas</body></html>");
    EXPECT_EQ(valueOf(*canvas.view, "document.body.textContent"), "\"canvas\"");
    const auto processes = descendantProcesses(::getpid());
    EXPECT_TRUE(std::any_of(processes.begin(), processes.end(),
                            [](pid_t process) { return processProgram(process) == pageProgram; }))
        << "no page ran in " << pageProgram;
    const auto now = entriesBeside(pageProgram);
    std::vector<std::string> changed;
    std::set_symmetric_difference(now.begin(), now.end(), besideThePageProgramAtStart.begin(),
                                  besideThePageProgramAtStart.end(), std::back_inserter(changed));
    std::string named;
    for (const auto& entry : changed) {
        named += (named.empty() ? "" : "; ") + entry + (now.contains(entry) ? " made" : " gone");
    }
    EXPECT_TRUE(changed.empty()) << "beside " << pageProgram << ": " << named;
}

TEST(WebCanvasScheme, CarriesTheOwnersRangeAnswersAndFailsTheOnesTheEngineCannotCarry) {
    const QString folder = QDir::temp().filePath(
        QStringLiteral("vorlane-web-ranges-%1").arg(QCoreApplication::applicationPid()));
    QDir().mkpath(folder);
    const QString file = QDir(folder).filePath(QStringLiteral("asset"));
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("0123456789");
    }
    struct Case {
        const char* name;
        const char* path;
        const char* range; // "" for none
        // What the owner answers.
        int status;
        const char* contentRange;
        std::uint64_t offset;
        std::uint64_t length;
        // What the page receives (status 0: the request failed).
        int seenStatus;
        const char* seenContentRange;
        const char* seenBody;
    };
    const Case cases[] = {
        {"no range: the whole", "file", "", 200, nullptr, 0, 10, 200, nullptr, "0123456789"},
        {"an open range", "file", "bytes=5-", 206, "bytes 5-9/10", 5, 5, 206, "bytes 5-9/10",
         "56789"},
        {"one byte", "file", "bytes=0-0", 206, "bytes 0-0/10", 0, 1, 206, "bytes 0-0/10", "0"},
        {"a suffix", "file", "bytes=-3", 206, "bytes 7-9/10", 7, 3, 206, "bytes 7-9/10", "789"},
        {"a range the owner does not take: the whole", "file", "bytes=9-3", 200, nullptr, 0, 10,
         200, nullptr, "0123456789"},
        {"past the end", "file", "bytes=10-", 416, "bytes */10", 0, 0, 0, nullptr, ""},
        {"past the end in a spelling only the engine reads", "file", "BYTES=10-", 200, nullptr, 0,
         10, 0, nullptr, ""},
        {"bytes of the answer itself", "bytes", "bytes=2-3", 206, "bytes 2-3/10", 0, 0, 206,
         "bytes 2-3/10", "23"},
    };
    std::map<std::string, const Case*> byRange;
    for (const auto& testCase : cases) {
        byRange[std::string(testCase.path) + "|" + testCase.range] = &testCase;
    }
    const std::string filePath = file.toStdString();
    WebSchemeAnswer answer =
        [&](const WebSchemeRequest& request) -> std::optional<WebSchemeResponse> {
        const std::string path = request.url.substr(request.url.rfind('/') + 1);
        const auto found = byRange.find(path + "|" + request.header("range").value_or(""));
        if (found == byRange.end()) {
            return std::nullopt;
        }
        const Case& c = *found->second;
        WebSchemeResponse response;
        response.status = c.status;
        response.headers = {{"Content-Type", "text/plain"}};
        if (c.contentRange) {
            response.headers.push_back({"Content-Range", c.contentRange});
        }
        if (c.status == 416) {
            return response;
        }
        if (path == "bytes") {
            response.body = std::string("23");
        } else {
            response.body = WebFileRange{filePath, c.offset, c.length};
        }
        return response;
    };
    CanvasWebView canvas = CanvasWebViewFactory::makeWebView(
        std::move(answer), "", vorlane::CanvasContentRuleList::encoded());
    canvas.view->loadHtml(
        "<!doctype html><html><body><script>"
        "window.__get=function(path,range){return new Promise(function(done){"
        "var q=new XMLHttpRequest();q.open('GET','/'+path);"
        "if(range){q.setRequestHeader('Range',range);}"
        "q.onload=function(){done([q.status,q.getResponseHeader('Content-Range'),"
        "q.responseText]);};q.onerror=function(){done([0,null,'']);};q.send();});};"
        "</script></body></html>",
        base);
    ASSERT_TRUE(waitUntil([&] { return !canvas.view->isLoading(); }, 15s));
    QtExecutor executor;
    setMainExecutor(&executor);
    struct Restore {
        ~Restore() { setMainExecutor(nullptr); }
    } restore;
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        std::weak_ptr<WebCanvasView> view = canvas.view;
        const std::string arguments = nlohmann::json::array({testCase.path, testCase.range}).dump();
        auto handle = spawn(executor, [view, arguments, &executor] {
            return WebCanvasView::callAsyncFunction(view, "__get", arguments, executor, 10s, 20ms);
        });
        ASSERT_TRUE(waitUntil([&] { return handle.isFinished(); }, 15s));
        const WebScriptResult result = handle.result();
        ASSERT_EQ(result.outcome, WebScriptResult::Outcome::value) << result.error;
        const auto seen = nlohmann::json::parse(result.valueJson);
        EXPECT_EQ(seen[0], testCase.seenStatus);
        if (testCase.seenContentRange) {
            EXPECT_EQ(seen[1], testCase.seenContentRange);
        } else {
            EXPECT_TRUE(seen[1].is_null()) << seen[1];
        }
        EXPECT_EQ(seen[2], testCase.seenBody);
    }
    QDir(folder).removeRecursively();
}

TEST(WebCanvasHostCalls, HandArgumentsOverAsValuesAndBringResultsBack) {
    auto canvas = loaded("<!doctype html><html><body><script>"
                         "window.__echo=function(){return Array.prototype.slice.call(arguments);};"
                         "window.__fail=function(){throw new Error('broken');};"
                         "</script></body></html>");
    struct Case {
        const char* name;
        const char* function;
        const char* arguments;
        WebScriptResult::Outcome outcome;
        const char* value;
    };
    const Case cases[] = {
        {"numbers, booleans and null", "__echo", "[1, 0.25, true, null]",
         WebScriptResult::Outcome::value, "[1,0.25,true,null]"},
        {"text that looks like script stays text", "__echo",
         R"(["'); alert(1); ('", "</script>", "\u2028"])", WebScriptResult::Outcome::value,
         "[\"'); alert(1); ('\",\"</script>\",\"\u2028\"]"},
        {"a throwing function", "__fail", "[]", WebScriptResult::Outcome::thrown, nullptr},
        {"a missing function", "__absent", "[]", WebScriptResult::Outcome::failed, nullptr},
        {"a name that is script", "__echo'](); alert(1); window['x", "[]",
         WebScriptResult::Outcome::failed, nullptr},
        {"arguments that are no array", "__echo", "{\"a\":1}", WebScriptResult::Outcome::failed,
         nullptr},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        std::optional<WebScriptResult> result;
        canvas.view->callFunction(testCase.function, testCase.arguments,
                                  [&](WebScriptResult r) { result = std::move(r); });
        ASSERT_TRUE(waitUntil([&] { return result.has_value(); }, 10s));
        EXPECT_EQ(result->outcome, testCase.outcome) << result->error;
        if (testCase.value) {
            EXPECT_EQ(nlohmann::json::parse(result->valueJson),
                      nlohmann::json::parse(testCase.value));
        }
    }
    EXPECT_EQ(canvas.view->refusals().dialogs, 0u);
}

TEST(WebCanvasHostCalls, AwaitAPromiseOrGiveUpAtTheTimeOut) {
    auto canvas = loaded("<!doctype html><html><body><script>"
                         "window.__later=function(v){return new Promise(function(ok){"
                         "setTimeout(function(){ok(v*2);},50);});};"
                         "window.__never=function(){return new Promise(function(){});};"
                         "window.__refuse=function(){return Promise.reject('no');};"
                         "window.__plain=function(){return 'now';};"
                         "</script></body></html>");
    QtExecutor executor;
    setMainExecutor(&executor);
    struct Restore {
        ~Restore() { setMainExecutor(nullptr); }
    } restore;
    struct Case {
        const char* function;
        WebScriptResult::Outcome outcome;
        const char* value;
    };
    const Case cases[] = {
        {"__later", WebScriptResult::Outcome::value, "42"},
        {"__plain", WebScriptResult::Outcome::value, "\"now\""},
        {"__refuse", WebScriptResult::Outcome::thrown, nullptr},
        {"__never", WebScriptResult::Outcome::timedOut, nullptr},
        {"__absent", WebScriptResult::Outcome::failed, nullptr},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.function);
        std::weak_ptr<WebCanvasView> view = canvas.view;
        std::string function = testCase.function;
        auto handle = spawn(executor, [view, function, &executor] {
            return WebCanvasView::callAsyncFunction(view, function, "[21]", executor, 1500ms, 20ms);
        });
        ASSERT_TRUE(waitUntil([&] { return handle.isFinished(); }, 10s));
        const WebScriptResult result = handle.result();
        EXPECT_EQ(result.outcome, testCase.outcome) << result.error;
        if (testCase.value) {
            EXPECT_EQ(result.valueJson, testCase.value);
        }
    }
}

TEST(WebCanvasFrames, PaintBeneathTheViewsOverTheCanvasAndInThePanelsDrawing) {
    auto canvas = loaded("<!doctype html><html><body style='margin:0;background:rgb(10,200,30)'>"
                         "</body></html>");
    Panel panel(PanelStyle{}, Rect{{0, 0}, {200, 40}});
    auto host = std::make_shared<CanvasHostView>(Rect{{0, 0}, {200, 40}});
    panel.contentView()->addSubview(host);
    auto over = std::make_shared<View>(Rect{{0, 0}, {20, 20}});
    over->layer()->setBackgroundColor(SRGBColor{1.0, 0.0, 0.0, 1.0});
    panel.contentView()->addSubview(over);
    host->setSource(canvas.view);
    const auto green = [](std::uint32_t pixel) {
        return redOf(pixel) < 40 && greenOf(pixel) > 170 && blueOf(pixel) < 60;
    };
    ASSERT_TRUE(waitUntil(
        [&] {
            return canvas.view->lastFrame() && canvas.view->lastFrame()->width == 200 &&
                   green(canvas.view->lastFrame()->pixelAtPoint({100, 20}));
        },
        15s));
    EXPECT_GT(host->framesShown(), 0u);
    panel.display();
    const Bitmap& drawn = panel.lastDrawn();
    EXPECT_TRUE(green(drawn.pixelAtPoint({100, 20}))) << std::hex << drawn.pixelAtPoint({100, 20});
    const std::uint32_t covered = drawn.pixelAtPoint({10, 10});
    EXPECT_TRUE(redOf(covered) > 200 && greenOf(covered) < 40) << std::hex << covered;
    // The canvas never takes the mouse: the view beneath it does.
    EXPECT_EQ(panel.contentView()->hitTest({100, 20}), panel.contentView().get());
}

TEST(WebCanvasFrames, StopWhileThePageRestsAndFollowWhatItDraws) {
    auto canvas = loaded("<!doctype html><html><body style='margin:0;background:#000'><script>"
                         "window.__frames=function(n){return new Promise(function(done){"
                         "var left=n;function step(){if(--left<=0){done(true);}else{"
                         "requestAnimationFrame(step);}}requestAnimationFrame(step);});};"
                         "</script></body></html>");
    auto host = std::make_shared<CanvasHostView>(Rect{{0, 0}, {100, 20}});
    host->setSource(canvas.view);
    ASSERT_TRUE(waitUntil(
        [&] { return canvas.view->lastFrame() && canvas.view->lastFrame()->width == 100; }, 15s));
    QtExecutor executor;
    setMainExecutor(&executor);
    struct Restore {
        ~Restore() { setMainExecutor(nullptr); }
    } restore;
    const auto animationFrames = [&](int count) {
        std::weak_ptr<WebCanvasView> view = canvas.view;
        const std::string arguments = "[" + std::to_string(count) + "]";
        auto handle = spawn(executor, [view, arguments, &executor] {
            return WebCanvasView::callAsyncFunction(view, "__frames", arguments, executor, 10s,
                                                    10ms);
        });
        EXPECT_TRUE(waitUntil([&] { return handle.isFinished(); }, 15s));
    };
    // Settled once the first frames after the load are in.
    animationFrames(10);
    const auto resting = canvas.view->framesPainted();
    const auto shown = host->framesShown();
    animationFrames(30);
    EXPECT_LE(canvas.view->framesPainted(), resting + 1) << "frames taken while nothing changed";
    // A change of what the page shows is a new picture.
    (void)valueOf(*canvas.view, "(document.body.style.background='rgb(255,255,255)', true)");
    ASSERT_TRUE(waitUntil(
        [&] {
            const auto& frame = canvas.view->lastFrame();
            return frame && greenOf(frame->pixelAtPoint({50, 10})) > 240;
        },
        15s));
    EXPECT_GT(canvas.view->framesPainted(), resting);
    // The view shows every picture the canvas took while it was its source.
    EXPECT_EQ(host->framesShown() - shown, canvas.view->framesPainted() - resting);
}

TEST(WebCanvasFrames, FollowTheHostViewsSize) {
    auto canvas = loaded("<!doctype html><html><body style='margin:0;background:#fff'>"
                         "</body></html>");
    auto host = std::make_shared<CanvasHostView>(Rect{{0, 0}, {120, 30}});
    host->setSource(canvas.view);
    ASSERT_TRUE(waitUntil(
        [&] { return canvas.view->lastFrame() && canvas.view->lastFrame()->width == 120; }, 15s));
    EXPECT_EQ(canvas.view->lastFrame()->height, 30);
    host->setFrame(Rect{{0, 0}, {64, 16}});
    host->layoutSubtreeIfNeeded();
    ASSERT_TRUE(waitUntil(
        [&] { return canvas.view->lastFrame() && canvas.view->lastFrame()->width == 64; }, 15s));
    EXPECT_EQ(canvas.view->lastFrame()->height, 16);
}

TEST(WebCanvasFrames, PaintAtTheDensityTheyAreShownAtWhileThePageKeepsItsSize) {
    auto canvas = loaded("<!doctype html><html><body style='margin:0'>"
                         "<div style='width:50px;height:20px;background:rgb(0,0,255)'></div>"
                         "</body></html>");
    canvas.view->setCanvasSize({100, 20}, 2.0);
    // The page's 50 CSS pixels are half the canvas's 100 points, whatever its pixels.
    const auto blue = [](std::uint32_t pixel) { return blueOf(pixel) > 200 && redOf(pixel) < 50; };
    ASSERT_TRUE(waitUntil(
        [&] {
            const auto& frame = canvas.view->lastFrame();
            return frame && frame->scale == 2.0 && frame->width == 200 && frame->height == 40 &&
                   blue(frame->pixelAtPoint({45, 10}));
        },
        15s));
    const Bitmap frame = *canvas.view->lastFrame();
    EXPECT_EQ(frame.pointSize(), (Size{100, 20}));
    EXPECT_FALSE(blue(frame.pixelAtPoint({55, 10}))) << std::hex << frame.pixelAtPoint({55, 10});
    EXPECT_EQ(valueOf(*canvas.view, "[window.innerWidth, window.innerHeight]"), "[100,20]");
}

} // namespace
} // namespace vorlane::platform
