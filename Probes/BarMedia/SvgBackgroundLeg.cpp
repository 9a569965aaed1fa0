#include "Probes/BarMedia/SvgBackgroundLeg.h"

#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Hosting/Materials/BundledMaterialExtension.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Storage/AtomicFile.h"
#include "Platform/Types/ContentTypes.h"
#include "Probes/BarMedia/BarMediaCanvasScreenCaptureProbe.h"
#include "Probes/Kit/ProbeBytes.h"
#include "Probes/Kit/ProbeFixtureFiles.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Kit/ProbeScratch.h"
#include "Probes/Seam/BarDriving.h"
#include "Probes/Seam/BarHandle.h"
#include "Probes/Seam/BarReadings.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <exception>
#include <iostream>
#include <set>
#include <system_error>
#include <utility>

namespace vorlane::probes {
namespace SvgLeg {
namespace {

constexpr std::string_view svgStartTag = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"200\" "
                                         "height=\"80\" viewBox=\"0 0 200 80\">";

std::string joinLines(std::initializer_list<std::string_view> lines) {
    std::string text;
    for (const auto line : lines) {
        if (!text.empty()) {
            text += '\n';
        }
        text += line;
    }
    return text;
}

LegCriterion criterion(std::string name, bool passed, std::string detail = {}) {
    return LegCriterion{std::move(name), passed, std::move(detail)};
}

std::string timelineDetail(const std::optional<SVGTimelineReading>& first,
                           const std::optional<SVGTimelineReading>& second) {
    return "diag1=" + svgTimelineReadingText(first) + " diag2=" + svgTimelineReadingText(second);
}

} // namespace

std::string malformedFixture() {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect";
}

std::string quadrantFixture() {
    return joinLines({
        svgStartTag,
        R"(  <rect x="0" y="0" width="70" height="40" fill="#e61a1a"/>)",
        R"(  <rect x="70" y="0" width="130" height="40" fill="#1acc1a"/>)",
        R"(  <rect x="0" y="40" width="70" height="40" fill="#1a33e6"/>)",
        R"(  <rect x="70" y="40" width="130" height="40" fill="#e6cc1a"/>)",
        "</svg>",
    });
}

std::string animatedFixture() {
    return joinLines({
        svgStartTag,
        R"(  <rect x="0" y="0" width="200" height="80" fill="#ff0000">)",
        R"(    <animate attributeName="fill" values="#ff0000;#00ff00;#0000ff;#ff0000" dur="0.4s" repeatCount="indefinite" />)",
        "  </rect>",
        "</svg>",
    });
}

std::string scriptedFixture() {
    return joinLines({
        svgStartTag,
        R"(  <rect id="marker" width="200" height="80" fill="#ff00ff"/>)",
        R"(  <script>document.getElementById('marker').setAttribute('fill', '#00ff00');</script>)",
        "</svg>",
    });
}

std::string pickOutcomeText(const BarMediaPickOutcome& outcome) {
    return "reported " + probes::pickOutcomeText(outcome);
}

LegCriterion openPanelOfferCriterion(const platform::OpenPanelRequest& panel) {
    const auto& types = platform::ContentTypeTable::builtIn();
    const auto data = types.type(platform::ContentTypeIdentifiers::data);
    const auto svg = data ? types.typeForFilenameExtension("svg", *data) : std::nullopt;
    std::string list;
    for (const auto& type : panel.contentTypes) {
        list += (list.empty() ? "" : ",") + type;
    }
    return criterion("leg-h-ac1-the-open-panel-offers-svg", svg && openPanelAccepts(*svg, panel),
                     "allowedContentTypes=[" + list + "]");
}

std::vector<LegCriterion> malformedRefusalCriteria(const BarMediaPickOutcome& outcome,
                                                   const std::optional<BarMaterial>& pinBefore,
                                                   const std::optional<BarMaterial>& pinAfter,
                                                   const std::vector<std::string>& namesBefore,
                                                   const std::vector<std::string>& namesAfter) {
    return {
        criterion("leg-h-ac4-a-malformed-svg-is-refused",
                  outcome.kind == BarMediaPickOutcome::Kind::undrawable, pickOutcomeText(outcome)),
        // Absent on one side only is a change; optional equality says exactly that.
        criterion("leg-h-ac4-the-pin-is-unchanged", pinBefore == pinAfter),
        criterion("leg-h-ac4-the-store-is-unchanged", namesBefore == namesAfter),
    };
}

std::optional<LegCriterion> fillDrawCriterion(const FillCaptures& captures) {
    const auto fill = captures.find(MediaFill::fill);
    if (fill == captures.end()) {
        return std::nullopt;
    }
    const auto samples = samplePanelGrid(fill->second);
    const std::set<std::optional<CaptureColor>> distinct(samples.begin(), samples.end());
    std::string list;
    for (const auto& sample : samples) {
        list += (list.empty() ? "" : ", ") + captureColorText(sample);
    }
    return criterion("leg-h-ac2-the-svg-draws-more-than-the-floor-colour-alone",
                     distinct.size() > 1, "[" + list + "]");
}

std::vector<LegCriterion> fillPairCriteria(const FillCaptures& captures) {
    std::vector<LegCriterion> criteria;
    const auto& modes = allMediaFills();
    for (std::size_t i = 0; i < modes.size(); ++i) {
        for (std::size_t j = i + 1; j < modes.size(); ++j) {
            const auto first = captures.find(modes[i]);
            const auto second = captures.find(modes[j]);
            if (first == captures.end() || second == captures.end()) {
                continue;
            }
            criteria.push_back(
                criterion("leg-h-ac5-" + toString(modes[i]) + "-and-" + toString(modes[j]) +
                              "-draw-differently",
                          bitmapsDiffer(first->second, second->second),
                          "a full pixel scan over each real screen capture must not read "
                          "identical"));
        }
    }
    return criteria;
}

TimelineCheck runningTimelineCheck(const std::optional<SVGTimelinePair>& pair, bool composites) {
    const std::string notPaused = "leg-h-ac6-the-svgs-own-smil-timeline-is-not-paused";
    const std::string advanced = "leg-h-ac6-the-svgs-own-smil-timeline-advanced";
    if (!pair || !composites) {
        return {{}, {notPaused, advanced}};
    }
    const auto& first = pair->first;
    const auto& second = pair->second;
    return {
        {
            criterion(notPaused, first && !first->paused, "diag1=" + svgTimelineReadingText(first)),
            criterion(advanced, first && second && first->currentTime < second->currentTime,
                      timelineDetail(first, second)),
        },
        {}};
}

TimelineCheck concealmentTimelineCheck(const std::optional<SVGTimelinePair>& concealed,
                                       const std::optional<SVGTimelinePair>& revealed,
                                       bool composites) {
    const std::string pauses = "leg-h-ac9-concealing-the-bar-pauses-the-svgs-own-smil-timeline";
    const std::string resumes = "leg-h-ac9-revealing-the-bar-resumes-the-svgs-own-smil-timeline";
    if (!concealed || !revealed || !composites) {
        return {{}, {pauses, resumes}};
    }
    const auto& heldFirst = concealed->first;
    const auto& heldSecond = concealed->second;
    const auto& runFirst = revealed->first;
    const auto& runSecond = revealed->second;
    // The second reading's paused flag says nothing the clock's standstill does not.
    const bool held = heldFirst && heldSecond && heldFirst->paused &&
                      heldFirst->currentTime == heldSecond->currentTime;
    const bool runs = runFirst && runSecond && !runFirst->paused &&
                      runFirst->currentTime < runSecond->currentTime;
    return {{
                criterion(pauses, held, timelineDetail(heldFirst, heldSecond)),
                criterion(resumes, runs, timelineDetail(runFirst, runSecond)),
            },
            {}};
}

std::string markerFillScript() {
    return "(function(){var frame=document.getElementById('vorlane-media-frame');"
           "if(!frame||frame.tagName!=='IFRAME'){return 'no-framed-document';}"
           "var doc=null;try{doc=frame.contentDocument;}catch(e){doc=null;}"
           "if(!doc){return 'no-framed-document';}"
           "var marker=doc.getElementById('marker');"
           "if(!marker){return 'no-marker-element';}"
           "var view=doc.defaultView||window;"
           "return view.getComputedStyle(marker).fill;})()";
}

LegCriterion scriptNeverRanCriterion(const std::optional<std::string>& answerJson) {
    std::optional<std::string> answer;
    if (answerJson) {
        const auto value = nlohmann::json::parse(*answerJson, nullptr, false);
        if (value.is_string()) {
            answer = value.get<std::string>();
        }
    }
    return criterion("leg-h-ac7-the-svgs-own-script-never-ran", answer == markerUntouchedFill,
                     "computed fill reads: " + answer.value_or("unreadable") +
                         " (green rgb(0, 255, 0) would mean the script ran)");
}

} // namespace SvgLeg

namespace {

using namespace std::chrono_literals;

constexpr platform::Duration pageLoadWait = 5s;
constexpr auto surfaceWait = 5s;
constexpr auto surfacePoll = 25ms;

// A new private folder; when none can be made the probe refuses (status 2).
std::filesystem::path makeScratchFolder() {
    return probeScratchOrRefuse("vorlane-probe-bar-media-svg-").value_or(std::filesystem::path());
}

void removeItemIgnoringError(const std::filesystem::path& path) {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

// The leg's state, kept on the heap so the coroutine frame holds one pointer.
struct SvgLegRun {
    std::shared_ptr<BarController> controller;
    // The bar runs the program's settings coordinator, which picks media and applies its chrome.
    bool wearsMedia = false;
    std::filesystem::path assetsFolder;
    std::optional<std::filesystem::path> evidenceFolder;
    PanelOnScreen panel;
    std::filesystem::path scratch;
    // Where the unmeasured lines go at once.
    ProbeReport* report = nullptr;
    std::vector<LegCriterion> recorded;

    void record(std::string name, bool passed, std::string detail = {}) {
        recorded.push_back(LegCriterion{std::move(name), passed, std::move(detail)});
    }
    void record(LegCriterion criterion) { recorded.push_back(std::move(criterion)); }
    // The material the bar wears over its settings, which an adopted pick pins.
    std::optional<BarMaterial> pinnedMaterial() const {
        return inspection::pinnedMaterial(*controller);
    }
};

platform::Task<BarMediaPickOutcome> adoptSvgBackground(std::shared_ptr<SvgLegRun> run,
                                                       std::string name, std::string text) {
    const auto path = run->scratch / name;
    writeProbeFixture(path, text);
    if (!run->wearsMedia) {
        co_return BarMediaPickOutcome::unreadableSource();
    }
    const BarMediaPickOutcome outcome =
        co_await driving::pickMedia(*run->controller, path.string());
    co_return outcome;
}

// The installed canvas once its page finished loading; none when the pick installed no canvas
// or its page still loads after the wait.
struct LoadedCanvas {
    std::shared_ptr<CanvasPage> page;
    bool installed = false;
};

platform::Task<LoadedCanvas> loadedCanvas(std::shared_ptr<SvgLegRun> run) {
    LoadedCanvas canvas;
    // The bar installs the canvas of a new pick once the store vouched for its file, off the
    // main thread, so the surface comes a little after the pick answered.
    auto& executor = *run->panel.executor;
    const auto deadline = executor.now() + surfaceWait;
    canvas.page = installedCanvasPage(*run->controller, executor);
    while (!canvas.page && executor.now() < deadline) {
        co_await probePause(executor, surfacePoll);
        canvas.page = installedCanvasPage(*run->controller, executor);
    }
    canvas.installed = canvas.page != nullptr;
    if (!canvas.page) {
        co_return canvas;
    }
    const bool loaded = co_await waitForCanvasPageLoad(canvas.page, pageLoadWait);
    if (!loaded) {
        canvas.page.reset();
    }
    co_return canvas;
}

platform::Task<void> writeFill(std::shared_ptr<SvgLegRun> run, MediaFill fill) {
    co_await driving::writeSettingAsWindow(*run->controller, builtin::materials,
                                           std::string(BundledMaterialExtension::fillConfigKey),
                                           toString(fill));
}

// Steps 1 to 6; false when the leg ends early.
platform::Task<bool> quadrantSteps(std::shared_ptr<SvgLegRun> run) {
    run->scratch = makeScratchFolder();
    // The open panel's offer, built as the settings window builds it and never shown.
    const auto panel = MediaPick::mediaOpenPanelRequest(false, std::nullopt, run->scratch.string());
    run->record(SvgLeg::openPanelOfferCriterion(panel));

    const auto pinBefore = run->pinnedMaterial();
    const auto namesBefore = sortedFileNames(run->assetsFolder);
    const BarMediaPickOutcome malformed = co_await adoptSvgBackground(
        run, std::string(SvgLeg::malformedName), SvgLeg::malformedFixture());
    for (auto& line :
         SvgLeg::malformedRefusalCriteria(malformed, pinBefore, run->pinnedMaterial(), namesBefore,
                                          sortedFileNames(run->assetsFolder))) {
        run->record(std::move(line));
    }

    const BarMediaPickOutcome quadrant = co_await adoptSvgBackground(
        run, std::string(SvgLeg::quadrantName), SvgLeg::quadrantFixture());
    if (quadrant.kind != BarMediaPickOutcome::Kind::adopted) {
        run->record("leg-h-ac2-the-svg-was-adopted", false, SvgLeg::pickOutcomeText(quadrant));
        co_return false;
    }
    run->record("leg-h-ac2-the-svg-was-adopted", true);
    const LoadedCanvas canvas = co_await loadedCanvas(run);
    if (!canvas.installed) {
        run->record("leg-h-ac2-the-pick-installed-a-canvas-surface", false);
        co_return false;
    }
    if (!canvas.page) {
        run->record("leg-h-ac2-the-canvas-page-finished-loading", false);
        co_return false;
    }
    co_await probePause(*run->panel.executor, 400ms);

    SvgLeg::FillCaptures captures;
    for (const auto fill : allMediaFills()) {
        co_await writeFill(run, fill);
        const std::string word = toString(fill);
        const std::string captureName = "svg-" + word;
        const PanelCaptureOutcome outcome =
            co_await capturePanelSteadily(run->panel, captureName, run->evidenceFolder, true);
        const std::string name = "leg-h-ac5-" + word + "-mode-was-captured-off-a-real-screen";
        switch (outcome.kind) {
        case PanelCaptureOutcome::Kind::captured:
            run->record(heldPrecondition(name));
            captures.emplace(fill, outcome.image);
            break;
        case PanelCaptureOutcome::Kind::failed:
            run->record(name, false, outcome.text);
            break;
        case PanelCaptureOutcome::Kind::unmeasured:
            printUnmeasuredCriterion(*run->report, name, outcome.text);
            break;
        }
    }
    if (auto draws = SvgLeg::fillDrawCriterion(captures)) {
        run->record(std::move(*draws));
    }
    for (auto& pair : SvgLeg::fillPairCriteria(captures)) {
        run->record(std::move(pair));
    }
    co_return true;
}

void printUnmeasuredNames(SvgLegRun& run, const std::vector<std::string>& names) {
    const std::string reason(gateRefusalReason(run.panel.allowsOnscreen));
    for (const auto& name : names) {
        printUnmeasuredCriterion(*run.report, name, reason);
    }
}

// Step 7 and 8; false when the leg ends early.
platform::Task<bool> animatedSteps(std::shared_ptr<SvgLegRun> run) {
    co_await writeFill(run, MediaFill::stretch);
    const BarMediaPickOutcome animated = co_await adoptSvgBackground(
        run, std::string(SvgLeg::animatedName), SvgLeg::animatedFixture());
    const std::string loadedName = "leg-h-ac6-the-svg-was-adopted-and-loaded";
    if (animated.kind != BarMediaPickOutcome::Kind::adopted) {
        run->record(loadedName, false, SvgLeg::pickOutcomeText(animated));
        co_return false;
    }
    const LoadedCanvas canvas = co_await loadedCanvas(run);
    if (!canvas.page) {
        run->record(loadedName, false, SvgLeg::pickOutcomeText(animated));
        co_return false;
    }
    const auto page = canvas.page;
    co_await probePause(*run->panel.executor, 300ms);

    // A page given no frames leaves the timeline criteria unmeasured whatever its readings would
    // say, so they are only taken while it is given frames: a covered panel costs no 20 s wait
    // for readings nothing would look at.
    const bool composites = co_await panelCompositesFrames(run->panel, page);
    std::optional<SVGTimelinePair> running;
    if (composites) {
        running = co_await measureOnscreenSVGTimeline(run->panel, page);
    }
    auto check = SvgLeg::runningTimelineCheck(running, composites);
    printUnmeasuredNames(*run, check.unmeasured);
    for (auto& line : check.recorded) {
        run->record(std::move(line));
    }

    const std::string firstCapture = "svg-animated-first";
    const PanelCaptureOutcome first =
        co_await capturePanelSteadily(run->panel, firstCapture, run->evidenceFolder, false);
    const std::string firstName = "leg-h-ac6-a-first-real-screen-capture-was-taken";
    if (first.kind == PanelCaptureOutcome::Kind::failed) {
        run->record(firstName, false, first.text);
    } else if (first.kind == PanelCaptureOutcome::Kind::unmeasured) {
        printUnmeasuredCriterion(*run->report, firstName, first.text);
    } else {
        run->record(heldPrecondition(firstName));
        co_await probePause(*run->panel.executor, 900ms);
        const std::string secondCapture = "svg-animated-second";
        const PanelCaptureOutcome second =
            co_await capturePanelSteadily(run->panel, secondCapture, run->evidenceFolder, false);
        const std::string secondName = "leg-h-ac6-a-second-real-screen-capture-was-taken";
        if (second.kind == PanelCaptureOutcome::Kind::failed) {
            run->record(secondName, false, second.text);
        } else if (second.kind == PanelCaptureOutcome::Kind::unmeasured) {
            printUnmeasuredCriterion(*run->report, secondName, second.text);
        } else {
            run->record(heldPrecondition(secondName));
            run->record("leg-h-ac6-two-real-screen-captures-taken-apart-in-time-differ",
                        !optionalColorArrayEqual(samplePanelGrid(first.image),
                                                 samplePanelGrid(second.image)),
                        "the SMIL fixture's own colour cycle must show a different sample");
        }
    }

    const bool stillComposites = co_await panelCompositesFrames(run->panel, page);
    std::optional<SVGTimelinePair> concealed;
    std::optional<SVGTimelinePair> revealed;
    if (stillComposites) {
        // The revealed measurement runs last, so the canvas is left revealed.
        concealed = co_await measureConcealedOnscreenSVGTimeline(run->panel, run->controller, page);
        revealed = co_await measureRevealedOnscreenSVGTimeline(run->panel, run->controller, page);
    }
    auto concealment = SvgLeg::concealmentTimelineCheck(concealed, revealed, stillComposites);
    printUnmeasuredNames(*run, concealment.unmeasured);
    for (auto& line : concealment.recorded) {
        run->record(std::move(line));
    }
    co_return true;
}

// Step 9.
platform::Task<void> scriptedSteps(std::shared_ptr<SvgLegRun> run) {
    const BarMediaPickOutcome scripted = co_await adoptSvgBackground(
        run, std::string(SvgLeg::scriptedName), SvgLeg::scriptedFixture());
    const std::string loadedName = "leg-h-ac7-the-scripted-svg-was-adopted-and-loaded";
    if (scripted.kind != BarMediaPickOutcome::Kind::adopted) {
        run->record(loadedName, false, SvgLeg::pickOutcomeText(scripted));
        co_return;
    }
    const LoadedCanvas canvas = co_await loadedCanvas(run);
    if (!canvas.page) {
        run->record(loadedName, false, SvgLeg::pickOutcomeText(scripted));
        co_return;
    }
    co_await probePause(*run->panel.executor, 400ms);
    const auto answer = co_await canvas.page->evaluate(SvgLeg::markerFillScript());
    run->record(SvgLeg::scriptNeverRanCriterion(answer));
}

platform::Task<std::vector<LegCriterion>> runLeg(std::shared_ptr<SvgLegRun> run) {
    const bool quadrantWent = co_await quadrantSteps(run);
    if (quadrantWent) {
        const bool animatedWent = co_await animatedSteps(run);
        if (animatedWent) {
            co_await scriptedSteps(run);
        }
    }
    if (!run->scratch.empty()) {
        removeItemIgnoringError(run->scratch);
    }
    co_return std::move(run->recorded);
}

} // namespace

platform::Task<std::vector<LegCriterion>>
runSVGBackgroundLeg(std::shared_ptr<BarController> controller, std::filesystem::path assetsFolder,
                    std::optional<std::filesystem::path> evidenceFolder, PanelOnScreen panel,
                    ProbeReport* report) {
    platform::assertMainThread("runSVGBackgroundLeg");
    auto run = std::make_shared<SvgLegRun>();
    // Without the run's report the lines go to standard output, as the program's report's do.
    std::unique_ptr<ProbeReport> ownReport;
    if (!report) {
        ownReport = std::make_unique<ProbeReport>(ProbeOutput{&std::cout, {}, {}, {}});
        report = ownReport.get();
    }
    run->report = report;
    run->controller = std::move(controller);
    run->wearsMedia = run->controller && inspection::wearsProgramMedia(*run->controller);
    run->assetsFolder = std::move(assetsFolder);
    run->evidenceFolder = std::move(evidenceFolder);
    run->panel = std::move(panel);
    if (!run->controller || !run->panel.executor) {
        co_return std::vector<LegCriterion>{};
    }
    co_return co_await runLeg(std::move(run));
}

} // namespace vorlane::probes
