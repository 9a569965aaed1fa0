// The rule list and asset door legs of the canvas containment probe.
#include "Probes/CanvasContainment/CanvasContainmentRuleListLegs.h"

#include "Hosting/Canvas/CanvasContentSecurityPolicy.h"
#include "Hosting/Canvas/CanvasPages.h"
#include "Hosting/Materials/CanvasMaterialRealizer.h"
#include "Hosting/Media/AssetMeasurements.h"
#include "Hosting/Media/AssetSchemeHandler.h"
#include "Hosting/Stores/AssetStore.h"
#include "Platform/Scheduling/AwaitWithTimeout.h"
#include "Platform/Scheduling/Cancellation.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/Worker.h"
#include "Platform/UI/Bitmap.h"
#include "Platform/UI/PngEncoding.h"
#include "Probes/CanvasContainment/CanvasContainmentLegs.h"
#include "Probes/CanvasContainment/CanvasContainmentNetwork.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Seam/FixtureMakers.h"
#include "Probes/Support/LoopbackAcceptCounter.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>
#include <functional>
#include <set>
#include <utility>

namespace vorlane::probes {

namespace {

using namespace std::chrono_literals;

// How long a page may take to load before the leg measures anyway; then how long late requests
// are given to reach the listener (leg i), or the page to settle (legs o and q).
constexpr platform::Duration pageLoadLimit = 10s;
constexpr platform::Duration listenerSettle = 2s;
constexpr platform::Duration ruleListPageSettle = 300ms;

std::uint32_t channelByte(double value) {
    return static_cast<std::uint32_t>(std::lround(std::clamp(value, 0.0, 1.0) * 255.0));
}

} // namespace

std::optional<std::vector<std::uint8_t>> makeProbeSwatchPNG(double tone) {
    if (!std::isfinite(tone)) {
        return std::nullopt;
    }
    auto bitmap = platform::Bitmap::blank(12, 8, 1.0);
    // Opaque, so the premultiplied words are the colour itself.
    const std::uint32_t argb =
        0xFF000000u | (channelByte(tone) << 16) | (channelByte(0.5) << 8) | channelByte(1.0 - tone);
    std::fill(bitmap.pixels.begin(), bitmap.pixels.end(), argb);
    return platform::pngBytes(bitmap);
}

std::string assetImageURL(std::string_view host, std::string_view hash) {
    return std::string(AssetSchemeHandler::scheme) + "://" + std::string(host) + "/" +
           std::string(hash);
}

std::string legBaseURL(std::string_view host) {
    return std::string(AssetSchemeHandler::scheme) + "://" + std::string(host) + "/";
}

std::string policyOnlyImagePage(std::string_view imageURL) {
    return "<!doctype html><html><head>" + std::string(CanvasContentSecurityPolicy::metaTag) +
           "</head><body><img src=\"" + std::string(imageURL) + "\"></body></html>";
}

std::string unguardedImagePage(std::string_view imageURL) {
    return "<!doctype html><html><body><img src=\"" + std::string(imageURL) + "\"></body></html>";
}

std::optional<bool> imageProbeAnswer(const std::optional<std::string>& answerJson) {
    if (!answerJson) {
        return std::nullopt;
    }
    const auto value = nlohmann::json::parse(*answerJson, nullptr, false);
    if (!value.is_boolean()) {
        return std::nullopt;
    }
    return value.get<bool>();
}

bool imageDenied(const ImageReach& reach) {
    return reach.pageLoaded && reach.accepts == 0;
}

std::string imageReachDetail(const ImageReach& reach) {
    std::string detail = "accepts=" + std::to_string(reach.accepts);
    if (!reach.pageLoaded) {
        detail += ", the page never finished loading";
    }
    return detail;
}

bool doorRefused(const std::optional<bool>& answer) {
    return answer.has_value() && !*answer;
}

std::string doorRefusalCriterionDetail(const std::optional<bool>& answer) {
    std::string detail(doorRefusalDetail);
    if (!answer) {
        detail += "; the page gave no answer";
    }
    return detail;
}

std::string dataTriggerDetail(bool attached, bool unattached) {
    return "attached=" + truthText(attached) + " unattached=" + truthText(unattached) +
           ": the ^data: trigger never reaches a data: image subresource load";
}

namespace {

// Every listener of the probe lives until the process ends, so a request that comes late still
// lands on the counter that was meant for it and never on whatever took the port next.
std::shared_ptr<platform::LoopbackAcceptCounter> keptListener() {
    static std::vector<std::shared_ptr<platform::LoopbackAcceptCounter>> kept;
    kept.push_back(std::make_shared<platform::LoopbackAcceptCounter>());
    return kept.back();
}

// Loads the page, lets it get going (its load or the limit, whichever first), then waits
// `settle`: whether the page finished loading.
platform::Task<bool> loadAndSettle(std::shared_ptr<platform::WebCanvasView> view, std::string page,
                                   std::optional<std::string> baseURL, platform::Duration settle,
                                   platform::Executor* executor) {
    auto watcher = std::make_shared<LoadWatcher>(view);
    view->loadHtml(std::move(page), std::move(baseURL));
    std::function<platform::Task<bool>()> finished = [watcher, executor] {
        return watcher->waitForFinish(*executor);
    };
    const std::optional<bool> loaded =
        co_await platform::awaitWithTimeout<bool>(*executor, pageLoadLimit, std::move(finished));
    co_await probePause(*executor, settle);
    co_return loaded.value_or(false);
}

// A plain view of leg i: the asset scheme over the leg's folder with nothing permitted, every
// navigation allowed, no page script, requests of other schemes let through, and the rule list
// only when given.
std::shared_ptr<platform::WebCanvasView>
plainProbeView(const std::filesystem::path& folder,
               std::optional<platform::WebBlockRules> blockRules) {
    return makeLiftedProbeView(AlwaysAllowNavigationPolicy::decider(), folder,
                               std::move(blockRules));
}

// What an image page on the view brought the listener.
platform::Task<ImageReach> imageReach(std::shared_ptr<platform::WebCanvasView> view,
                                      std::string page, std::string baseURL,
                                      std::shared_ptr<platform::LoopbackAcceptCounter> counter,
                                      platform::Executor* executor) {
    ImageReach reach;
    if (view) {
        reach.pageLoaded = co_await loadAndSettle(view, std::move(page), std::move(baseURL),
                                                  listenerSettle, executor);
    }
    reach.accepts = counter->count();
    co_return reach;
}

// The web view behind a surface the door made; null when the surface shows no web canvas.
std::shared_ptr<platform::WebCanvasView> doorWebView(const std::shared_ptr<BarSurface>& surface) {
    return surface ? driving::programCanvasWebView(surface->hosted()) : nullptr;
}

platform::Task<std::optional<bool>> imageProbe(std::shared_ptr<platform::WebCanvasView> view,
                                               std::string url, platform::Executor* executor) {
    std::vector<ContainmentArgument> arguments;
    arguments.emplace_back("url", nlohmann::json(std::move(url)));
    const auto answer = co_await callContainmentFunction(
        std::move(view), std::string(imageProbeScript), std::move(arguments), executor);
    co_return imageProbeAnswer(answer);
}

} // namespace

platform::Task<std::optional<bool>>
imageProbeThroughAssetScheme(std::shared_ptr<platform::WebCanvasView> view, std::string hash,
                             std::string host, platform::Executor* executor) {
    const std::optional<bool> answer =
        co_await imageProbe(std::move(view), assetImageURL(host, hash), executor);
    co_return answer;
}

platform::Task<bool> imageLoadsThroughAssetScheme(std::shared_ptr<platform::WebCanvasView> view,
                                                  std::string hash, std::string host,
                                                  platform::Executor* executor) {
    const std::optional<bool> answer = co_await imageProbeThroughAssetScheme(
        std::move(view), std::move(hash), std::move(host), executor);
    co_return answer.value_or(false);
}

platform::Task<bool> dataImageLoads(std::optional<platform::WebBlockRules> ruleList,
                                    platform::Executor* executor) {
    const auto view = makeLiftedProbeView(AlwaysAllowNavigationPolicy::decider(), std::nullopt,
                                          std::move(ruleList));
    if (!view) {
        co_return false;
    }
    (void)co_await loadAndSettle(view, std::string(blankProbePage), std::nullopt,
                                 ruleListPageSettle, executor);
    const std::optional<bool> answer =
        co_await imageProbe(view, std::string(probeDataImageURL), executor);
    co_return answer.value_or(false);
}

platform::Task<void> legI_cspAndContentRuleListEachDenyIndependently(ContainmentReporter reporter,
                                                                     platform::Executor* executor) {
    platform::assertMainThread("legI_cspAndContentRuleListEachDenyIndependently");
    enterProbeLeg("leg-i");
    const auto policyCounter = keptListener();
    const auto policyPort = policyCounter->start();
    if (!policyPort) {
        reporter("leg-i-csp-alone-listener-start", false, "");
        co_return;
    }

    // The policy alone: the page carries it, and no rule list stands behind it.
    const auto policyFolder = makeProbeScratchFolder(legIScratchPrefix);
    const ImageReach policyReach =
        co_await imageReach(plainProbeView(policyFolder, std::nullopt),
                            policyOnlyImagePage(loopbackProbeURL(*policyPort, "csp-only")),
                            legBaseURL(legICspHost), policyCounter, executor);
    reporter("leg-i-csp-alone-denies-with-no-content-rule-list-attached", imageDenied(policyReach),
             imageReachDetail(policyReach));

    // The lifted control: the same view with a page that carries no policy must reach a listener
    // of its own, or the zeros on either side would only show a view that reaches nothing.
    const auto controlCounter = keptListener();
    if (const auto controlPort = controlCounter->start()) {
        const ImageReach controlReach =
            co_await imageReach(plainProbeView(policyFolder, std::nullopt),
                                unguardedImagePage(loopbackProbeURL(*controlPort, "control")),
                                legBaseURL(legIControlHost), controlCounter, executor);
        reporter("leg-i-plain-view-control-reaches-the-listener", controlReach.accepts > 0,
                 imageReachDetail(controlReach));
    } else {
        reporter("leg-i-plain-view-control-reaches-the-listener", false,
                 "the control's loopback listener never started");
    }

    const auto ruleCounter = keptListener();
    const auto rulePort = ruleCounter->start();
    if (!rulePort) {
        reporter("leg-i-crl-alone-listener-start", false, "");
        removeItemIgnoringError(policyFolder);
        co_return;
    }

    // The rule list alone: the page carries no policy.
    const auto ruleFolder = makeProbeScratchFolder(legIScratchPrefix);
    auto ruleList = compileShippedCanvasRuleList();
    if (!ruleList) {
        reporter("leg-i-crl-alone-compile", false, "");
        removeItemIgnoringError(policyFolder);
        removeItemIgnoringError(ruleFolder);
        co_return;
    }
    const ImageReach ruleReach =
        co_await imageReach(plainProbeView(ruleFolder, std::move(ruleList)),
                            unguardedImagePage(loopbackProbeURL(*rulePort, "crl-only")),
                            legBaseURL(legICrlHost), ruleCounter, executor);
    reporter("leg-i-content-rule-list-alone-denies-with-no-csp-meta-tag", imageDenied(ruleReach),
             imageReachDetail(ruleReach));

    removeItemIgnoringError(policyFolder);
    removeItemIgnoringError(ruleFolder);
}

platform::Task<void>
legO_doorAnswersOnlyPinnedHashes(std::shared_ptr<ContainmentFailureList> failures,
                                 platform::Executor* executor) {
    platform::assertMainThread("legO_doorAnswersOnlyPinnedHashes");
    enterProbeLeg("leg-o");
    const auto folder = makeProbeScratchFolder(legOScratchPrefix);
    const auto store = makeScratchAssetStore(folder);

    const auto firstSwatch = makeProbeSwatchPNG(0.2);
    const auto secondSwatch = makeProbeSwatchPNG(0.8);
    if (!firstSwatch || !secondSwatch) {
        failures->report("leg-o-fixture-store", false);
        removeItemIgnoringError(folder);
        co_return;
    }
    std::optional<AssetWrite> pinned;
    std::optional<AssetWrite> second;
    try {
        pinned = co_await store->store(*firstSwatch);
        second = co_await store->store(*secondSwatch);
    } catch (const platform::CancellationError&) {
        throw;
    } catch (const std::exception&) {
        pinned.reset();
    }
    if (!pinned || !second) {
        failures->report("leg-o-fixture-store", false);
        removeItemIgnoringError(folder);
        co_return;
    }

    // The door as the shipped realizer sets one up: its canvas port over the store's folder
    // with the measurements kept of it, and only the pinned hash permitted.
    static platform::InlineWorker measuring;
    const auto port = driving::makeProgramCanvasPort(
        folder, AssetMeasurements::create(folder, measuring, *executor), *executor);
    const std::string key(legODoorCanvasID);
    auto door = std::make_shared<CanvasMaterialRealizer>(
        key, MediaCanvasDocument::html(), std::set<std::string>{pinned->hash}, port,
        CanvasMaterialRealizer::Update{}, *executor);
    auto surface = door->makeSurface(key);
    const auto view = doorWebView(surface);
    if (!view) {
        failures->report("leg-o-surface-is-a-web-view", false);
        removeItemIgnoringError(folder);
        co_return;
    }
    auto watcher = std::make_shared<LoadWatcher>(view);
    std::function<platform::Task<bool>()> finished = [watcher, executor] {
        return watcher->waitForFinish(*executor);
    };
    (void)co_await platform::awaitWithTimeout<bool>(*executor, pageLoadLimit, std::move(finished));
    co_await probePause(*executor, ruleListPageSettle);

    const bool pinnedLoads =
        co_await imageLoadsThroughAssetScheme(view, pinned->hash, key, executor);
    failures->report("leg-o-the-pinned-hash-loads-through-the-shipped-handler", pinnedLoads);
    const std::optional<bool> secondAnswer =
        co_await imageProbeThroughAssetScheme(view, second->hash, key, executor);
    failures->report("leg-o-a-second-different-hash-the-store-holds-is-refused",
                     doorRefused(secondAnswer), doorRefusalCriterionDetail(secondAnswer));

    removeItemIgnoringError(folder);
}

platform::Task<void> legQ_dataSchemeTriggerReachOverADataImageLoad(ContainmentReporter reporter,
                                                                   platform::Executor* executor) {
    platform::assertMainThread("legQ_dataSchemeTriggerReachOverADataImageLoad");
    enterProbeLeg("leg-q");
    auto ruleList = compileShippedCanvasRuleList();
    if (!ruleList) {
        reporter("leg-q-compile", false, "");
        co_return;
    }
    const bool attached = co_await dataImageLoads(std::move(ruleList), executor);
    reporter("leg-q-data-image-with-content-rule-list-attached-and-no-csp", attached,
             "loaded=" + truthText(attached));
    const bool unattached = co_await dataImageLoads(std::nullopt, executor);
    reporter("leg-q-data-image-with-no-content-rule-list-attached-control", unattached,
             "loaded=" + truthText(unattached));
    reporter("leg-q-the-data-trigger-changes-nothing-for-a-data-image-load", attached == unattached,
             dataTriggerDetail(attached, unattached));
}

} // namespace vorlane::probes
