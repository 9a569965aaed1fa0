#include "Probes/Settings/SolidCanvasLiveColorProbe.h"

#include "Engine/Configuration/BarMaterial.h"
#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Hosting/Materials/BundledMaterialExtension.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/Text/NumberText.h"
#include "Probes/BarMedia/BackgroundPageProbeSupport.h"
#include "Probes/BarMedia/CanvasPageScripts.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Kit/ProbeReport.h"
#include "Vorlane/Controller/BarController.h"
#include "Vorlane/Controller/BarDriving.h"
#include "Vorlane/Controller/BarReadings.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace vorlane::probes {

namespace {

constexpr std::string_view solidName = "PROBE SOLID-CANVAS-LIVE-COLOR";
constexpr auto solidLoadWait = std::chrono::seconds(5);
constexpr auto solidSettleWait = std::chrono::milliseconds(200);

const CodableColor colorA{0.85, 0.2, 0.6, 1.0};
const CodableColor colorB{0.15, 0.55, 0.9, 1.0};
const CodableColor pinnedColor{0.4, 0.9, 0.1, 1.0};

std::string cssText(const CodableColor& color) {
    return cssColorText(color.red, color.green, color.blue, color.alpha);
}

// The body's inline background color, as the page reports it; none when the read failed or gave
// no text.
platform::Task<std::optional<std::string>> bodyBackground(std::shared_ptr<CanvasPage> page) {
    if (!page) {
        co_return std::nullopt;
    }
    const auto answer = co_await page->evaluate("document.body.style.backgroundColor");
    if (!answer) {
        co_return std::nullopt;
    }
    const auto parsed = nlohmann::json::parse(*answer, nullptr, false);
    if (!parsed.is_string()) {
        co_return std::nullopt;
    }
    co_return parsed.get<std::string>();
}

platform::Task<void> driveSolidCanvas(ProbeRun probe) {
    platform::assertMainThread("SolidCanvasLiveColorProbe.run");
    ProbeReport report(probe.output);
    auto& executor = *probe.executor;
    const auto bar = makeBackgroundPageProbeBar(ProbeBarStage::program());
    if (!bar) {
        report.criterion("fixture-bar-built", false, "the inert fixture bar could not be built");
        report.endWith(std::string(solidName) + ": FAIL", 1);
        co_return;
    }
    // Started, so that the bar panel stands to wear the surface the material installs.
    bar->start();
    co_await probePause(executor, solidSettleWait);
    const std::string materials = builtin::materials;
    const std::string colorKey(BundledMaterialExtension::solidColorConfigKey);
    const auto finish = [&] {
        bar->stop();
        if (!report.passed()) {
            report.fact(std::string(solidName) +
                        " FAILURES: " + joinedTexts(report.failures(), ", "));
        }
        report.endWith(std::string(solidName) + ": " + (report.passed() ? "OK" : "FAIL"),
                       report.passed() ? 0 : 1);
    };

    driving::writeSetting(*bar, materials, std::string(BundledMaterialExtension::materialConfigKey),
                          std::string(BundledMaterialExtension::solidFormChoice));
    driving::writeSetting(*bar, materials, colorKey, colorA.settingsToken());
    driving::applyBarMaterial(*bar);
    const auto live = inspection::wornCanvasPage(*bar);
    report.criterion("leg-a-the-live-surface-is-the-realizers-own-web-view", bool(live),
                     live ? "" : "installed=no canvas page");
    if (!live) {
        finish();
        co_return;
    }
    const auto page = wornCanvasPageOf(live, executor);
    (void)co_await waitForCanvasPageLoad(page, solidLoadWait);
    co_await probePause(executor, solidSettleWait);
    const auto readA = co_await bodyBackground(page);
    report.criterion("leg-b-the-pages-own-body-background-matches-the-rows-colour",
                     readA == cssText(colorA),
                     "read=" + readA.value_or("nil") + " expected=" + cssText(colorA));

    driving::writeSetting(*bar, materials, colorKey, colorB.settingsToken());
    driving::applyBarMaterial(*bar);
    co_await probePause(executor, solidSettleWait);
    const bool sameInstance = inspection::wornCanvasPage(*bar) == live;
    const auto readB = co_await bodyBackground(page);
    report.criterion("leg-c-a-second-colour-reaches-the-same-surface-with-no-rebuild",
                     sameInstance && readB == cssText(colorB),
                     "sameInstance=" + truthText(sameInstance) + " read=" + readB.value_or("nil") +
                         " expected=" + cssText(colorB));

    const auto pinned = BarMaterial::solid(pinnedColor);
    driving::writeSetting(*bar, materials, colorKey,
                          BundledMaterialExtension::solidColorToken(pinned));
    driving::pinMaterial(*bar, pinned);
    driving::applyBarMaterial(*bar);
    co_await probePause(executor, solidSettleWait);
    const auto pinnedPage = wornCanvasPageOf(inspection::wornCanvasPage(*bar), executor);
    std::optional<std::string> readPinned;
    if (pinnedPage) {
        (void)co_await waitForCanvasPageLoad(pinnedPage, solidLoadWait);
        co_await probePause(executor, solidSettleWait);
        readPinned = co_await bodyBackground(pinnedPage);
    }
    report.criterion("leg-d-a-legacy-solid-pin-still-draws-its-own-colour",
                     pinnedPage && readPinned == cssText(pinnedColor),
                     "webView=" + truthText(bool(pinnedPage)) + " read=" +
                         readPinned.value_or("nil") + " expected=" + cssText(pinnedColor));

    finish();
}

} // namespace

std::string cssColorText(double red, double green, double blue, double alpha) {
    const auto component = [](double value) {
        return std::to_string(
            static_cast<long long>(std::round(std::clamp(value, 0.0, 1.0) * 255)));
    };
    const std::string rgb = component(red) + ", " + component(green) + ", " + component(blue);
    if (alpha >= 1.0) {
        return "rgb(" + rgb + ")";
    }
    return "rgba(" + rgb + ", " + platform::formatGeneral(alpha, 15) + ")";
}

void runSolidCanvasLiveColorProbe(const ProbeRun& run) {
    platform::spawn(*run.executor, &driveSolidCanvas, run).detach();
}

} // namespace vorlane::probes
