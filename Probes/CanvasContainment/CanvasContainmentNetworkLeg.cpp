// Leg c of the canvas containment probe: its pages, its order of channels and their judgments.
#include "Probes/CanvasContainment/CanvasContainmentNetwork.h"

#include "Hosting/Canvas/CanvasContentSecurityPolicy.h"
#include "Platform/Scheduling/AwaitWithTimeout.h"
#include "Platform/Web/CanvasNavigationPolicy.h"
#include "Platform/Web/WebCanvasView.h"
#include "Probes/CanvasContainment/CanvasContainmentKit.h"
#include "Probes/CanvasContainment/CanvasContainmentLegs.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Support/LoopbackAcceptCounter.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>

namespace vorlane::probes {

namespace {

std::string count(std::int64_t value) {
    return std::to_string(value);
}

std::string fetchScript(std::uint16_t port) {
    return "<script>fetch('" + loopbackProbeURL(port, "script-fetch") +
           "').catch(()=>{});</script>";
}

constexpr std::string_view ownPort = "own listener on its own port";

void reportListenerStart(ProbeReport& report, const std::string& name) {
    report.criterion(name, false, "");
}

platform::Task<void> subresourceChannels(std::shared_ptr<NetworkDenialBench> bench,
                                         ProbeReport* report) {
    const std::optional<LoopbackReading> shipped = co_await bench->subresourceShipped();
    if (!shipped) {
        reportListenerStart(*report, "leg-c-subresource-listener-start");
        co_return;
    }
    report->criterion("leg-c-declarative-subresource-real-byte-count", shipped->bytes == 0,
                      "bytes=" + count(shipped->bytes) +
                          " over img+link+svg-image against the real unmodified factory, " +
                          "closed by #668's CSP and content rule list");
    const std::optional<LoopbackReading> lifted = co_await bench->subresourceLifted();
    if (!lifted) {
        reportListenerStart(*report, "leg-c-subresource-lifted-listener-start");
        co_return;
    }
    report->criterion("leg-c-declarative-subresource-lifted-control", lifted->accepts >= 1,
                      "accepts=" + count(lifted->accepts) + " bytes=" + count(lifted->bytes) +
                          ", expected >=1 accepts with the request filter and content rule " +
                          "list both lifted, " + std::string(ownPort));
}

platform::Task<void> navigationChannel(std::shared_ptr<NetworkDenialBench> bench,
                                       NavigationChannel channel, ProbeReport* report) {
    const std::string prefix = "leg-c-" + std::string(navigationChannelName(channel));
    const std::optional<LoopbackReading> shipped = co_await bench->navigationShipped(channel);
    if (!shipped) {
        reportListenerStart(*report, prefix + "-denial-listener-start");
        co_return;
    }
    report->criterion(prefix + "-denial-shipped-policy",
                      shipped->accepts == 0 && shipped->bytes == 0,
                      "accepts=" + count(shipped->accepts) + " bytes=" + count(shipped->bytes) +
                          ", expected 0 and 0 under CanvasNavigationPolicy, " +
                          "driven from inside the loaded document, " + std::string(ownPort));
    const std::optional<LoopbackReading> lifted = co_await bench->navigationLifted(channel);
    if (!lifted) {
        reportListenerStart(*report, prefix + "-lifted-listener-start");
        co_return;
    }
    report->criterion(prefix + "-lifted-always-allow-policy", lifted->bytes >= 1,
                      "bytes=" + count(lifted->bytes) +
                          ", expected >=1 with the shipped policy and content rule list both " +
                          "lifted, " + std::string(ownPort));
}

platform::Task<void> hostPreconnect(std::shared_ptr<NetworkDenialBench> bench,
                                    ProbeReport* report) {
    const std::optional<LoopbackReading> reading = co_await bench->hostPreconnect();
    if (!reading) {
        reportListenerStart(*report, "leg-c-host-preconnect-listener-start");
        co_return;
    }
    // The navigation rule and the request filter both turn the load down before the engine opens
    // any connection, so even an accept without a byte is a way out.
    report->criterion(
        "leg-c-host-initiated-preconnect-recorded-not-asserted",
        reading->accepts == 0 && reading->bytes == 0,
        "accepts=" + count(reading->accepts) + " bytes=" + count(reading->bytes) +
            " on a host URL load the shipped CanvasNavigationPolicy still cancels, over http, " +
            "expected 0 and 0: the load is turned down before any connection is made. " +
            "Over https this same preconnect sends a full TLS ClientHello with the hostname " +
            "in the clear, unreachable in this build since no shipped call site hands the web " +
            "engine a network URL");
}

platform::Task<void> fetchChannel(std::shared_ptr<NetworkDenialBench> bench, ProbeReport* report) {
    const std::optional<LoopbackReading> shipped = co_await bench->fetchShipped();
    if (!shipped) {
        reportListenerStart(*report, "leg-c-fetch-denial-listener-start");
        co_return;
    }
    report->criterion("leg-c-fetch-denial-csp-script-src-none", shipped->bytes == 0,
                      "bytes=" + count(shipped->bytes) +
                          ", expected 0 with the shipped CSP's script-src 'none', " +
                          std::string(ownPort));
    const std::optional<LoopbackReading> lifted = co_await bench->fetchLifted();
    if (!lifted) {
        reportListenerStart(*report, "leg-c-fetch-lifted-listener-start");
        co_return;
    }
    report->criterion("leg-c-fetch-lifted-script-on", lifted->bytes >= 1,
                      "bytes=" + count(lifted->bytes) +
                          ", expected >=1 with page script on and the page's policy, the " +
                          "request filter and the content rule list lifted, " +
                          std::string(ownPort));
}

// ---- The live bench ----

constexpr std::string_view scratchPrefix = "vorlane-probe-canvas-legc-";
// The load wait only lets a page get going; the fixed pause after it is what gives a late
// request time to arrive, so the wait's answer is never looked at.
constexpr platform::Duration loadWaitLimit = std::chrono::seconds(3);

// A listener of its own for one half of a channel; none when it could not listen.
struct Listener {
    std::shared_ptr<platform::LoopbackAcceptCounter> counter;
    std::uint16_t port = 0;

    static std::optional<Listener> start() {
        auto counter = std::make_shared<platform::LoopbackAcceptCounter>();
        const std::optional<std::uint16_t> port = counter->start();
        if (!port) {
            return std::nullopt;
        }
        return Listener{std::move(counter), *port};
    }

    LoopbackReading reading() const {
        return LoopbackReading{counter->count(), counter->bytesReceived()};
    }
};

// The folder goes when the half ends, by whatever path, after the views made over it.
struct ScratchFolder {
    std::filesystem::path path;
    ScratchFolder() = default;
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    ~ScratchFolder() { removeItemIgnoringError(path); }
};

platform::Task<void> boundedLoadWait(std::shared_ptr<LoadWatcher> watcher,
                                     platform::Executor* executor) {
    const std::function<platform::Task<bool>()> wait = [watcher, executor] {
        return watcher->waitForFinish(*executor);
    };
    const std::optional<bool> ignored =
        co_await platform::awaitWithTimeout<bool>(*executor, loadWaitLimit, wait);
    (void)ignored;
}

std::string navigationPage(NavigationChannel channel, std::uint16_t port) {
    return channel == NavigationChannel::topLevel ? topLevelNavigationPage(port)
                                                  : iframeNavigationPage(port);
}

// A lifted view answering the asset scheme over a scratch folder of its own, so the pages load
// under the same base URL as on the canvas, with every navigation allowed and no rule list.
std::shared_ptr<platform::WebCanvasView> makeLiftedAssetView(const std::filesystem::path& folder) {
    return makeLiftedProbeView(AlwaysAllowNavigationPolicy::decider(), folder, std::nullopt);
}

class LiveNetworkDenialBench final : public NetworkDenialBench,
                                     public std::enable_shared_from_this<LiveNetworkDenialBench> {
public:
    explicit LiveNetworkDenialBench(platform::Executor* executor) : executor_(executor) {}

    platform::Task<std::optional<LoopbackReading>> wideOpenPrecheck() override {
        return precheck(shared_from_this());
    }
    platform::Task<std::optional<LoopbackReading>> subresourceShipped() override {
        return subresourcePage(executor_, true);
    }
    platform::Task<std::optional<LoopbackReading>> subresourceLifted() override {
        return subresourcePage(executor_, false);
    }
    platform::Task<std::optional<LoopbackReading>>
    navigationShipped(NavigationChannel channel) override {
        return shippedNavigation(executor_, channel);
    }
    platform::Task<std::optional<LoopbackReading>>
    navigationLifted(NavigationChannel channel) override {
        return liftedNavigation(executor_, channel);
    }
    platform::Task<std::optional<LoopbackReading>> hostPreconnect() override {
        return hostLoad(executor_);
    }
    platform::Task<std::optional<LoopbackReading>> fetchShipped() override {
        return fetchPage(executor_, true);
    }
    platform::Task<std::optional<LoopbackReading>> fetchLifted() override {
        return fetchPage(executor_, false);
    }

private:
    // The plain view, sent by the host to the listener; it and its listener stay with the bench.
    static platform::Task<std::optional<LoopbackReading>>
    precheck(std::shared_ptr<LiveNetworkDenialBench> self) {
        std::optional<Listener> listener = Listener::start();
        if (!listener) {
            co_return std::nullopt;
        }
        self->precheckListener_ = listener;
        self->precheckView_ = makeWideOpenProbeView();
        auto watcher = std::make_shared<LoadWatcher>(self->precheckView_);
        self->precheckView_->loadURL(loopbackProbeURL(listener->port, "ats-precheck"));
        co_await boundedLoadWait(watcher, self->executor_);
        co_await probePause(*self->executor_, std::chrono::milliseconds(300));
        co_return listener->reading();
    }

    static platform::Task<std::optional<LoopbackReading>>
    subresourcePage(platform::Executor* executor, bool shipped) {
        const std::optional<Listener> listener = Listener::start();
        if (!listener) {
            co_return std::nullopt;
        }
        ScratchFolder folder;
        std::shared_ptr<platform::WebCanvasView> view;
        if (shipped) {
            view = makeShippedProbeCanvas(folder.path, scratchPrefix).view;
        } else {
            folder.path = makeProbeScratchFolder(scratchPrefix);
            view = makeLiftedAssetView(folder.path);
        }
        auto watcher = std::make_shared<LoadWatcher>(view);
        view->loadHtml(declarativeSubresourcePage(listener->port), networkLegBaseURL());
        co_await boundedLoadWait(watcher, executor);
        co_await probePause(*executor, std::chrono::seconds(2));
        const LoopbackReading reading = listener->reading();
        view.reset();
        co_return reading;
    }

    // Driven from inside the document, with no load wait: the canvas's own rule decides.
    static platform::Task<std::optional<LoopbackReading>>
    shippedNavigation(platform::Executor* executor, NavigationChannel channel) {
        const std::optional<Listener> listener = Listener::start();
        if (!listener) {
            co_return std::nullopt;
        }
        ScratchFolder folder;
        std::shared_ptr<platform::WebCanvasView> view =
            makeShippedProbeCanvas(folder.path, scratchPrefix).view;
        view->loadHtml(navigationPage(channel, listener->port), networkLegBaseURL());
        co_await probePause(*executor, std::chrono::seconds(2));
        const LoopbackReading reading = listener->reading();
        view.reset();
        co_return reading;
    }

    static platform::Task<std::optional<LoopbackReading>>
    liftedNavigation(platform::Executor* executor, NavigationChannel channel) {
        const std::optional<Listener> listener = Listener::start();
        if (!listener) {
            co_return std::nullopt;
        }
        ScratchFolder folder;
        folder.path = makeProbeScratchFolder(scratchPrefix);
        std::shared_ptr<platform::WebCanvasView> view = makeLiftedAssetView(folder.path);
        view->loadHtml(navigationPage(channel, listener->port), networkLegBaseURL());
        co_await probePause(*executor, std::chrono::seconds(1));
        const LoopbackReading reading = listener->reading();
        view.reset();
        co_return reading;
    }

    static platform::Task<std::optional<LoopbackReading>> hostLoad(platform::Executor* executor) {
        const std::optional<Listener> listener = Listener::start();
        if (!listener) {
            co_return std::nullopt;
        }
        ScratchFolder folder;
        std::shared_ptr<platform::WebCanvasView> view =
            makeShippedProbeCanvas(folder.path, scratchPrefix).view;
        view->loadURL(loopbackProbeURL(listener->port, "host-preconnect"));
        co_await probePause(*executor, std::chrono::seconds(2));
        const LoopbackReading reading = listener->reading();
        view.reset();
        co_return reading;
    }

    // With the canvas's policy in the page on the shipped canvas; lifted, the page has none and
    // the view lets its request through.
    static platform::Task<std::optional<LoopbackReading>> fetchPage(platform::Executor* executor,
                                                                    bool shipped) {
        const std::optional<Listener> listener = Listener::start();
        if (!listener) {
            co_return std::nullopt;
        }
        ScratchFolder folder;
        std::shared_ptr<platform::WebCanvasView> view;
        if (shipped) {
            view = makeShippedProbeCanvas(folder.path, scratchPrefix).view;
        } else {
            folder.path = makeProbeScratchFolder(scratchPrefix);
            view = makeLiftedAssetView(folder.path);
        }
        auto watcher = std::make_shared<LoadWatcher>(view);
        view->loadHtml(scriptFetchPage(listener->port, shipped), networkLegBaseURL());
        co_await boundedLoadWait(watcher, executor);
        co_await probePause(*executor, std::chrono::seconds(1));
        const LoopbackReading reading = listener->reading();
        view.reset();
        co_return reading;
    }

    platform::Executor* executor_;
    std::optional<Listener> precheckListener_;
    std::shared_ptr<platform::WebCanvasView> precheckView_;
};

} // namespace

std::string loopbackProbeURL(std::uint16_t port, std::string_view path) {
    return "http://127.0.0.1:" + std::to_string(port) + "/" + std::string(path);
}

std::string topLevelNavigationPage(std::uint16_t port) {
    return "<html><body><script>window.location.href = '" + loopbackProbeURL(port, "nav-top") +
           "';</script></body></html>";
}

std::string iframeNavigationPage(std::uint16_t port) {
    return "<html><body><iframe src=\"" + loopbackProbeURL(port, "nav-iframe") +
           "\"></iframe></body></html>";
}

std::string declarativeSubresourcePage(std::uint16_t port) {
    return "<html><body>\n<img src=\"" + loopbackProbeURL(port, "sub-img") +
           "\">\n<link rel=\"stylesheet\" href=\"" + loopbackProbeURL(port, "sub-css") +
           "\">\n<svg xmlns=\"http://www.w3.org/2000/svg\"><image href=\"" +
           loopbackProbeURL(port, "sub-svg-image") + "\"/></svg>\n</body></html>";
}

std::string scriptFetchPage(std::uint16_t port, bool withPolicy) {
    if (!withPolicy) {
        return "<html><body>" + fetchScript(port) + "</body></html>";
    }
    return "<!doctype html><html><head>" + std::string(CanvasContentSecurityPolicy::metaTag) +
           "</head><body>" + fetchScript(port) + "</body></html>";
}

std::string networkLegBaseURL() {
    return platform::assetURLScheme() + "://canvas/";
}

std::string_view navigationChannelName(NavigationChannel channel) {
    return channel == NavigationChannel::topLevel ? "top-level-navigation" : "iframe-src";
}

platform::Task<void> runNetworkDenialLeg(std::shared_ptr<NetworkDenialBench> bench,
                                         ProbeReport* report) {
    const std::optional<LoopbackReading> precheck = co_await bench->wideOpenPrecheck();
    if (!precheck) {
        report->criterion("leg-c-listener-start", false,
                          "the loopback listener never reached .ready");
        co_return;
    }
    const bool reaches = precheck->bytes > 0;
    report->criterion("leg-c-ats-precheck-cleartext-loopback-reaches-a-wide-open-view", reaches,
                      reaches ? "cleartext loopback is not refused on this system"
                              : "cleartext loopback is refused on this system: every channel "
                                "below would read as no route out for the wrong reason, so "
                                "none are reported as contained");
    if (!reaches) {
        co_return;
    }
    co_await subresourceChannels(bench, report);
    co_await navigationChannel(bench, NavigationChannel::topLevel, report);
    co_await navigationChannel(bench, NavigationChannel::iframe, report);
    co_await hostPreconnect(bench, report);
    co_await fetchChannel(bench, report);
}

platform::Task<void> legC_networkDenial(std::shared_ptr<ContainmentFailureList> failures,
                                        platform::Executor* executor) {
    enterProbeLeg("leg-c");
    auto bench = std::make_shared<LiveNetworkDenialBench>(executor);
    co_await runNetworkDenialLeg(bench, &failures->probeReport());
}

} // namespace vorlane::probes
