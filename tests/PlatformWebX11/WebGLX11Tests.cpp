// WebGL in the canvas on a real X server, where the engine draws it in software: a fragment
// shader's colour comes back in the canvas's pictures.
#include "Hosting/Canvas/CanvasContentRuleList.h"
#include "Platform/UI/CanvasHostView.h"
#include "Platform/UI/Layer.h"
#include "Platform/UI/Panel.h"
#include "Platform/Web/CanvasWebViewFactory.h"
#include "tests/PlatformWeb/Support/WebTestSupport.h"
#include "tests/Support/EngineReadings.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <unistd.h>

#include <cstdlib>
#include <string>

namespace vorlane::platform {
namespace {

using namespace std::chrono_literals;
using testing::waitUntil;

// Two tests load the same small page, which fills a WebGL canvas with one colour, and wait until
// that colour can be read back. The first reads the canvas's own last frame; the second puts the
// canvas in a panel under a red view and reads the screen, then the panel's own drawing. The
// shader's 0.0, 0.8, 0.2 comes to red 0, green 204, blue 51. The page's magenta, 255, 0, 255,
// fails all three bounds, so it cannot pass for the shader.
const char* const shaderPage =
    "<!doctype html><html><body style='margin:0;background:rgb(255,0,255)'>"
    "<canvas id=c width=160 height=40 style='display:block'></canvas><script>"
    "var gl=document.getElementById('c').getContext('webgl');window.__drawn=false;"
    "if(gl){"
    "var vs=gl.createShader(gl.VERTEX_SHADER);"
    "gl.shaderSource(vs,'attribute vec2 aPosition;void main(){gl_Position=vec4(aPosition,0,1);}');"
    "gl.compileShader(vs);var fs=gl.createShader(gl.FRAGMENT_SHADER);"
    "gl.shaderSource(fs,'precision mediump float;uniform vec2 uResolution;void main(){"
    "vec2 uv=gl_FragCoord.xy/uResolution;gl_FragColor=vec4(0.0,uv.x*0.0+0.8,0.2,1.0);}');"
    "gl.compileShader(fs);var p=gl.createProgram();gl.attachShader(p,vs);gl.attachShader(p,fs);"
    "gl.linkProgram(p);gl.useProgram(p);"
    "gl.uniform2f(gl.getUniformLocation(p,'uResolution'),160,40);"
    "var b=gl.createBuffer();gl.bindBuffer(gl.ARRAY_BUFFER,b);"
    "gl.bufferData(gl.ARRAY_BUFFER,new Float32Array([-1,-1,1,-1,-1,1,1,1]),gl.STATIC_DRAW);"
    "var l=gl.getAttribLocation(p,'aPosition');gl.enableVertexAttribArray(l);"
    "gl.vertexAttribPointer(l,2,gl.FLOAT,false,0,0);gl.drawArrays(gl.TRIANGLE_STRIP,0,4);"
    "window.__drawn=gl.getProgramParameter(p,gl.LINK_STATUS);}"
    "</script></body></html>";

// How many engine processes this process has started.
std::size_t engineChildren() {
    return test_support::engineHelperPids().size();
}

TEST(WebCanvasX11, AFragmentShaderDrawsInTheCanvasPictures) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    // The engine is readied and the application made, but no canvas exists yet: nothing runs.
    EXPECT_EQ(engineChildren(), 0u);
    CanvasWebView canvas =
        CanvasWebViewFactory::makeWebView([](const WebSchemeRequest&) { return std::nullopt; }, "",
                                          vorlane::CanvasContentRuleList::encoded());
    // At scale 1.0 a point is one pixel, so the frame is to be 160 wide and {80, 20} is its
    // centre.
    canvas.view->setCanvasSize({160, 40}, 1.0);
    canvas.view->loadHtml(shaderPage, "vorlane-asset://shader/");
    // Magenta is the page's floor, shown where WebGL drew nothing.
    const auto shaded = [](std::uint32_t pixel) {
        // 204 lies inside 186 to 224 and 51 inside 36 to 69, which leaves room for rounding.
        return redOf(pixel) < 30 && greenOf(pixel) > 185 && greenOf(pixel) < 225 &&
               blueOf(pixel) > 35 && blueOf(pixel) < 70;
    };
    const bool drawn = waitUntil(
        [&] {
            // No frame may have come yet, so that is tested first, and the width before the pixel
            // is looked up.
            const auto& frame = canvas.view->lastFrame();
            return frame && frame->width == 160 && shaded(frame->pixelAtPoint({80, 20}));
        },
        20s);
    EXPECT_GT(engineChildren(), 0u);
    // A value ending in ff00ff means the page was painted without the shader's colour; 0 also
    // stands for no frame at all.
    ASSERT_TRUE(drawn) << "last centre pixel " << std::hex
                       << (canvas.view->lastFrame()
                               ? canvas.view->lastFrame()->pixelAtPoint({80, 20})
                               : 0u);
}

TEST(WebCanvasX11, AShaderCanvasShowsBeneathThePanelsViewsOnTheScreen) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    CanvasWebView canvas =
        CanvasWebViewFactory::makeWebView([](const WebSchemeRequest&) { return std::nullopt; }, "",
                                          vorlane::CanvasContentRuleList::encoded());
    canvas.view->loadHtml(shaderPage, "vorlane-asset://shader/");
    const Rect frame{{100, 100}, {160, 40}};
    Panel panel(PanelStyle{}, frame);
    auto host = std::make_shared<CanvasHostView>(Rect{{0, 0}, frame.size});
    panel.contentView()->addSubview(host);
    auto over = std::make_shared<View>(Rect{{0, 0}, {20, 20}});
    over->layer()->setBackgroundColor(SRGBColor{1.0, 0.0, 0.0, 1.0});
    // Added after the host, so it is drawn over the canvas's corner.
    panel.contentView()->addSubview(over);
    host->setSource(canvas.view);
    panel.orderFront();
    const auto shaded = [](QRgb pixel) {
        return qRed(pixel) < 30 && qGreen(pixel) > 185 && qGreen(pixel) < 225 &&
               qBlue(pixel) > 35 && qBlue(pixel) < 70;
    };
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    // The panel's frame counts y up from the bottom of the screen, the grab down from the top: on
    // a screen 768 high the panel's top edge is at 768 - (100 + 40) = 628.
    const int top = screen->geometry().height() - int(frame.origin.y + frame.size.height);
    QImage seen;
    // What the X server shows where the panel stands: the shader beneath, our red view over it.
    const bool shown = waitUntil(
        [&] {
            panel.display();
            // Window 0 stands for the whole screen, so the grab holds what is visible there and
            // not one window's contents.
            seen = screen
                       ->grabWindow(0, int(frame.origin.x), top, int(frame.size.width),
                                    int(frame.size.height))
                       .toImage();
            // Image rows count down from the top: row 30 of 40 is about 10 up from the bottom,
            // inside the 20 by 20 red view.
            return !seen.isNull() && shaded(seen.pixel(80, 20)) && qRed(seen.pixel(10, 30)) > 200 &&
                   qGreen(seen.pixel(10, 30)) < 40;
        },
        20s);
#ifdef VORLANE_TEST_ARTIFACTS
    // Saved before the assertion below, so the last picture is kept when the test fails too.
    QDir().mkpath(QStringLiteral(VORLANE_TEST_ARTIFACTS));
    seen.save(QStringLiteral(VORLANE_TEST_ARTIFACTS "/web-canvas-panel.png"));
#endif
    ASSERT_TRUE(shown) << "centre " << std::hex << (seen.isNull() ? 0u : seen.pixel(80, 20))
                       << ", under the red view " << (seen.isNull() ? 0u : seen.pixel(10, 30));
    // The panel's own drawing holds both as well.
    EXPECT_TRUE(shaded(panel.lastDrawn().pixelAtPoint({80, 20})));
    EXPECT_EQ(panel.lastDrawn().pixelAtPoint({10, 10}), 0xFFFF0000u);
}

} // namespace
} // namespace vorlane::platform
