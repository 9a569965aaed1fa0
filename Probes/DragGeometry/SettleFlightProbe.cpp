// The settle flight probe.
#include "Probes/DragGeometry/SettleFlightProbe.h"

#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/Storage/AtomicFile.h"
#include "Platform/UI/Images.h"
#include "Platform/UI/Panel.h"
#include "Platform/UI/PngEncoding.h"
#include "Platform/UI/Screens.h"
#include "Probes/DragGeometry/ReleaseContinuityProbe.h"
#include "Probes/Kit/DragProbeGeometry.h"
#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Kit/ProbeBarReadings.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Seam/BarDriving.h"
#include "Probes/Seam/BarReadings.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <system_error>

namespace vorlane::probes {

namespace SettleFlightChecks {

namespace {

long long truncated(double value) {
    return static_cast<long long>(std::trunc(value));
}

} // namespace

bool drawnAtRelease(const std::optional<platform::Rect>& recorded, const platform::Rect& drawnAt) {
    return recorded && std::abs(drawnAt.origin.x - recorded->origin.x) <= originTolerance &&
           std::abs(drawnAt.origin.y - recorded->origin.y) <= originTolerance;
}

bool reachesOutsideWindow(const std::optional<platform::Rect>& recordedInWindow,
                          platform::Size window) {
    if (!recordedInWindow) {
        return false;
    }
    const platform::Rect bounds{{0, 0}, window};
    const platform::Rect rect = recordedInWindow->standardized();
    return rect.minX() < bounds.minX() || rect.minY() < bounds.minY() ||
           rect.maxX() > bounds.maxX() || rect.maxY() > bounds.maxY();
}

std::string wholeRectText(const platform::Rect& rect) {
    char text[128];
    std::snprintf(text, sizeof text, "(%.0f,%.0f,%.0fx%.0f)", rect.origin.x, rect.origin.y,
                  rect.size.width, rect.size.height);
    return text;
}

std::string drawRecordText(const FlightDrawRecord& record) {
    return "drawn=" + truthText(record.drawn) +
           " recorded=" + (record.recorded ? wholeRectText(*record.recorded) : "none") +
           " drawnAt=" + wholeRectText(record.drawnAt) +
           " drawnAtRelease=" + truthText(record.drawnAtRelease) +
           " reachesOutsideWindow=" + truthText(record.reachesOutsideWindow);
}

bool drawPassed(const FlightDrawRecord& inside, const FlightDrawRecord& outside) {
    return inside.drawn && inside.recorded && inside.drawnAtRelease && outside.drawn &&
           outside.recorded && outside.drawnAtRelease;
}

std::string drawDetail(const FlightDrawRecord& inside, const FlightDrawRecord& outside) {
    return "inside={" + drawRecordText(inside) + "} outside={" + drawRecordText(outside) + "}";
}

std::string positionText(const platform::Rect& rect) {
    return std::to_string(truncated(rect.origin.x)) + "," +
           std::to_string(truncated(rect.origin.y));
}

int distinctPositions(const std::vector<platform::Rect>& samples) {
    std::set<std::string> positions;
    for (const auto& sample : samples) {
        positions.insert(positionText(sample));
    }
    return static_cast<int>(positions.size());
}

bool movedFromRelease(const platform::Rect& sample, const platform::Rect& release) {
    return std::abs(sample.origin.x - release.origin.x) +
               std::abs(sample.origin.y - release.origin.y) >
           movedDistance;
}

bool pathPassed(const FlightPathReading& reading) {
    const bool advanced = distinctPositions(reading.samples) >= 2;
    return reading.flyingAtRelease && reading.releaseOutsideBarWindow && reading.settledDrawn &&
           !reading.flightStillUp && (!advanced || reading.midFlight.has_value());
}

std::string pathDetail(const FlightPathReading& reading) {
    const int distinct = distinctPositions(reading.samples);
    std::string trace;
    for (std::size_t index = 0; index < reading.trace.size() && index < traceLimit; ++index) {
        trace += (index ? " " : "") + reading.trace[index];
    }
    return "release=" +
           (reading.flyingAtRelease ? wholeRectText(reading.release) : std::string("NOT-DRAWN")) +
           " releaseOutsideBarWindow=" + truthText(reading.releaseOutsideBarWindow) +
           " midFlight=" +
           (reading.midFlight ? wholeRectText(*reading.midFlight) : std::string("none")) +
           " flightAdvanced=" + truthText(distinct >= 2) +
           " samples=" + std::to_string(reading.samples.size()) +
           " distinctPositions=" + std::to_string(distinct) +
           " settledDrawn=" + truthText(reading.settledDrawn) +
           " settledFrame=" + wholeRectText(reading.settledFrame) +
           " flightStillUp=" + truthText(reading.flightStillUp) +
           " barWindow=" + wholeRectText(reading.barWindow) + " " +
           (distinct < 2 ? std::string("unmeasured=[midFlight] ") : std::string()) + "trace=[" +
           trace + "] displayAsleep=" + truthText(reading.displayAsleep) +
           " pngDir=" + reading.pictureFolder.value_or("none");
}

} // namespace SettleFlightChecks

namespace SettleFlightChecks {

namespace {

using namespace std::chrono_literals;

const std::string dragged = "probe.drag.a";

// What a measure stands on: the bar, its render, the bar window and the screen showing it.
struct FlightStage {
    std::shared_ptr<BarController> bar;
    // The item container's bounds and the bar window's frame, as the stage was built.
    std::optional<platform::Rect> container;
    std::optional<platform::Rect> panel;
    std::optional<platform::Screen> screen;
    std::optional<inspection::ItemViewReading> aView;
    std::optional<inspection::ItemViewReading> cView;
    std::optional<inspection::ItemViewReading> dView;
    std::optional<DropTargetDrag> drag;

    bool complete() const {
        return bar && inspection::settleFlight(*bar) && container && panel && aView && cView &&
               drag;
    }
};

platform::Task<FlightStage> buildStage() {
    std::vector<WindowInfo> records{makeDragProbeWindow("a", "A"), makeDragProbeWindow("b", "B"),
                                    makeDragProbeWindow("c", "C"), makeDragProbeWindow("d", "D")};
    auto windows = probeWindowsOf(records);
    auto spaces = probeSpaceOf("probe.space", records);
    FlightStage stage;
    stage.bar = co_await makeProbeBarController(windows, spaces, false);
    if (!stage.bar) {
        co_return stage;
    }
    stage.container = inspection::contentContainerBounds(*stage.bar);
    stage.panel = inspection::panelWindowFrame(*stage.bar);
    if (stage.panel) {
        if (const auto screens = ProbeBarStage::program().screens) {
            stage.screen = screens->screenOf(*stage.panel);
        }
    }
    stage.aView = inspection::itemView(*stage.bar, dragged);
    stage.cView = inspection::itemView(*stage.bar, "probe.drag.c");
    stage.dView = inspection::itemView(*stage.bar, "probe.drag.d");
    stage.drag = DropTargetDrag::of(stage.bar, dragged, dragged);
    co_return stage;
}

// The flier's presented rect in the courier panel's coordinates, read again at every call.
platform::Rect flierRect(const BarController& bar) {
    const auto flight = inspection::settleFlight(bar);
    return flight ? flight->flierFrame : platform::Rect{};
}

bool flying(const BarController& bar) {
    const auto flight = inspection::settleFlight(bar);
    return flight && flight->flying;
}

std::optional<platform::Rect> settleOrigin(const BarController& bar) {
    const auto session = inspection::dragSession(bar);
    if (!session) {
        return std::nullopt;
    }
    const auto& origins = session->settleOrigins;
    const auto found = origins.find(ItemIdentity{dragged});
    return found == origins.end() ? std::nullopt : std::optional(found->second);
}

void setImageSize(BarController& bar, std::optional<platform::Size> size) {
    driving::markItemDragImageSize(bar, size);
}

// The far-away end point of a drag let go outside the bar.
platform::Point farAway(const platform::Rect& aFrame) {
    return {aFrame.midX() + 500, aFrame.midY() + 400};
}

// One picture of the scene into the evidence folder, when one is named: the bar and the flier
// over dark grey, the size of the screen. A write that fails is left unsaid.
void captureSettleFlight(const FlightStage& stage, const std::string& name) {
    const char* folder = std::getenv(std::string(settleFlightPictureFolderVariable).c_str());
    if (!folder || !*folder || !stage.screen) {
        return;
    }
    const platform::Rect screen = stage.screen->frame;
    auto picture = platform::Bitmap::blank(static_cast<int>(screen.width()),
                                           static_cast<int>(screen.height()), 1.0);
    std::fill(picture.pixels.begin(), picture.pixels.end(), 0xFF333333u);
    const auto frame = inspection::panelWindowFrame(*stage.bar);
    const auto content = inspection::panelContentBounds(*stage.bar);
    if (frame && content) {
        if (const auto bar = inspection::panelPicture(*stage.bar)) {
            platform::Images::draw(platform::Image(*bar), picture,
                                   platform::Rect{{frame->origin.x - screen.origin.x,
                                                   frame->origin.y - screen.origin.y},
                                                  content->size});
        }
    }
    if (const auto flight = inspection::settleFlight(*stage.bar);
        flight && flight->flying && flight->flierImage) {
        platform::Images::draw(*flight->flierImage, picture, flight->flierFrame);
    }
    const auto bytes = platform::pngBytes(picture);
    if (!bytes) {
        return;
    }
    try {
        platform::writeFileAtomically(std::filesystem::path(folder) / (name + ".png"), *bytes);
    } catch (const std::exception&) {
        // The pictures are evidence only; the verdict does not rest on them.
    }
}

// One drag of a, dropped in the gap between c and d or let go far outside the bar, sampled at
// once; none when the fixture is incomplete, the bar stopped either way.
struct Measured {
    std::optional<FlightDrawRecord> record;
    bool offscreen = false;
};

platform::Task<Measured> measure(bool releaseOutside, platform::Executor* executor) {
    auto stage = co_await buildStage();
    if (!stage.complete() || !stage.dView) {
        tearDownProbeBar(stage.bar);
        co_return Measured{};
    }
    if (!stage.screen) {
        tearDownProbeBar(stage.bar);
        co_return Measured{std::nullopt, true};
    }
    auto& bar = *stage.bar;
    const bool vertical = probeBarIsVertical(bar);
    const auto aFrame = stage.aView->frame;
    const auto cFrame = stage.cView->frame;
    const auto p0 = probeViewCentre(aFrame, vertical);
    const auto p1 = probeAxisPoint(
        (probeMainEnd(cFrame, vertical) + probeMainMin(stage.dView->frame, vertical)) * 0.5,
        probeCrossMid(cFrame, vertical), vertical);
    stage.drag->holdAnchor();
    setImageSize(bar, aFrame.size);
    stage.drag->enter(p0);
    co_await probePause(*executor, 150ms);
    stage.drag->move(p1);
    co_await probePause(*executor, 150ms);
    if (releaseOutside) {
        stage.drag->exit();
        co_await probePause(*executor, 150ms);
        stage.drag->end(farAway(aFrame));
    } else {
        (void)stage.drag->drop(p1);
        stage.drag->end(p1);
    }

    FlightDrawRecord record;
    record.recorded = settleOrigin(bar);
    if (const auto flier = probeFlierRectInContainer(bar, dragged)) {
        record.drawn = true;
        record.drawnAt = *flier;
    } else if (const auto view = inspection::itemView(bar, dragged)) {
        record.drawn = !view->hidden;
        record.drawnAt = view->frame;
    }
    record.drawnAtRelease = drawnAtRelease(record.recorded, record.drawnAt);
    if (record.recorded) {
        const auto inWindow = inspection::contentRectInWindow(bar, *record.recorded);
        const auto window = inspection::panelWindowFrame(bar);
        record.reachesOutsideWindow =
            inWindow && window && reachesOutsideWindow(*inWindow, window->size);
    }
    stage.drag->releaseAnchor();
    setImageSize(bar, std::nullopt);
    co_await probePause(*executor, 150ms);
    tearDownProbeBar(stage.bar);
    co_return Measured{record, false};
}

platform::Task<void> runDraw(ProbeRun run) {
    ProbeReport report(run.output);
    const auto inside = co_await measure(false, run.executor);
    if (inside.offscreen) {
        report.refuseOffscreen(drawFrame, offscreenReason);
        co_return;
    }
    const auto outside = inside.record ? co_await measure(true, run.executor) : Measured{};
    if (outside.offscreen) {
        report.refuseOffscreen(drawFrame, offscreenReason);
        co_return;
    }
    if (!inside.record || !outside.record) {
        report.endWith("FAIL FLIGHT-DRAW-1 fixture did not render", 1);
        co_return;
    }
    const bool passed = drawPassed(*inside.record, *outside.record);
    report.endWith(std::string(passed ? "OK " : "FAIL ") + std::string(drawFrame) + " " +
                       drawDetail(*inside.record, *outside.record),
                   passed ? 0 : 1);
}

platform::Task<void> runPath(ProbeRun run) {
    ProbeReport report(run.output);
    auto stage = co_await buildStage();
    if (!stage.complete()) {
        tearDownProbeBar(stage.bar);
        report.endWith("FAIL FLIGHT-PATH-1 fixture did not render", 1);
        co_return;
    }
    if (!stage.screen) {
        tearDownProbeBar(stage.bar);
        report.refuseOffscreen(pathFrame, offscreenReason);
        co_return;
    }
    auto& bar = *stage.bar;
    const bool vertical = probeBarIsVertical(bar);
    const auto aFrame = stage.aView->frame;
    const auto cFrame = stage.cView->frame;
    const auto p0 = probeViewCentre(aFrame, vertical);
    const auto p1 = probeAxisPoint(probeMainEnd(cFrame, vertical) - 4,
                                   probeCrossMid(cFrame, vertical), vertical);
    stage.drag->holdAnchor();
    setImageSize(bar, aFrame.size);
    stage.drag->enter(p0);
    co_await probePause(*run.executor, 150ms);
    stage.drag->move(p1);
    co_await probePause(*run.executor, 150ms);
    stage.drag->exit();
    co_await probePause(*run.executor, 150ms);
    stage.drag->end(farAway(aFrame));

    FlightPathReading reading;
    reading.barWindow = inspection::panelWindowFrame(bar).value_or(*stage.panel);
    const platform::Point screenOrigin = stage.screen->frame.origin;
    reading.flyingAtRelease = flying(bar);
    if (reading.flyingAtRelease) {
        reading.release = flierRect(bar);
        reading.releaseOutsideBarWindow =
            !reading.release.offsetBy(screenOrigin.x, screenOrigin.y).intersects(reading.barWindow);
    }
    captureSettleFlight(stage, "FLIGHT-PATH-1-a-release");
    const auto start = run.executor->now();
    for (int sample = 0; sample < sampleLimit; ++sample) {
        co_await probePause(*run.executor, 10ms);
        const auto ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(run.executor->now() - start)
                .count();
        if (!flying(bar)) {
            reading.trace.push_back(std::to_string(ms) + "ms:gone");
            break;
        }
        const platform::Rect flier = flierRect(bar);
        reading.trace.push_back(
            std::to_string(ms) + "ms:(" +
            std::to_string(static_cast<long long>(std::trunc(flier.origin.x))) + "," +
            std::to_string(static_cast<long long>(std::trunc(flier.origin.y))) + ")");
        reading.samples.push_back(flier);
        if (!reading.midFlight && reading.flyingAtRelease &&
            movedFromRelease(flier, reading.release)) {
            captureSettleFlight(stage, "FLIGHT-PATH-1-b-midflight");
            reading.midFlight = flier;
        }
    }
    co_await probePause(*run.executor, 400ms);
    const auto flight = inspection::settleFlight(bar);
    reading.flightStillUp = flight && flight->panelShown;
    const auto settled = inspection::itemView(bar, dragged);
    reading.settledDrawn = settled && !settled->hidden;
    reading.settledFrame = settled ? settled->frame : platform::Rect{};
    captureSettleFlight(stage, "FLIGHT-PATH-1-c-settled");
    stage.drag->releaseAnchor();
    setImageSize(bar, std::nullopt);
    reading.displayAsleep = allDisplaysAsleep();
    if (const char* folder = std::getenv(std::string(settleFlightPictureFolderVariable).c_str());
        folder && *folder) {
        reading.pictureFolder = folder;
    }
    const bool passed = pathPassed(reading);
    tearDownProbeBar(stage.bar);
    report.endWith(std::string(passed ? "OK " : "FAIL ") + std::string(pathFrame) + " " +
                       pathDetail(reading),
                   passed ? 0 : 1);
}

platform::Task<void> runSettleFlightFrame(ProbeRun run) {
    const std::string frame = run.frame.value_or("");
    if (frame == drawFrame) {
        co_await runDraw(run);
    } else if (frame == pathFrame) {
        co_await runPath(run);
    } else {
        ProbeReport(run.output).endWith("FAIL " + frame + " unknown frame", 1);
    }
}

} // namespace

} // namespace SettleFlightChecks

void runSettleFlightProbe(const ProbeRun& probe) {
    using namespace SettleFlightChecks;
    platform::spawn(*probe.executor, &runSettleFlightFrame, probe).detach();
}

} // namespace vorlane::probes
