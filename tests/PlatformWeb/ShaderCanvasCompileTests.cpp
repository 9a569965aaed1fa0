// The shader page compiles a shader the host hands over within that very call, so the failure
// flag the host reads straight after it already tells whether the shader compiled and linked,
// whether or not a frame has run in between.
#include "Hosting/Canvas/CanvasContentRuleList.h"
#include "Hosting/Canvas/CanvasPages.h"
#include "Hosting/Media/AssetSchemeHandler.h"
#include "Platform/Web/CanvasWebViewFactory.h"
#include "tests/PlatformWeb/Support/AssetStoreAnswer.h"
#include "tests/PlatformWeb/Support/WebTestSupport.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <string>

namespace vorlane::platform {
namespace {

using namespace std::chrono_literals;
using testing::waitUntil;

constexpr const char* brokenSource = "precision mediump float;\n"
                                     "void main() {\n"
                                     "  float wrong = vec3(1.0, 0.0, 0.0);\n"
                                     "  gl_FragColor = vec4(wrong, 0.0, 0.0, 1.0);\n"
                                     "}";
constexpr const char* workingSource =
    "precision mediump float;\nvoid main() { gl_FragColor = vec4(0.2, 0.4, 0.6, 1.0); }";

CanvasWebView shaderPage() {
    CanvasWebView canvas = CanvasWebViewFactory::makeWebView(
        testing::assetStoreAnswer(std::filesystem::temp_directory_path(), {}),
        CanvasUserScript::source(), vorlane::CanvasContentRuleList::encoded());
    canvas.view->setCanvasSize({120, 40}, 1.0);
    canvas.view->loadHtml(ShaderCanvasDocument::html(),
                          std::string(AssetSchemeHandler::scheme) + "://shader-compile/");
    EXPECT_TRUE(waitUntil([&] { return !canvas.view->isLoading(); }, 15s));
    return canvas;
}

// Hands the source over at full speed (the page then draws on its frames) and reads the flag in
// the same script, before any frame can run.
std::optional<std::string> failureRightAfterSetting(WebCanvasView& view,
                                                    const std::string& source) {
    const std::string script = "window.__vorlaneSetShader(0,0,0,1,1,1,1,1,100,0.1,0.1,0.1,1," +
                               nlohmann::json(source).dump() + ");window.__vorlaneShaderFailed";
    std::optional<std::optional<std::string>> answer;
    view.evaluateScript(script, [&answer](std::optional<std::string> value) { answer = value; });
    EXPECT_TRUE(waitUntil([&] { return answer.has_value(); }, 10s));
    return answer.value_or(std::nullopt);
}

bool pageHasWebGL(WebCanvasView& view) {
    std::optional<std::optional<std::string>> answer;
    view.evaluateScript("!!document.createElement('canvas').getContext('webgl')",
                        [&answer](std::optional<std::string> value) { answer = value; });
    EXPECT_TRUE(waitUntil([&] { return answer.has_value(); }, 10s));
    return answer.value_or(std::nullopt) == std::optional<std::string>("true");
}

TEST(ShaderCanvasCompile, ABrokenSourceReadsFailedWithinTheCallThatHandedItOver) {
    CanvasWebView canvas = shaderPage();
    EXPECT_EQ(failureRightAfterSetting(*canvas.view, brokenSource),
              std::optional<std::string>("true"));
}

TEST(ShaderCanvasCompile, AWorkingSourceAfterABrokenOneReadsCompiledAtOnce) {
    CanvasWebView canvas = shaderPage();
    if (!pageHasWebGL(*canvas.view)) {
        GTEST_SKIP() << "the web engine gives no WebGL here, so no source can compile";
    }
    EXPECT_EQ(failureRightAfterSetting(*canvas.view, brokenSource),
              std::optional<std::string>("true"));
    EXPECT_EQ(failureRightAfterSetting(*canvas.view, workingSource),
              std::optional<std::string>("false"));
}

} // namespace
} // namespace vorlane::platform
