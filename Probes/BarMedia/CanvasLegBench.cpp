// The program's bench: a canvas of the leg's own is a sealed web view over a scratch asset store,
// shown on the panel in place of its background surface; the real pick path is the bar's own;
// page reads go through the kit's scripts, and readings off the screen through the kit's panel
// capture. The legs' entry points as the run calls them
// are here too, since they are what builds this bench.
#include "Probes/BarMedia/CanvasLegBench.h"

#include "Engine/Configuration/SettingsStore.h"
#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Hosting/Canvas/CanvasPages.h"
#include "Hosting/Materials/CanvasMaterialRealizer.h"
#include "Hosting/Stores/AssetStore.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/Worker.h"
#include "Platform/Storage/AtomicFile.h"
#include "Probes/BarMedia/CanvasCaptureVideoLegs.h"
#include "Probes/BarMedia/CanvasTaintLeg.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Kit/ProbeScratch.h"
#include "Probes/Seam/BarDriving.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Seam/BarStateReadings.h"
#include "Probes/Seam/FixtureMakers.h"
#include "Probes/Support/ProbeText.h"
#include "Vorlane/Controller/ControllerPorts.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <iostream>
#include <system_error>
#include <utility>

namespace vorlane::probes {

namespace fs = std::filesystem;

namespace {

using namespace std::chrono_literals;

// How often a wait for the picked canvas looks at the panel.
constexpr platform::Duration canvasPoll = 25ms;

// "bar-media-canvas-video-leg" of "vorlane-asset://bar-media-canvas-video-leg/".
std::string canvasHostOf(const std::string& baseURL) {
    const auto start = baseURL.find("://");
    if (start == std::string::npos) {
        return {};
    }
    const auto host = baseURL.substr(start + 3);
    return host.substr(0, host.find('/'));
}

template <class T> platform::Task<std::optional<T>> noValue() {
    co_return std::nullopt;
}

platform::Task<bool> answer(bool value) {
    co_return value;
}

platform::Task<void> nothing() {
    co_return;
}

// Whether the framed document shows the kind's picture decoded: the source the page would draw
// is a video with a width, or an image with a natural width.
constexpr const char* framedSourceShownFunction =
    "function(kind){var s=window.__probeFramedSource?window.__probeFramedSource():null;"
    "if(!s){return false;}"
    "if(kind==='video'){return s.tagName==='VIDEO'&&s.videoWidth>0;}"
    "return s.tagName==='IMG'&&s.naturalWidth>0;}";

// The wrapped video's source, size and clock, or "no element".
constexpr const char* videoElementScript =
    "(function(){var f=document.getElementById('vorlane-media-frame');var d=null;"
    "try{d=f?f.contentDocument:null;}catch(e){d=null;}"
    "var v=d?d.getElementById('vorlane-wrapped-video'):null;"
    "if(!v){return 'no element';}"
    "return String(v.currentSrc)+' '+v.videoWidth+'x'+v.videoHeight+' t='+v.currentTime;})()";

constexpr const char* setMediaFunction = "function(url,kind,fill,r,g,b,a){"
                                         "window.__vorlaneSetMedia(url,kind,fill,r,g,b,a);"
                                         "return true;}";
constexpr const char* setSpeedFunction = "function(percent){if(window.__vorlaneSetPlaybackSpeed){"
                                         "window.__vorlaneSetPlaybackSpeed(percent);}return true;}";
constexpr const char* setConcealedFunction =
    "function(concealed){if(window.__vorlaneSetConcealed){"
    "window.__vorlaneSetConcealed(concealed);}return true;}";

// The stores of the legs' scratch folders are small and written once; their work runs inline.
platform::Worker& scratchStoreWorker() {
    static platform::InlineWorker worker;
    return worker;
}

class BarCanvasLegBench final : public CanvasLegBench {
public:
    BarCanvasLegBench(std::shared_ptr<BarController> controller, PanelOnScreen panel)
        : controller_(std::move(controller)), panel_(std::move(panel)),
          executor_(panel_.executor ? panel_.executor : &platform::mainExecutor()) {}

    ~BarCanvasLegBench() override {
        if (ownCanvas_) {
            restoreSurface();
        }
    }

    platform::Executor& executor() override { return *executor_; }
    bool allowsOnscreen() const override { return panel_.allowsOnscreen; }
    void printUnmeasured(std::string_view name, std::string_view reason) override {
        std::cout << escapeProbeText(unmeasuredCriterionLine(name, reason)) << '\n';
        std::cout.flush();
    }

    fs::path makeScratchFolder(std::string prefix) override {
        return probeScratchOrRefuse(prefix).value_or(fs::path());
    }
    void writeFile(const fs::path& file, const std::vector<std::uint8_t>& bytes) override {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    std::optional<std::vector<std::uint8_t>> readFile(const fs::path& file) override {
        try {
            return platform::readFile(file);
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }
    void removeScratchFolder(const fs::path& folder) override {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    platform::Task<std::optional<std::string>>
    storeInScratch(fs::path folder, std::vector<std::uint8_t> bytes) override {
        if (!store_ || storeFolder_ != folder) {
            store_ = std::make_shared<AssetStore>(folder, scratchStoreWorker());
            storeFolder_ = folder;
        }
        return storeInto(store_, std::move(bytes));
    }

    void installOwnCanvas(fs::path folder, std::set<std::string> permitted,
                          std::string baseURL) override {
        platform::assertMainThread("BarCanvasLegBench.installOwnCanvas");
        ownCanvas_ = true;
        // Made and shown as the program makes and shows a canvas, so it is worn as the bar's
        // own would be and the kit's readings find its page behind the panel's surface.
        const auto port = driving::makeProgramCanvasPort(folder, nullptr, *executor_);
        CanvasRequest request;
        request.canvasID = canvasHostOf(baseURL);
        request.htmlDocument = MediaCanvasDocument::html();
        request.baseURL = std::move(baseURL);
        request.permittedHashes = std::move(permitted);
        auto content = port->makeCanvas(request);
        auto web = driving::programCanvasWebView(content);
        taken_ = driving::wearCanvasAsBackground(*controller_, std::move(content));
        *slot_ = web ? bridgedCanvasPage(std::move(web), *executor_) : nullptr;
    }
    void restoreSurface() override {
        driving::putBackBackgroundSurface(*controller_, std::move(taken_));
        taken_ = {};
        ownCanvas_ = false;
        slot_->reset();
        store_.reset();
    }

    platform::Task<BarMediaPickOutcome> adoptPickedMedia(std::string path) override {
        if (!inspection::wearsProgramMedia(*controller_)) {
            return pickOutcome(BarMediaPickOutcome::unreadableSource());
        }
        pick_ = std::make_shared<PickWatch>();
        pick_->canvasBefore = inspection::wornCanvasPage(*controller_);
        pick_->pinnedBefore = inspection::wornAssetHash(inspection::pinnedMaterial(*controller_));
        return adoptNoting(controller_, pick_, std::move(path));
    }
    platform::Task<bool> awaitPickedCanvas(platform::Duration timeout) override {
        slot_->reset();
        if (!pick_) {
            return answer(false);
        }
        return awaitCanvas(controller_, pick_, executor_, timeout, slot_);
    }
    platform::Task<void> writeMaterialsSetting(std::string key, std::string text) override {
        return writeAndApply(controller_, std::move(key), std::move(text));
    }

    platform::Task<bool> waitForPageLoad(platform::Duration timeout) override {
        return page() ? waitForCanvasPageLoad(page(), timeout) : answer(false);
    }
    platform::Task<std::optional<std::string>> videoProperty(std::string name) override {
        return page() ? readWrappedVideoProperty(std::move(name), page()) : noValue<std::string>();
    }
    platform::Task<std::optional<double>> videoCurrentTime() override {
        return page() ? readWrappedVideoCurrentTime(page()) : noValue<double>();
    }
    platform::Task<std::optional<double>> measureVideoAdvance(platform::Duration window,
                                                              double percent) override {
        return page() ? probes::measureVideoAdvance(page(), window, percent) : noValue<double>();
    }
    platform::Task<std::optional<PageGrid>> readGrid() override {
        return page() ? readPageGrid(page()) : noValue<PageGrid>();
    }
    platform::Task<std::optional<std::string>> readTaint() override {
        return page() ? readCanvasTaint(page()) : noValue<std::string>();
    }
    platform::Task<bool> framedSourceIsShown(std::string kind) override {
        return page() ? sourceShown(page(), std::move(kind)) : answer(false);
    }
    platform::Task<std::optional<std::string>> videoElementDescription() override {
        return page() ? describeVideo(page()) : noValue<std::string>();
    }
    platform::Task<void> pushMedia(std::string url, std::string kind, std::string fill) override {
        if (!page()) {
            return nothing();
        }
        const nlohmann::json arguments = {url, kind, fill, 0.0, 0.0, 0.0, 1.0};
        return callIgnoringAnswer(page(), setMediaFunction, arguments.dump());
    }
    platform::Task<void> setPlaybackSpeed(double percent) override {
        if (!page()) {
            return nothing();
        }
        const nlohmann::json arguments = {percent};
        return callIgnoringAnswer(page(), setSpeedFunction, arguments.dump());
    }
    platform::Task<void> setConcealed(bool concealed) override {
        if (!page()) {
            return nothing();
        }
        const nlohmann::json arguments = {concealed};
        return callIgnoringAnswer(page(), setConcealedFunction, arguments.dump());
    }

    platform::Task<PanelCaptureOutcome> capturePanel(std::string name,
                                                     std::optional<fs::path> evidence) override {
        return capturePanelSteadily(panel_, std::move(name), std::move(evidence), true);
    }
    platform::Task<bool> panelCompositesFrames() override {
        return page() ? probes::panelCompositesFrames(panel_, page()) : answer(false);
    }
    platform::Task<std::optional<std::int64_t>>
    watchdogFramesOnScreen(platform::Duration window) override {
        return page() ? probes::watchdogFramesOnScreen(panel_, page(), window)
                      : noValue<std::int64_t>();
    }
    platform::Task<std::optional<std::string>> canvasReadingUnmeasuredReason() override {
        if (!page()) {
            return reason(std::string(gateRefusalReason(panel_.allowsOnscreen)));
        }
        return probes::canvasReadingUnmeasuredReason(panel_, page());
    }
    platform::Task<std::optional<std::string>> canvasPictureUnmeasuredReason() override {
        if (!page()) {
            return reason(std::string(gateRefusalReason(panel_.allowsOnscreen)));
        }
        // The page given frames and its read-back carrying a picture are one page here.
        return unmeasuredCanvasReadingReason(panel_, page(), page());
    }
    platform::Task<std::optional<GridStillness>>
    pageGridHoldsStillOnScreen(PageGrid baseline) override {
        return page() ? probes::pageGridHoldsStillOnScreen(panel_, std::move(baseline), page())
                      : noValue<GridStillness>();
    }
    platform::Task<std::optional<bool>> pageGridChangesOnScreen(PageGrid baseline) override {
        return page() ? probes::pageGridChangesOnScreen(panel_, std::move(baseline), page())
                      : noValue<bool>();
    }

private:
    const std::shared_ptr<CanvasPage>& page() const { return *slot_; }

    // What a pick is judged against: the canvas and the media worn before it, and what it
    // adopted.
    struct PickWatch {
        inspection::WornCanvasPage canvasBefore;
        std::optional<std::string> pinnedBefore;
        std::optional<std::string> adopted;
    };

    static platform::Task<BarMediaPickOutcome>
    adoptNoting(std::shared_ptr<BarController> controller, std::shared_ptr<PickWatch> watch,
                std::string path) {
        auto outcome = co_await driving::pickMedia(*controller, std::move(path));
        if (outcome.kind == BarMediaPickOutcome::Kind::adopted) {
            watch->adopted = outcome.hash;
        }
        co_return outcome;
    }
    static platform::Task<bool> awaitCanvas(std::shared_ptr<BarController> controller,
                                            std::shared_ptr<PickWatch> watch,
                                            platform::Executor* executor,
                                            platform::Duration timeout,
                                            std::shared_ptr<std::shared_ptr<CanvasPage>> taken) {
        const auto deadline = executor->now() + timeout;
        // A pick of the media already pinned keeps the canvas it has.
        const bool keepsCanvas = watch->adopted && watch->pinnedBefore == watch->adopted;
        for (;;) {
            auto view = inspection::wornCanvasPage(*controller);
            if (view && (keepsCanvas || view != watch->canvasBefore)) {
                *taken = wornCanvasPageOf(std::move(view), *executor);
                co_return true;
            }
            if (executor->now() >= deadline) {
                co_return false;
            }
            co_await probePause(*executor, canvasPoll);
        }
    }

    static platform::Task<std::optional<std::string>> storeInto(std::shared_ptr<AssetStore> store,
                                                                std::vector<std::uint8_t> bytes) {
        try {
            const auto written = co_await store->store(std::move(bytes));
            co_return written.hash;
        } catch (const platform::CancellationError&) {
            throw;
        } catch (const std::exception&) {
            co_return std::nullopt;
        }
    }
    static platform::Task<BarMediaPickOutcome> pickOutcome(BarMediaPickOutcome outcome) {
        co_return outcome;
    }
    static platform::Task<std::optional<std::string>> reason(std::string text) { co_return text; }
    static platform::Task<void> writeAndApply(std::shared_ptr<BarController> controller,
                                              std::string key, std::string text) {
        co_await driving::writeSettingAsWindow(*controller, builtin::materials, std::move(key),
                                               std::move(text));
    }
    static platform::Task<void> callIgnoringAnswer(std::shared_ptr<CanvasPage> page,
                                                   std::string function, std::string arguments) {
        (void)co_await page->call(std::move(function), std::move(arguments));
    }
    static platform::Task<bool> sourceShown(std::shared_ptr<CanvasPage> page, std::string kind) {
        (void)co_await page->evaluate(framedSourceInstallScript());
        const nlohmann::json arguments = {kind};
        const auto shown = co_await page->call(framedSourceShownFunction, arguments.dump());
        co_return shown == std::optional<std::string>("true");
    }
    static platform::Task<std::optional<std::string>>
    describeVideo(std::shared_ptr<CanvasPage> page) {
        const auto text = co_await page->evaluate(videoElementScript);
        if (!text) {
            co_return std::nullopt;
        }
        const auto value = nlohmann::json::parse(*text, nullptr, false);
        if (!value.is_string()) {
            co_return std::nullopt;
        }
        co_return value.get<std::string>();
    }

    std::shared_ptr<BarController> controller_;
    PanelOnScreen panel_;
    platform::Executor* executor_;
    // The surface the leg's own canvas took the place of, kept with that canvas.
    driving::HeldBackgroundSurface taken_;
    bool ownCanvas_ = false;
    // The page the reads go to, shared with the wait that takes a picked canvas.
    std::shared_ptr<std::shared_ptr<CanvasPage>> slot_ =
        std::make_shared<std::shared_ptr<CanvasPage>>();
    std::shared_ptr<AssetStore> store_;
    fs::path storeFolder_;
    std::shared_ptr<PickWatch> pick_;
};

} // namespace

std::shared_ptr<CanvasLegBench> makeBarCanvasLegBench(std::shared_ptr<BarController> controller,
                                                      PanelOnScreen panel) {
    return std::make_shared<BarCanvasLegBench>(std::move(controller), std::move(panel));
}

platform::Task<LegCriterionList> runVideoAutoplayLeg(std::shared_ptr<BarController> controller,
                                                     std::optional<fs::path> evidenceFolder,
                                                     PanelOnScreen panel) {
    auto bench = makeBarCanvasLegBench(std::move(controller), std::move(panel));
    co_return co_await videoAutoplayLeg(bench, std::move(evidenceFolder));
}

platform::Task<LegCriterionList> runVideoSpeedLeg(std::shared_ptr<BarController> controller,
                                                  PanelOnScreen panel) {
    auto bench = makeBarCanvasLegBench(std::move(controller), std::move(panel));
    co_return co_await videoSpeedLeg(bench);
}

platform::Task<LegCriterionList> runRealVideoSpeedLeg(std::shared_ptr<BarController> controller,
                                                      PanelOnScreen panel) {
    auto bench = makeBarCanvasLegBench(std::move(controller), std::move(panel));
    co_return co_await realVideoSpeedLeg(bench);
}

platform::Task<LegCriterionList> runOwnersFileLeg(std::shared_ptr<BarController> controller,
                                                  PanelOnScreen panel) {
    auto ownersFile = controller
                          ? inspection::launchVariable(*controller, std::string(ownersFileVariable))
                          : std::nullopt;
    auto bench = makeBarCanvasLegBench(std::move(controller), std::move(panel));
    co_return co_await ownersFileLeg(bench, std::move(ownersFile));
}

platform::Task<LegCriterionList>
runCanvasTaintAndReadbackLeg(std::shared_ptr<BarController> controller, PanelOnScreen panel) {
    auto bench = makeBarCanvasLegBench(std::move(controller), std::move(panel));
    co_return co_await canvasTaintAndReadbackLeg(bench);
}

} // namespace vorlane::probes
