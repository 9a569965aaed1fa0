// The SVG speed probe: its timeline fixture and judgements, its timeline legs and its verdict.
#include "Probes/MediaCanvas/MediaSVGSpeedProbe.h"

#include "Hosting/Canvas/CanvasPages.h"
#include "Hosting/Materials/MediaKind.h"
#include "Hosting/Stores/AssetStore.h"
#include "Platform/Scheduling/Cancellation.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/Web/WebCanvasView.h"
#include "Probes/BarMedia/CanvasPageScripts.h"
#include "Probes/CanvasContainment/CanvasContainmentKit.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/MediaCanvas/MediaCanvasProbeKit.h"
#include "Probes/MediaCanvas/SVGKeyframeLegs.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cmath>
#include <memory>
#include <set>
#include <utility>

namespace vorlane::probes {

namespace {

using namespace std::chrono_literals;

// Past this the run ends failed, naming the leg it was in: every wait is bounded, but a page can
// hold the engine in a call that never returns.
constexpr platform::Duration svgSpeedDeadline = 120s;
constexpr platform::Duration sampleWindow = 1s;
constexpr platform::Duration svgSpeedMediaSettle = 600ms;
constexpr platform::Duration rootWait = 5s;
constexpr platform::Duration rootPoll = 100ms;

} // namespace

bool svgSpeedProbeRequested(const ProbeLaunch& launch) {
    return launch.has(svgSpeedVariable);
}

std::string svgTimelineFixture() {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\" "
           "viewBox=\"0 0 100 100\">\n"
           "  <circle id=\"probe-dot\" cx=\"0\" cy=\"50\" r=\"10\" fill=\"#c36\">\n"
           "    <animate attributeName=\"cx\" from=\"0\" to=\"100\" dur=\"60s\" "
           "repeatCount=\"indefinite\"/>\n"
           "  </circle>\n"
           "</svg>\n";
}

TimelineSample timelineSampleFrom(const std::optional<SVGTimelineReading>& first,
                                  const std::optional<SVGTimelineReading>& second,
                                  std::int64_t frames) {
    TimelineSample sample;
    sample.paused = second && second->paused;
    sample.advance = first && second ? second->currentTime - first->currentTime : 0.0;
    sample.frames = frames;
    return sample;
}

std::string advanceDetail(const TimelineSample& sample) {
    return "advance=" + doubleText(std::round(sample.advance)) +
           " paused=" + truthText(sample.paused);
}

bool timelineRunsFree(const TimelineSample& sample) {
    return sample.advance > 0.5 && !sample.paused;
}

bool timelineHeld(const TimelineSample& sample) {
    return sample.advance < 0.05 && sample.paused;
}

DrivenJudgement judgeDrivenTimeline(const TimelineSample& sample) {
    const std::string measured = "paused=" + truthText(sample.paused) +
                                 " advance=" + doubleText(roundedToHundredths(sample.advance)) +
                                 " frames=" + std::to_string(sample.frames);
    if (!sample.paused) {
        return {DrivenJudgement::Kind::failed, measured};
    }
    if (sample.frames <= 0) {
        return {DrivenJudgement::Kind::unmeasured,
                "paused=true " + std::string(drivenOffDisplayReason)};
    }
    const bool driven = sample.advance > 0.25 && sample.advance < 0.75;
    return {driven ? DrivenJudgement::Kind::held : DrivenJudgement::Kind::failed, measured};
}

std::string seekDetail(const std::vector<std::optional<double>>& readings) {
    const std::optional<double> first = readings.empty() ? std::nullopt : readings.front();
    const std::optional<double> last = readings.empty() ? std::nullopt : readings.back();
    return "animVal " + readingText(first) + " then " + readingText(last);
}

bool timelineSeekMoved(const std::vector<std::optional<double>>& readings) {
    return seekMoved(readings, 0.01);
}

SVGSpeedVerdict svgSpeedVerdict(const std::vector<std::string>& failures,
                                const std::vector<std::string>& log) {
    const std::string tag(svgSpeedTag);
    const std::string entries = "[" + joinedTexts(log, " | ") + "]";
    if (!failures.empty()) {
        return {"PROBE " + tag + " FAILURES: " + joinedTexts(failures, ", "),
                "FAIL " + tag + " failed: " + joinedTexts(failures, ", ") + " " + entries, 1};
    }
    return {std::nullopt, "OK " + tag + " " + entries, 0};
}

namespace {

struct SVGSpeedRun {
    explicit SVGSpeedRun(ProbeRun launch) : probe(std::move(launch)), report(probe.output) {}

    ProbeRun probe;
    ProbeReport report;
    std::shared_ptr<AssetStore> store;
    MediaProbeCanvas canvas;
    std::shared_ptr<CanvasPage> page;

    platform::Executor& executor() const { return *probe.executor; }
};

// Prints the criterion line, keeps a failed name in the failure list and the entry in the record
// list the verdict joins.
void reportSVGSpeedCriterion(SVGSpeedRun* run, std::string_view name, bool passed,
                             std::string_view detail) {
    reportProbeCriterionWithRecord(run->report, name, passed, detail);
}

SVGLegReporter legReporter(std::shared_ptr<SVGSpeedRun> run) {
    SVGLegReporter reporter;
    reporter.criterion = [run](std::string_view name, bool passed, std::string_view detail) {
        reportSVGSpeedCriterion(run.get(), name, passed, detail);
    };
    reporter.unmeasured = [run](std::string_view name, std::string_view reason) {
        reportProbeCriterionUnmeasured(run->report, name, reason);
    };
    return reporter;
}

platform::Task<std::int64_t> readWatchdogFrames(std::shared_ptr<CanvasPage> page) {
    const auto answer = co_await page->evaluate(std::string(watchdogReadScript));
    const auto frames = pageAnswerNumber(answer);
    co_return frames ? static_cast<std::int64_t>(*frames) : std::int64_t(-1);
}

// Reads the timeline, waits a second, reads it again; the page's frame counter is zeroed before
// and read after, so the sample also tells whether the page was given frames meanwhile.
platform::Task<TimelineSample> sampleSMILTimeline(std::shared_ptr<CanvasPage> page) {
    const auto zeroed = co_await readWatchdogFrames(page);
    (void)zeroed;
    const auto first = co_await readCanvasSVGTimeline(page);
    co_await probePause(page->executor(), sampleWindow);
    const auto second = co_await readCanvasSVGTimeline(page);
    const auto frames = co_await readWatchdogFrames(page);
    co_return timelineSampleFrom(first, second, frames);
}

platform::Task<std::vector<std::optional<double>>>
seekSMILTimeline(std::shared_ptr<CanvasPage> page, std::vector<double> seconds) {
    std::vector<std::optional<double>> readings;
    const std::string seek = "(function(seconds){var d=" + framedDocumentExpression() +
                             ";var r=d?d.documentElement:null;"
                             "if(r&&typeof r.setCurrentTime==='function'){"
                             "r.setCurrentTime(seconds);}return true;})";
    const std::string dot = "(function(){var d=" + framedDocumentExpression() +
                            ";var e=d?d.getElementById('probe-dot'):null;"
                            "if(!e||!e.cx){return null;}return e.cx.animVal.value;})()";
    for (const double value : seconds) {
        auto arguments = nlohmann::json::array();
        arguments.push_back(value);
        const auto ignored = co_await page->call(seek, arguments.dump());
        (void)ignored;
        const auto answer = co_await page->evaluate(dot);
        readings.push_back(pageAnswerNumber(answer));
    }
    co_return readings;
}

platform::Task<void> setConcealed(std::shared_ptr<CanvasPage> page, bool concealed) {
    auto arguments = nlohmann::json::array();
    arguments.push_back(concealed);
    const auto ignored = co_await page->call(
        "(function(value){window.__vorlaneSetConcealed(value);return true;})", arguments.dump());
    (void)ignored;
}

void reportFree(SVGSpeedRun* run, std::string_view name, const TimelineSample& sample) {
    reportSVGSpeedCriterion(run, name, timelineRunsFree(sample), advanceDetail(sample));
}

void reportHeld(SVGSpeedRun* run, std::string_view name, const TimelineSample& sample) {
    reportSVGSpeedCriterion(run, name, timelineHeld(sample), advanceDetail(sample));
}

void reportDriven(SVGSpeedRun* run, std::string_view name, const TimelineSample& sample) {
    const auto judgement = judgeDrivenTimeline(sample);
    if (judgement.kind == DrivenJudgement::Kind::unmeasured) {
        reportProbeCriterionUnmeasured(run->report, name, judgement.text);
        return;
    }
    reportSVGSpeedCriterion(run, name, judgement.kind == DrivenJudgement::Kind::held,
                            judgement.text);
}

// Stages the fixture, loads the canvas page and waits for the framed root; false when the
// probe has ended early (its line printed and the process told to end).
platform::Task<bool> stageAndShow(SVGSpeedRun* run) {
    namespace criterion = SVGTimelineCriterion;
    const std::string tag(svgSpeedTag);
    enterProbeLeg("leg-0");
    const auto folder = makeProbeScratchFolder(svgSpeedScratchPrefix);
    run->store = makeScratchAssetStore(folder);
    const std::string fixture = svgTimelineFixture();
    std::optional<std::string> hash;
    try {
        std::vector<std::uint8_t> bytes(fixture.begin(), fixture.end());
        const auto written = co_await run->store->store(std::move(bytes));
        hash = written.hash;
    } catch (const platform::CancellationError&) {
        throw;
    } catch (const std::exception&) {
        hash.reset();
    }
    if (!hash) {
        run->report.failEarly(tag, "could not stage the SVG fixture");
        co_return false;
    }
    run->canvas = makeMediaProbeCanvas(folder, std::set<std::string>{*hash}, run->executor());
    run->page = run->canvas.page;
    if (!run->canvas) {
        reportSVGSpeedCriterion(run, criterion::pageLoaded, false, {});
        run->report.failEarly(tag, "the media page never loaded");
        co_return false;
    }
    co_await loadCanvasPage(run->canvas);

    const auto ready = co_await run->page->evaluate(
        "document.readyState === 'complete' && typeof window.__vorlaneSetMedia === 'function' && "
        "typeof window.__vorlaneSetPlaybackSpeed === 'function'");
    const bool loaded = containmentAnswerIsTrue(ready);
    reportSVGSpeedCriterion(run, criterion::pageLoaded, loaded, {});
    if (!loaded) {
        run->report.failEarly(tag, "the media page never loaded");
        co_return false;
    }

    std::string url = mediaAssetAddress(*hash);
    std::string kind(MediaKindToken::svg);
    co_await callSetMedia(run->page, std::move(url), std::move(kind), "fill", 0.12, 0.12, 0.12,
                          1.0);
    co_await probePause(run->executor(), svgSpeedMediaSettle);

    const auto deadline = run->executor().now() + rootWait;
    while (true) {
        if (run->executor().now() >= deadline) {
            reportSVGSpeedCriterion(run, criterion::rootParsed, false, {});
            run->report.failEarly(tag, "the picked markup never became an SVG root");
            co_return false;
        }
        const auto reading = co_await readCanvasSVGTimeline(run->page);
        if (reading) {
            reportSVGSpeedCriterion(run, criterion::rootParsed, true, {});
            co_return true;
        }
        co_await probePause(run->executor(), rootPoll);
    }
}

platform::Task<void> timelineLegs(SVGSpeedRun* run) {
    namespace criterion = SVGTimelineCriterion;
    const auto page = run->page;
    enterProbeLeg("leg-a");
    co_await setCanvasPlaybackSpeed(page, 100);
    const auto free = co_await sampleSMILTimeline(page);
    reportFree(run, criterion::freeByDefault, free);

    enterProbeLeg("leg-b");
    co_await setCanvasPlaybackSpeed(page, 0);
    const auto held = co_await sampleSMILTimeline(page);
    reportHeld(run, criterion::zeroHolds, held);

    enterProbeLeg("leg-c");
    co_await setCanvasPlaybackSpeed(page, 50);
    const auto driven = co_await sampleSMILTimeline(page);
    reportDriven(run, criterion::intermediateDrives, driven);

    enterProbeLeg("leg-d");
    std::vector<double> seekTo{12.5, 45.0};
    const auto readings = co_await seekSMILTimeline(page, std::move(seekTo));
    reportSVGSpeedCriterion(run, criterion::seekMoves, timelineSeekMoved(readings),
                            seekDetail(readings));

    enterProbeLeg("leg-e");
    co_await setCanvasPlaybackSpeed(page, 100);
    co_await setConcealed(page, true);
    const auto concealed = co_await sampleSMILTimeline(page);
    reportHeld(run, criterion::concealedHolds, concealed);

    co_await setCanvasPlaybackSpeed(page, 50);
    co_await setConcealed(page, false);
    const auto revealedHalf = co_await sampleSMILTimeline(page);
    reportDriven(run, criterion::revealToChosen, revealedHalf);

    co_await setCanvasPlaybackSpeed(page, 100);
    co_await setConcealed(page, false);
    const auto revealedFull = co_await sampleSMILTimeline(page);
    reportFree(run, criterion::revealToFree, revealedFull);
}

platform::Task<void> driveSvgSpeed(ProbeRun probe) {
    platform::assertMainThread("MediaSVGSpeedProbe.run");
    auto state = std::make_shared<SVGSpeedRun>(std::move(probe));
    armProbeWideDeadline(state->executor(), state->probe.output, std::string(svgSpeedTag),
                         svgSpeedDeadline);
    const bool shown = co_await stageAndShow(state.get());
    if (!shown) {
        co_return;
    }
    co_await timelineLegs(state.get());
    SVGLegReporter reporter = legReporter(state);
    SVGLegsLaunch legsLaunch = svgLegsLaunch(state->probe);
    co_await runSVGKeyframeLegs(state->store, std::move(reporter), std::move(legsLaunch));
    const auto verdict = svgSpeedVerdict(state->report.failures(), state->report.evidence());
    if (verdict.failuresLine) {
        state->report.fact(*verdict.failuresLine);
    }
    state->report.endWith(verdict.line, verdict.status);
}

} // namespace

void runMediaSVGSpeedProbe(const ProbeRun& run) {
    platform::spawn(*run.executor, &driveSvgSpeed, run).detach();
}

} // namespace vorlane::probes
