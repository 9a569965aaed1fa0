// A canvas page asks the engine for animation frames only while something on it moves: a solid
// colour, a still vector image, a shader at speed 0 or one the graphics cannot draw ask for
// none; an animating shader and an animated vector image ask on every frame until the host
// conceals the page, and again once it is revealed. Whether a page asks is read from the page
// itself: a counter is put in front of the window's requestAnimationFrame (which the page's
// script looks up at each call) while the test's own chain of ten frames runs, so a page that
// keeps a loop of its own is seen asking within that span.
#include "Hosting/Canvas/CanvasContentRuleList.h"
#include "Hosting/Canvas/CanvasPages.h"
#include "Hosting/Media/AssetSchemeHandler.h"
#include "Platform/Crypto/Sha256.h"
#include "Platform/Web/CanvasWebViewFactory.h"
#include "tests/PlatformWeb/Support/AssetStoreAnswer.h"
#include "tests/PlatformWeb/Support/WebTestSupport.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vorlane::platform {
namespace {

using namespace std::chrono_literals;
using testing::waitUntil;

const std::string motionBase = std::string(AssetSchemeHandler::scheme) + "://media/";

constexpr const char* motionStillSvg =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 80 20\">"
    "<rect width=\"80\" height=\"20\" fill=\"#3366cc\"/></svg>";
constexpr const char* motionAnimatedSvg =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 80 20\">"
    "<rect width=\"80\" height=\"20\" fill=\"#3366cc\">"
    "<animate attributeName=\"opacity\" values=\"1;0.2;1\" dur=\"1s\" "
    "repeatCount=\"indefinite\"/></rect></svg>";

// The stored files, each named by its hash.
class MotionStore {
public:
    MotionStore() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "vorlane-motion-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) {
            folder_ = pattern;
        }
    }
    ~MotionStore() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    std::string put(const std::string& bytes) {
        const std::string hash = sha256Hex(bytes);
        std::ofstream(folder_ / hash, std::ios::binary) << bytes;
        return hash;
    }
    const std::filesystem::path& folder() const { return folder_; }

private:
    std::filesystem::path folder_;
};

std::optional<std::string> motionAnswer(WebCanvasView& view, const std::string& script) {
    std::optional<std::optional<std::string>> answer;
    view.evaluateScript(script, [&answer](std::optional<std::string> value) { answer = value; });
    EXPECT_TRUE(waitUntil([&] { return answer.has_value(); }, 10s)) << script;
    return answer.value_or(std::nullopt);
}

// True once the page says it moves, within ten seconds.
bool startsMoving(WebCanvasView& view) {
    return waitUntil(
        [&] {
            return motionAnswer(view, "window.__vorlaneMoving===true") ==
                   std::optional<std::string>("true");
        },
        10s);
}

CanvasWebView motionPage(const MotionStore& store, const std::set<std::string>& hashes,
                         const std::string& html) {
    CanvasWebView canvas = CanvasWebViewFactory::makeWebView(
        testing::assetStoreAnswer(store.folder(), hashes), CanvasUserScript::source(),
        vorlane::CanvasContentRuleList::encoded());
    canvas.view->setCanvasSize({120, 30}, 1.0);
    canvas.view->loadHtml(html, motionBase);
    EXPECT_TRUE(waitUntil([&] { return !canvas.view->isLoading(); }, 15s));
    return canvas;
}

// The frames the page asked for while ten frames of the test's own went by.
int framesAskedOverTenFrames(WebCanvasView& view) {
    const auto started = motionAnswer(
        view, "(function(){var kept=window.__testKept||window.requestAnimationFrame.bind(window);"
              "window.__testKept=kept;window.__testAsked=0;window.__testSeen=0;"
              "window.requestAnimationFrame=function(callback){window.__testAsked+=1;"
              "return kept(callback);};var tick=function(){window.__testSeen+=1;"
              "if(window.__testSeen<10){kept(tick);}};kept(tick);return true;})()");
    EXPECT_EQ(started, std::optional<std::string>("true"));
    EXPECT_TRUE(waitUntil(
        [&] {
            return motionAnswer(view, "window.__testSeen>=10") ==
                   std::optional<std::string>("true");
        },
        10s))
        << "the engine ran no frames";
    const auto asked = motionAnswer(view, "window.__testAsked");
    return asked ? std::atoi(asked->c_str()) : -1;
}

bool motionHasWebGL(WebCanvasView& view) {
    return motionAnswer(view, "!!document.createElement('canvas').getContext('webgl')") ==
           std::optional<std::string>("true");
}

std::string motionShaderCall(int speedPercent) {
    return "window.__vorlaneSetShader(0.1,0.1,0.2,1,0.3,0.1,0.4,1," + std::to_string(speedPercent) +
           ",0.9,0.9,0.9,1,null);true";
}

std::string motionMediaCall(const std::string& hash, const std::string& kind) {
    return "window.__vorlaneSetMedia(" + nlohmann::json(motionBase + hash).dump() + ",'" + kind +
           "','fit',0,0,0,1);true";
}

struct MotionCase {
    const char* name;
    std::function<std::string(MotionStore&)> html;
    // What the host sends, and which of the page's own answers to wait for after each.
    std::function<std::vector<std::string>(MotionStore&)> calls;
    std::optional<std::string> settledWhen;
    bool moves;
};

TEST(CanvasPageMotion, OnlyAPageWithSomethingMovingAsksForFrames) {
    MotionStore store;
    const std::string still = store.put(motionStillSvg);
    const std::string animated = store.put(motionAnimatedSvg);
    const std::vector<MotionCase> cases = {
        {"a solid colour", [](MotionStore&) { return SolidCanvasDocument::html(); },
         [](MotionStore&) {
             return std::vector<std::string>{"window.__vorlaneSetSolid(1,0,0,1);true"};
         },
         std::nullopt, false},
        {"a page with nothing pushed", [](MotionStore&) { return MediaCanvasDocument::html(); },
         [](MotionStore&) { return std::vector<std::string>{}; }, std::nullopt, false},
        {"a shader at speed 0", [](MotionStore&) { return ShaderCanvasDocument::html(); },
         [](MotionStore&) { return std::vector<std::string>{motionShaderCall(0)}; }, std::nullopt,
         false},
        {"a still vector image", [](MotionStore&) { return MediaCanvasDocument::html(); },
         [&still](MotionStore&) { return std::vector<std::string>{motionMediaCall(still, "svg")}; },
         "(function(){var f=document.getElementById('vorlane-media-frame');"
         "return !!(f.contentDocument&&f.contentDocument.documentElement&&"
         "f.contentDocument.documentElement.nodeName==='svg');})()",
         false},
        {"an animated vector image", [](MotionStore&) { return MediaCanvasDocument::html(); },
         [&animated](MotionStore&) {
             return std::vector<std::string>{motionMediaCall(animated, "svg")};
         },
         "window.__vorlaneMoving===true", true},
        {"an animated vector image at speed 0",
         [](MotionStore&) { return MediaCanvasDocument::html(); },
         [&animated](MotionStore&) {
             return std::vector<std::string>{"window.__vorlaneSetPlaybackSpeed(0);true",
                                             motionMediaCall(animated, "svg")};
         },
         "(function(){var f=document.getElementById('vorlane-media-frame');"
         "return !!(f.contentDocument&&f.contentDocument.querySelector('animate'));})()",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CanvasWebView canvas = motionPage(store, {still, animated}, c.html(store));
        for (const auto& call : c.calls(store)) {
            EXPECT_EQ(motionAnswer(*canvas.view, call), std::optional<std::string>("true")) << call;
        }
        if (c.settledWhen) {
            EXPECT_TRUE(waitUntil(
                [&] {
                    return motionAnswer(*canvas.view, *c.settledWhen) ==
                           std::optional<std::string>("true");
                },
                10s));
        }
        // A few frames for whatever the pushes started to settle into.
        (void)framesAskedOverTenFrames(*canvas.view);
        const int asked = framesAskedOverTenFrames(*canvas.view);
        if (c.moves) {
            EXPECT_GE(asked, 5);
        } else {
            EXPECT_EQ(asked, 0);
        }
        EXPECT_EQ(motionAnswer(*canvas.view, "window.__vorlaneMoving"),
                  std::optional<std::string>(c.moves ? "true" : "false"));
    }
}

// The moving page of each kind the test can build here: an animated vector image always, an
// animating shader where the engine gives WebGL.
TEST(CanvasPageMotion, ConcealingAMovingPageStopsItsFramesAndRevealingItStartsThemAgain) {
    MotionStore store;
    const std::string animated = store.put(motionAnimatedSvg);
    struct Page {
        const char* name;
        std::string html;
        std::string start;
    };
    std::vector<Page> pages = {{"an animated vector image", MediaCanvasDocument::html(),
                                motionMediaCall(animated, "svg")}};
    {
        CanvasWebView probe = motionPage(store, {}, ShaderCanvasDocument::html());
        if (motionHasWebGL(*probe.view)) {
            pages.push_back(
                {"an animating shader", ShaderCanvasDocument::html(), motionShaderCall(100)});
        }
    }
    for (const auto& p : pages) {
        SCOPED_TRACE(p.name);
        CanvasWebView canvas = motionPage(store, {animated}, p.html);
        EXPECT_EQ(motionAnswer(*canvas.view, p.start), std::optional<std::string>("true"));
        ASSERT_TRUE(startsMoving(*canvas.view));
        EXPECT_GE(framesAskedOverTenFrames(*canvas.view), 5);

        EXPECT_EQ(motionAnswer(*canvas.view, "window.__vorlaneSetConcealed(true);true"),
                  std::optional<std::string>("true"));
        EXPECT_EQ(framesAskedOverTenFrames(*canvas.view), 0);
        EXPECT_EQ(motionAnswer(*canvas.view, "window.__vorlaneMoving"),
                  std::optional<std::string>("false"));

        EXPECT_EQ(motionAnswer(*canvas.view, "window.__vorlaneSetConcealed(false);true"),
                  std::optional<std::string>("true"));
        EXPECT_GE(framesAskedOverTenFrames(*canvas.view), 5);
        EXPECT_EQ(motionAnswer(*canvas.view, "window.__vorlaneMoving"),
                  std::optional<std::string>("true"));
    }
}

// A page that moves by itself is asked for frames by the watchdog's counter alone: once a
// reading named how many it needs and they are counted, the page asks for none until the next
// reading, which finds exactly that many; a reading that names none counts every frame again.
TEST(CanvasPageMotion, TheFrameCounterStopsOnceItHasTheFramesAReadingAskedFor) {
    MotionStore store;
    const std::string animated = store.put(motionAnimatedSvg);
    CanvasWebView canvas = motionPage(store, {animated}, MediaCanvasDocument::html());
    EXPECT_EQ(motionAnswer(*canvas.view, motionMediaCall(animated, "svg")),
              std::optional<std::string>("true"));
    ASSERT_TRUE(startsMoving(*canvas.view));
    EXPECT_GE(framesAskedOverTenFrames(*canvas.view), 5);

    (void)motionAnswer(*canvas.view, "window.__vorlaneReadWatchdogFrames(3)");
    (void)framesAskedOverTenFrames(*canvas.view);
    EXPECT_EQ(framesAskedOverTenFrames(*canvas.view), 0);
    EXPECT_EQ(motionAnswer(*canvas.view, "window.__vorlaneReadWatchdogFrames(3)"),
              std::optional<std::string>("3"));
    (void)framesAskedOverTenFrames(*canvas.view);
    EXPECT_EQ(framesAskedOverTenFrames(*canvas.view), 0);

    (void)motionAnswer(*canvas.view, "window.__vorlaneReadWatchdogFrames()");
    EXPECT_GE(framesAskedOverTenFrames(*canvas.view), 5);
    EXPECT_GE(framesAskedOverTenFrames(*canvas.view), 5);
}

TEST(CanvasPageMotion, AShaderTheGraphicsCannotDrawSaysSoAndAsksForNoFrames) {
    MotionStore store;
    CanvasWebView canvas = motionPage(store, {}, ShaderCanvasDocument::html());
    if (motionHasWebGL(*canvas.view)) {
        GTEST_SKIP() << "the engine gives WebGL here, so the shader can draw";
    }
    EXPECT_EQ(motionAnswer(*canvas.view, motionShaderCall(100)),
              std::optional<std::string>("true"));
    EXPECT_EQ(motionAnswer(*canvas.view,
                           "[window.__vorlaneShaderFailed,"
                           "window.__vorlaneShaderUnsupported,window.__vorlaneMoving]"),
              std::optional<std::string>("[true,true,false]"));
    (void)framesAskedOverTenFrames(*canvas.view);
    EXPECT_EQ(framesAskedOverTenFrames(*canvas.view), 0);
}

TEST(CanvasPageMotion, AShaderThatDoesNotCompileIsNoFaultOfTheGraphics) {
    MotionStore store;
    CanvasWebView canvas = motionPage(store, {}, ShaderCanvasDocument::html());
    if (!motionHasWebGL(*canvas.view)) {
        GTEST_SKIP() << "the engine gives no WebGL here, so no source can compile";
    }
    EXPECT_EQ(
        motionAnswer(*canvas.view,
                     "window.__vorlaneSetShader(0,0,0,1,1,1,1,1,100,0,0,0,1,'void main(){x}');"
                     "[window.__vorlaneShaderFailed,window.__vorlaneShaderUnsupported]"),
        std::optional<std::string>("[true,false]"));
}

} // namespace
} // namespace vorlane::platform
