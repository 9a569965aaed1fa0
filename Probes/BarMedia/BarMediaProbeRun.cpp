// The bar media probe's run: the scratch store, the probe bars and the legs, in order.
#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Hosting/Materials/BundledMaterialExtension.h"
#include "Hosting/Stores/AssetStore.h"
#include "Hosting/Stores/ConfigStore.h"
#include "Hosting/Stores/StatusMenuNotice.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/Scheduling/Worker.h"
#include "Platform/Storage/AtomicFile.h"
#include "Platform/Text/UnicodeText.h"
#include "Platform/UI/Images.h"
#include "Probes/BarMedia/BarMediaCanvasScreenCaptureProbe.h"
#include "Probes/BarMedia/BarMediaProbe.h"
#include "Probes/BarMedia/CanvasCaptureKit.h"
#include "Probes/BarMedia/CanvasPageScripts.h"
#include "Probes/BarMedia/ProbeVideoFixture.h"
#include "Probes/Kit/ProbeBytes.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Kit/ProbeStoreRedirection.h"
#include "Probes/Seam/BarDriving.h"
#include "Probes/Seam/BarPartsReadings.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Seam/LiveBarReadings.h"
#include "Probes/Stores/StoreProbeBar.h"
#include "Vorlane/Controller/ControllerPorts.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace vorlane::probes {

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Failure = std::optional<std::string>;

constexpr std::string_view barName = "bar-media";
constexpr auto pageWait = 5s;
// What the bar does on later turns (the store's measurement of a new file, the surface that
// follows it) is waited for this long, looked at this often.
constexpr auto settleLimit = 5s;
constexpr auto settlePoll = 25ms;
constexpr int fillYieldBudget = 10;

constexpr std::string_view successDetail =
    "a picked file drew with no relaunch, survived its own deletion and a reopen, deduplicated, "
    "wrote a configuration naming only its content, refused an undrawable, empty, and oversized "
    "file without changing anything, fell to the floor with a notice, and every fill mode landed "
    "as the live material with a canvas surface installed, kept the person's media, and survived "
    "a reopen with the last-chosen fill carried; the panel now offers video, a real playable "
    "video was adopted, drew through the canvas, and survived a reopen reporting its own parsed "
    "dimensions, and an oversized or unparseable video is refused the same way an image is; "
    "per-mode pixel evidence (whether each mode draws distinctly and the bar's own floor shows "
    "through a transparent pixel) moved to the screen route in BarMediaCanvasScreenCaptureProbe "
    "and is not driven here; a picked SVG survived a reopen, reporting its own parsed extent";

// One probe bar: started over the scratch stores, adopting picks into the scratch "assets".
struct ProbeBar {
    StoreProbeBar bar;

    void stop() const { stopStoreProbeBar(bar); }
    std::optional<BarMaterial> pinned() const {
        return inspection::pinnedMaterial(*bar.controller);
    }
    BarMediaSummary row() const { return inspection::backgroundCanvasKind(*bar.controller); }
    void applyMaterial() const { driving::applyBarMaterial(*bar.controller); }
    void pin(const std::optional<BarMaterial>& material) const {
        driving::pinMaterial(*bar.controller, material);
    }
    void save() const { driving::saveConfigurationNow(*bar.controller); }
};

// The view the panel draws behind its items, and its page when it is the canvas kind.
struct Surface {
    inspection::ViewInstance view;
    inspection::WornCanvasPage canvas;
};

Surface installedSurface(const ProbeBar& bar) {
    Surface surface;
    surface.view = inspection::backgroundSurfaceInstance(*bar.bar.controller);
    surface.canvas = inspection::wornCanvasPage(*bar.bar.controller);
    return surface;
}

void writeIgnoringErrors(const fs::path& path, std::span<const std::uint8_t> bytes) {
    try {
        platform::writeFileAtomically(path, bytes);
    } catch (const std::exception&) {
        // A fixture that did not land shows in the check that reads it.
    }
}

// The whole file, or none when it cannot be read for any reason.
std::optional<std::vector<std::uint8_t>> readBack(const fs::path& path) {
    try {
        return platform::readFile(path);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

struct Run {
    explicit Run(ProbeRun launch) : probe(std::move(launch)), report(probe.output), steps(report) {}

    ProbeRun probe;
    ProbeReport report;
    StoreProbeSteps steps;
    fs::path root;
    // The bar the next failure stops.
    std::optional<ProbeBar> inUse;
    std::vector<std::uint8_t> image;
    std::string imageHash;

    platform::Executor& executor() const { return *probe.executor; }
    fs::path at(std::string_view name) const { return root / std::string(name); }
    std::vector<std::string> listing() const { return sortedFileNames(at("assets")); }

    // A new bar over the scratch stores as they stand, started, with the scratch asset store.
    std::optional<ProbeBar> open() const {
        StoreProbeBar previous;
        previous.root = root;
        static platform::InlineWorker worker;
        // Marks the bar as one with an asset store of its own over the scratch "assets".
        previous.assets = std::make_shared<AssetStore>(root / "assets", worker);
        auto started = restartStoreProbeBar(probe, barName, previous);
        if (!started) {
            return std::nullopt;
        }
        ProbeBar bar{*started};
        const auto& controller = *started->controller;
        if (!inspection::wearsProgramMedia(controller) ||
            !inspection::bridgesSettings(controller) ||
            !inspection::keepsConfiguration(controller)) {
            bar.stop();
            return std::nullopt;
        }
        return bar;
    }
};

// Whether the canvas page finished loading within the page wait.
platform::Task<bool> pageLoads(platform::Executor* executor, inspection::WornCanvasPage canvas) {
    auto page = wornCanvasPageOf(std::move(canvas), *executor);
    if (!page) {
        co_return false;
    }
    co_return co_await waitForCanvasPageLoad(page, pageWait);
}

// Whether `holds` came true within the settle limit; the bar's own work runs in between.
platform::Task<bool> settles(platform::Executor* executor, std::function<bool()> holds) {
    const auto deadline = executor->now() + settleLimit;
    while (!holds() && executor->now() < deadline) {
        co_await probePause(*executor, settlePoll);
    }
    co_return holds();
}

platform::Task<Failure> reopen(Run* run, std::string_view leg) {
    if (run->inUse) {
        run->inUse->stop();
    }
    run->inUse = run->open();
    if (!run->inUse) {
        co_return std::string(leg) + ": the reopened bar could not be built";
    }
    co_return std::nullopt;
}

// The canvas surface a bar installs for its pinned media, once it is there.
platform::Task<Surface> settledCanvas(Run* run, const ProbeBar* bar) {
    std::function<bool()> there = [bar] { return bool(installedSurface(*bar).canvas); };
    (void)co_await settles(&run->executor(), std::move(there));
    co_return installedSurface(*bar);
}

platform::Task<Failure> landingLegs(Run* run) {
    const auto& h = run->imageHash;
    const ProbeBar* bar = &*run->inUse;
    run->steps.at("leg-a-a-pick-lands-without-a-relaunch");
    const auto before = installedSurface(*bar).view;
    const auto outcome =
        co_await driving::pickMedia(*bar->bar.controller, run->at("chosen-wallpaper.png").string());
    if (outcome != BarMediaPickOutcome::adopted(h, false)) {
        co_return "leg A: the pick did not land, it reported " + pickOutcomeText(outcome);
    }
    if (bar->pinned() != expectedImageMaterial(h)) {
        co_return std::string("leg A: the configuration does not name the media the person picked");
    }
    std::function<bool()> swap = [bar, before] {
        const auto now = installedSurface(*bar).view;
        return now && now != before;
    };
    const bool swapped = co_await settles(&run->executor(), std::move(swap));
    if (!swapped) {
        co_return std::string("leg A: the bar did not swap its surface, so the pick needed a "
                              "relaunch");
    }
    if (run->listing() != std::vector<std::string>{h}) {
        co_return "leg A: the store holds " + entryListText(run->listing()) +
            " rather than one asset named by its bytes";
    }
    const auto surface = co_await settledCanvas(run, bar);
    if (!surface.canvas) {
        co_return std::string("leg A: the installed surface is not the canvas kind");
    }
    const bool loaded = co_await pageLoads(&run->executor(), surface.canvas);
    if (!loaded) {
        co_return std::string("leg A: the canvas page did not finish loading");
    }

    run->steps.at("leg-b-deleting-the-picked-file-keeps-the-surface");
    std::error_code ignored;
    fs::remove(run->at("chosen-wallpaper.png"), ignored);
    bar->applyMaterial();
    // The picture as the bar draws it now comes from the stored copy alone.
    const auto stored = co_await bar->bar.assets->data(h);
    const auto size = stored ? platform::Images::sizeOf(*stored) : std::nullopt;
    if (!size || size->pixelWidth != 320 || size->pixelHeight != 80 ||
        !installedSurface(*bar).canvas) {
        co_return std::string("leg B: deleting the picked file took the bar's surface with it");
    }

    run->steps.at("leg-c-identical-bytes-deduplicate");
    writeIgnoringErrors(run->at("a-copy-under-another-name.png"), run->image);
    const auto again = co_await driving::pickMedia(
        *bar->bar.controller, run->at("a-copy-under-another-name.png").string());
    if (again != BarMediaPickOutcome::adopted(h, true)) {
        co_return "leg C: a second pick of identical bytes reported " + pickOutcomeText(again) +
            " rather than succeeding";
    }
    if (run->listing() != std::vector<std::string>{h}) {
        co_return "leg C: a second pick of identical bytes left " +
            std::to_string(run->listing().size()) + " copies";
    }

    run->steps.at("leg-d-the-configuration-names-the-media-by-content");
    bar->save();
    const auto written = readBack(run->at("config.vorlanepreset"));
    const std::string text = written ? std::string(written->begin(), written->end()) : "";
    if (!written || !platform::isWellFormedUtf8(text)) {
        co_return std::string("leg D: the configuration this build wrote could not be read back");
    }
    if (text.find(h) == std::string::npos) {
        co_return std::string("leg D: the written configuration does not name the media by its "
                              "content");
    }
    const auto names =
        machineLocalNames(run->probe.launch.variable("HOME").value_or(""),
                          run->probe.launch.variable("USER").value_or(""), run->root.string());
    if (const auto found = firstMachineLocalName(names, text)) {
        co_return "leg D: the written configuration carries the machine-local name " + *found;
    }

    run->steps.at("leg-e-reopening-brings-the-media-back");
    if (BundledMaterialExtension::pickerToken(expectedImageMaterial(h)) !=
        BundledMaterialExtension::mediaFormChoice) {
        co_return std::string("leg E: Settings would not report the person's own media as the "
                              "current choice");
    }
    if (auto failure = co_await reopen(run, "leg E")) {
        co_return failure;
    }
    bar = &*run->inUse;
    if (bar->pinned() != expectedImageMaterial(h)) {
        co_return "leg E: reopening did not bring the person's media back, it holds " +
            materialText(bar->pinned());
    }
    bar->applyMaterial();
    const auto reopened = co_await settledCanvas(run, bar);
    if (!reopened.view) {
        co_return std::string("leg E: the reopened bar installed no surface for the media its "
                              "configuration names");
    }
    if (!reopened.canvas) {
        co_return std::string("leg E: the reopened bar's installed surface is not the canvas kind");
    }
    if (!co_await pageLoads(&run->executor(), reopened.canvas)) {
        co_return std::string("leg E: the reopened bar's canvas page did not finish loading");
    }
    const auto drawing = BarMediaSummary::drawing(320, 80);
    std::function<bool()> drawn = [bar, drawing] { return bar->row() == drawing; };
    (void)co_await settles(&run->executor(), std::move(drawn));
    if (bar->row() != drawing) {
        co_return std::string("leg E: the chooser row does not report the media the bar is "
                              "drawing");
    }
    co_return std::nullopt;
}

RefusalState refusalState(const ProbeBar& bar, const Run& run, std::string_view fixture) {
    RefusalState state;
    state.file = readBack(run.at(fixture));
    state.listing = run.listing();
    state.material = bar.pinned();
    state.surface = installedSurface(bar).view.get();
    state.row = bar.row();
    return state;
}

platform::Task<Failure> refusalLegsRun(Run* run) {
    const auto& h = run->imageHash;
    const ProbeBar* bar = &*run->inUse;
    const std::array<std::string_view, 4> steps = {
        "leg-f-an-undrawable-pick-changes-nothing",
        "leg-f1-a-file-that-was-never-written-changes-nothing",
        "leg-f2-an-empty-file-changes-nothing",
        "leg-f3-an-oversized-image-changes-nothing",
    };
    RefusalState before;
    before.material = bar->pinned();
    // Held through the refusals, so a new surface can never take the old one's address.
    const auto surfaceBefore = installedSurface(*bar).view;
    before.surface = surfaceBefore.get();
    for (std::size_t index = 0; index < refusalLegs().size(); ++index) {
        const auto& leg = refusalLegs()[index];
        run->steps.at(steps[index]);
        std::vector<std::uint8_t> bytes;
        if (index == 0) {
            bytes = makeUTF8Data("this is not an image, whatever it is called");
        } else if (index == 3) {
            const auto large = solidPNGData(4000, 3100);
            if (!large) {
                co_return std::string("leg F3: the probe could not build an oversized PNG to pick");
            }
            bytes = *large;
        }
        if (leg.fileMessage) {
            writeIgnoringErrors(run->at(leg.fixture), bytes);
        }
        const auto outcome =
            co_await driving::pickMedia(*bar->bar.controller, run->at(leg.fixture).string());
        auto after = refusalState(*bar, *run, leg.fixture);
        if (auto failure = refusalFailure(leg, outcome, bytes, h, before, after)) {
            co_return failure;
        }
        if (index == 0) {
            // The row as it stands after the first refusal is the row every later one keeps.
            before.row = after.row;
        }
    }

    run->steps.at("leg-g-unreadable-stored-media-falls-to-the-floor-with-a-notice");
    const std::string unstored = AssetStore::hash(makeUTF8Data("bytes nobody stored"));
    bar->pin(expectedImageMaterial(unstored));
    bar->applyMaterial();
    if (installedSurface(*bar).view) {
        co_return std::string("leg G: unreadable media installed a surface instead of falling to "
                              "the substrate fill");
    }
    std::function<bool()> unreadable = [bar] {
        return bar->row().kind == BarMediaSummary::Kind::unreadable;
    };
    (void)co_await settles(&run->executor(), std::move(unreadable));
    if (installedSurface(*bar).view) {
        co_return std::string("leg G: unreadable media installed a surface instead of falling to "
                              "the substrate fill");
    }
    if (bar->row().kind != BarMediaSummary::Kind::unreadable) {
        co_return std::string("leg G: unreadable media reported nothing, so the person would never "
                              "be told");
    }
    StatusMenuNoticeFacts facts;
    facts.unreadableMedia = bar->row().kind == BarMediaSummary::Kind::unreadable;
    facts.reportDroppedSettingEnabled = true;
    const auto notices = StatusMenuNoticeText::notices(facts);
    if (std::none_of(notices.begin(), notices.end(), [](const StatusMenuNotice& notice) {
            return notice.title == BarMediaText::unreadableNotice;
        })) {
        co_return std::string("leg G: the status menu carries no line about media the bar cannot "
                              "read");
    }

    run->steps.at("leg-h-refusal-alerts-are-built-apart-from-the-gesture");
    const bool built = MediaPick::pickRefusalAlert(BarMediaPickOutcome::undrawable()) &&
                       MediaPick::pickRefusalAlert(BarMediaPickOutcome::emptyFile()) &&
                       MediaPick::pickRefusalAlert(BarMediaPickOutcome::oversized(4000, 3100)) &&
                       !MediaPick::pickRefusalAlert(BarMediaPickOutcome::adopted(h, false));
    if (!built) {
        co_return std::string("leg H (#643 AC11): a refusal alert is not built apart from the "
                              "gesture that shows it");
    }
    bar->pin(BarMaterial::material(std::string(BundledMaterialKey::solidSystem),
                                   BundledMaterialExtension::floorColor));
    if (bar->row().kind == BarMediaSummary::Kind::unreadable) {
        co_return std::string("leg H: the notice survived the person choosing a different surface");
    }
    writeRefusalAlertImages(run->probe.launch.variable(barMediaRefusalImagesVariable));
    bar->pin(expectedImageMaterial(h));
    bar->applyMaterial();
    co_return std::nullopt;
}

platform::Task<Failure> fillLegs(Run* run) {
    const ProbeBar* bar = &*run->inUse;
    run->steps.at("leg-j-every-fill-mode-lands-and-survives-a-reopen");
    const auto fixture = makeHalfTransparentPNG(100);
    if (!fixture) {
        co_return std::string("leg J: the probe could not build the half-transparent fixture");
    }
    writeIgnoringErrors(run->at("fill-fixture.png"), *fixture);
    const auto adopted =
        co_await driving::pickMedia(*bar->bar.controller, run->at("fill-fixture.png").string());
    if (adopted.kind != BarMediaPickOutcome::Kind::adopted) {
        co_return "leg J: the fill fixture was not adopted, it reported " +
            pickOutcomeText(adopted);
    }
    const std::string f = adopted.hash;
    const std::string key(BundledMaterialExtension::fillConfigKey);
    for (const MediaFill fill : allMediaFills()) {
        co_await driving::writeSettingAsWindow(*bar->bar.controller, builtin::materials, key,
                                               toString(fill));
        int yields = 0;
        while (!fillHasLanded(bar->pinned(), f, fill) && yields < fillYieldBudget) {
            co_await platform::yieldNow(run->executor());
            ++yields;
        }
        if (!fillHasLanded(bar->pinned(), f, fill)) {
            co_return "leg J: choosing " + toString(fill) +
                " did not land as the live material "
                "after " +
                std::to_string(yields) + " scheduler yields, it holds " +
                materialText(bar->pinned());
        }
        const auto surface = co_await settledCanvas(run, bar);
        if (!surface.canvas) {
            co_return "leg J: choosing " + toString(fill) + " left no installed canvas surface";
        }
    }
    if (!namesStoredFile(bar->pinned(), f)) {
        co_return std::string("leg J (AC5): changing the fill cost the person their media");
    }
    bar->save();
    // Legs K and L go on with the second bar, stopped; the third is in use until its check.
    const ProbeBar second = *bar;
    if (auto failure = co_await reopen(run, "leg J")) {
        co_return failure;
    }
    const auto third = run->inUse->pinned();
    const auto* image = third ? third->as<BarMaterial::Image>() : nullptr;
    if (!image || !image->ref.as<ImageRef::File>() || image->fill != MediaFill::tile) {
        co_return "leg J (AC4): reopening did not bring back the fill the person last chose, "
                  "it holds " +
            materialText(third);
    }
    run->inUse->stop();
    run->inUse = second;

    run->steps.at("leg-k-the-open-panel-offers-image-and-video-types-and-no-family");
    const auto panel = MediaPick::mediaOpenPanelRequest(true, std::nullopt, run->root.string());
    if (!panelOffersOwnTypesAndNoFamily(panel.contentTypes)) {
        co_return "leg K: the panel offers " + entryListText(panel.contentTypes) +
            " rather than the door's own image formats plus mp4/m4v/mov/webm, with no family "
            "among them";
    }
    co_return std::nullopt;
}

// The adopted hash `hash` comes back after a reopen, draws through the canvas and the media row
// reports a size of its own.
platform::Task<Failure> comesBackAfterReopen(Run* run, std::string leg, std::string what,
                                             std::string hash, std::string rowSuffix) {
    run->inUse->save();
    if (auto failure = co_await reopen(run, leg)) {
        co_return failure;
    }
    const ProbeBar* bar = &*run->inUse;
    if (bar->pinned() != expectedImageMaterial(hash)) {
        co_return leg + ": reopening did not bring the picked " + what + " back, it holds " +
            materialText(bar->pinned());
    }
    bar->applyMaterial();
    const auto surface = co_await settledCanvas(run, bar);
    if (!surface.canvas) {
        co_return leg + ": the reopened bar installed no canvas surface for the picked " + what;
    }
    if (!co_await pageLoads(&run->executor(), surface.canvas)) {
        co_return leg + ": the reopened " + what + "'s canvas page did not finish loading";
    }
    std::function<bool()> sized = [bar] {
        const auto row = bar->row();
        return row.kind == BarMediaSummary::Kind::drawing && row.pixelWidth >= 1 &&
               row.pixelHeight >= 1;
    };
    (void)co_await settles(&run->executor(), sized);
    if (!sized()) {
        co_return leg + ": the chooser row reports " + mediaSummaryText(bar->row()) + rowSuffix;
    }
    co_return std::nullopt;
}

platform::Task<Failure> videoAndVectorLegs(Run* run) {
    run->steps.at("leg-l-a-real-video-lands-draws-and-survives-a-reopen");
    const auto embedded = probeVideoFixtureBytes();
    const std::vector<std::uint8_t> video(embedded.begin(), embedded.end());
    if (video.empty()) {
        co_return "leg L: could not read the real system video fixture at " +
            std::string(probeVideoFixtureName);
    }
    writeIgnoringErrors(run->at("picked.mov"), video);
    const std::string v = AssetStore::hash(video);
    const ProbeBar* bar = &*run->inUse;
    const auto picked =
        co_await driving::pickMedia(*bar->bar.controller, run->at("picked.mov").string());
    if (picked != BarMediaPickOutcome::adopted(v, false)) {
        co_return "leg L: the video pick did not land, it reported " + pickOutcomeText(picked);
    }
    const auto surface = co_await settledCanvas(run, bar);
    if (!surface.canvas) {
        co_return std::string("leg L: the video pick installed no canvas surface");
    }
    if (!co_await pageLoads(&run->executor(), surface.canvas)) {
        co_return std::string("leg L: the video's canvas page did not finish loading");
    }
    {
        std::string leg = "leg L";
        std::string what = "video";
        std::string suffix = " rather than the video's own parsed dimensions";
        auto failure = co_await comesBackAfterReopen(run, leg, what, v, suffix);
        if (failure) {
            co_return failure;
        }
    }

    run->steps.at("leg-m-an-oversized-video-is-refused");
    bar = &*run->inUse;
    writeIgnoringErrors(run->at("too-large.mov"), makeMovieFixture("qt  ", 4000, 3100));
    const auto large =
        co_await driving::pickMedia(*bar->bar.controller, run->at("too-large.mov").string());
    if (large != BarMediaPickOutcome::oversized(4000, 3100)) {
        co_return "leg M: an oversized video reported " + pickOutcomeText(large) +
            " rather than .oversized";
    }
    if (bar->pinned() != expectedImageMaterial(v)) {
        co_return std::string("leg M: an oversized video changed the configuration");
    }

    run->steps.at("leg-n-a-video-container-without-a-movie-box-is-refused");
    writeIgnoringErrors(run->at("no-moov.mov"), makeMovieWithoutMovieBox("qt  "));
    const auto empty =
        co_await driving::pickMedia(*bar->bar.controller, run->at("no-moov.mov").string());
    if (empty != BarMediaPickOutcome::undrawable()) {
        co_return "leg N: a video container with no moov reported " + pickOutcomeText(empty) +
            " rather than .undrawable";
    }
    if (bar->pinned() != expectedImageMaterial(v)) {
        co_return std::string("leg N: an unparseable video changed the configuration");
    }

    run->steps.at("leg-o-a-picked-svg-lands-and-survives-a-reopen");
    // The fourth bar's configuration is not written again: the fifth starts from leg L's.
    bar->stop();
    const auto svg = makeUTF8Data(pickedSVGText());
    writeIgnoringErrors(run->at("picked.svg"), svg);
    const std::string s = AssetStore::hash(svg);
    run->inUse = run->open();
    if (!run->inUse) {
        co_return std::string("leg O: the bar for the SVG pick could not be built");
    }
    const auto vector =
        co_await driving::pickMedia(*run->inUse->bar.controller, run->at("picked.svg").string());
    if (vector != BarMediaPickOutcome::adopted(s, false)) {
        co_return "leg O: the SVG pick did not land, it reported " + pickOutcomeText(vector);
    }
    std::string leg = "leg O";
    std::string what = "SVG";
    std::string suffix = " rather than the SVG's own parsed extent";
    auto failure = co_await comesBackAfterReopen(run, leg, what, s, suffix);
    co_return failure;
}

platform::Task<Failure> allLegs(Run* run) {
    if (auto failure = co_await landingLegs(run)) {
        co_return failure;
    }
    if (auto failure = co_await refusalLegsRun(run)) {
        co_return failure;
    }
    if (auto failure = co_await fillLegs(run)) {
        co_return failure;
    }
    co_return co_await videoAndVectorLegs(run);
}

void endRun(Run& run, const Failure& failure) {
    run.steps.conclude(failure);
    if (run.inUse) {
        run.inUse->stop();
    }
    clearProbeStoresAndRemoveDirectory(run.root);
    if (failure) {
        run.report.endWith("FAIL BAR-MEDIA " + *failure, 1);
        return;
    }
    run.report.endWith("OK BAR-MEDIA " + std::string(successDetail), 0);
}

platform::Task<void> runBarMediaProbe(ProbeRun probe) {
    platform::assertMainThread("BarMediaProbe.run");
    auto run = std::make_shared<Run>(std::move(probe));
    const auto developer = ConfigStore::read(ConfigStore::url());
    if (!developer) {
        run->report.endWith("FAIL BAR-MEDIA the developer's config.vorlanepreset could not be "
                            "read as the fixture source",
                            1);
        co_return;
    }
    run->root = isolateNamedProbeStores(barName);
    (void)ConfigStore::write(*developer, run->at("config.vorlanepreset"));
    const auto image = makeGradientPNG(320, 80);
    if (!image) {
        clearProbeStoresAndRemoveDirectory(run->root);
        run->report.endWith("FAIL BAR-MEDIA the probe could not build a PNG to pick", 1);
        co_return;
    }
    run->image = *image;
    writeIgnoringErrors(run->at("chosen-wallpaper.png"), run->image);
    run->imageHash = AssetStore::hash(run->image);
    run->inUse = run->open();
    if (!run->inUse) {
        endRun(*run, std::string("the probe bar could not be built"));
        co_return;
    }
    const Failure failure = co_await allLegs(run.get());
    endRun(*run, failure);
}

} // namespace

void startBarMediaProbe(const ProbeRun& run) {
    const auto line = makeUTF8Data(std::string(barMediaStartLine) + "\n");
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
    platform::spawn(*run.executor, &runBarMediaProbe, run).detach();
}

} // namespace vorlane::probes
