// The full-screen hide check: the desktop classification and the two panels' hit tests.
#include "Probes/Spaces/FullscreenHide.h"

#include "Platform/Geometry/Color.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/Simulated/SimulatedWindowHitTest.h"
#include "Platform/UI/Panel.h"
#include "Platform/UI/PngEncoding.h"
#include "Platform/UI/Screens.h"
#include "Platform/UI/ToolkitConnection.h"
#include "Platform/UI/View.h"
#include "Platform/X11/X11PointerWarp.h"
#include "Platform/X11/X11WindowHitTest.h"
#include "Platform/X11/XcbConnection.h"
#include "Platform/X11/XcbPointer.h"
#include "Probes/ApplicationVerbs/DesktopActivationStage.h"
#include "Probes/Kit/ProbeEvidence.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Spaces/SpacesWithoutCounterpart.h"
#include "Probes/Support/WindowProbeSupport.h"

#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace vorlane::probes {

HitReadingSettler::HitReadingSettler(std::function<bool(std::uint64_t)> wanted)
    : wanted_(std::move(wanted)) {}

std::optional<std::uint64_t> HitReadingSettler::feed(std::uint64_t reading) {
    if (!discarded_) {
        discarded_ = true;
        return std::nullopt;
    }
    if (!last_) {
        last_ = reading;
        attemptsTaken_ = 1;
        return std::nullopt;
    }
    if (reading != *last_) {
        if (attemptsTaken_ == attempts) {
            return reading;
        }
        stable_ = 0;
    } else {
        if (stable_ + 1 >= equalInARow - 1 && wanted_(*last_)) {
            return *last_;
        }
        if (attemptsTaken_ == attempts) {
            return *last_;
        }
        ++stable_;
    }
    ++attemptsTaken_;
    last_ = reading;
    return std::nullopt;
}

namespace {

using namespace std::chrono_literals;

constexpr std::string_view hideTag = "FULLSCREEN-HIDE";
constexpr std::string_view classification = "fullscreen-hide-desktop-classification";
constexpr std::string_view hitBefore = "fullscreen-hide-alpha-hit-before";
constexpr std::string_view hitAfter = "fullscreen-hide-alpha-hit-after";
constexpr std::string_view stripEnter = "fullscreen-hide-strip-enter";
constexpr std::string_view hitRestore = "fullscreen-hide-alpha-restore";
constexpr platform::Duration readingPause = 20ms;
constexpr platform::Duration warpPause = 300ms;

// A clear view that notes the pointer coming in over it.
class StripTrackingView final : public platform::View {
public:
    explicit StripTrackingView(const platform::Rect& frame) : View(frame) { track(); }
    void layout() override { track(); }
    void mouseEntered(const platform::MouseEvent&) override { entered = true; }

    bool entered = false;

private:
    void track() {
        if (area_) {
            removeTrackingArea(*area_);
        }
        area_ = addTrackingArea(bounds());
    }
    std::optional<std::uint64_t> area_;
};

struct HideRun {
    LiveDesktop live;
    ProbeLaunch launch;
    platform::Executor* executor = nullptr;
    ProbeOutput output;
    std::filesystem::path evidence;
};

platform::Rect bounded(const platform::Rect& frame) {
    return platform::Rect{platform::Point{0, 0}, frame.size};
}

platform::PanelStyle panelStyle(bool opaque) {
    platform::PanelStyle style;
    style.nonActivating = true;
    style.level = platform::WindowLevel::floating;
    style.onEveryDesktop = true;
    style.ignoredByCycling = true;
    style.opaque = opaque;
    style.hasShadow = false;
    return style;
}

// The panel's last picture as the window shows it at its alpha.
std::optional<std::vector<std::uint8_t>> shownPicture(const platform::Panel& panel) {
    platform::Bitmap picture = panel.lastDrawn();
    const double alpha = panel.alphaValue();
    for (auto& word : picture.pixels) {
        std::uint32_t scaled = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            const auto channel = static_cast<double>((word >> shift) & 0xFFu);
            scaled |= static_cast<std::uint32_t>(channel * alpha + 0.5) << shift;
        }
        word = scaled;
    }
    return platform::pngBytes(picture);
}

void writeEvidence(const HideRun& run, ProbeReport& report, const platform::Panel& panel,
                   std::string_view label) {
    const auto bytes = shownPicture(panel);
    if (!bytes) {
        return;
    }
    const std::string name = "fullscreen-hide-" + std::string(label) + ".png";
    if (const auto path = writeProbeEvidence(run.evidence, name, *bytes)) {
        report.fact("PROBE FACT evidence " + std::string(label) + ": " + path->string());
    }
}

platform::Task<std::optional<std::uint64_t>>
settledReading(platform::WindowHitTest* hitTest, platform::Point point, std::uint64_t strip,
               std::function<bool(std::uint64_t)> wanted, platform::Executor* executor) {
    HitReadingSettler settler(std::move(wanted));
    for (;;) {
        const auto reading = hitTest->windowAt(point, strip);
        if (!reading) {
            co_return std::nullopt;
        }
        if (const auto settled = settler.feed(*reading)) {
            co_return settled;
        }
        co_await probePause(*executor, readingPause);
    }
}

std::string hitDetail(const std::optional<std::uint64_t>& hit, std::uint64_t panel) {
    if (!hit) {
        return "hit test unavailable";
    }
    return "hit " + std::to_string(*hit) + " panel " + std::to_string(panel);
}

void desktopLegs(const HideRun& run, ProbeReport& report) {
    const auto home = WindowProbeSupport::currentSpaceID(run.live);
    const auto entries = WindowProbeSupport::orderedSpaceEntries(run.live);
    const ProbeSpaceEntry* homeEntry = nullptr;
    for (const auto& entry : entries) {
        if (home && entry.id == *home) {
            homeEntry = &entry;
        }
    }
    if (!homeEntry) {
        report.criterion(classification, false, "no readable current space");
    } else {
        const std::string type =
            homeEntry->type ? "Optional(" + std::to_string(*homeEntry->type) + ")" : "nil";
        report.criterion(classification, !homeEntry->isFullscreen,
                         "space " + *home + " type " + type);
    }
    // A full-screen window gets no desktop of its own here: there is none to mint, read at the
    // edge, dissolve or come back from.
    for (const auto leg : {"fullscreen-hide-edge-read", "fullscreen-hide-dissolve",
                           "fullscreen-hide-space-restored"}) {
        report.unmeasured(leg, noFullscreenDesktopReason);
    }
}

platform::Task<void> panelLegs(HideRun* run, ProbeReport* report) {
    auto& executor = *run->executor;
    const platform::QtScreens screens;
    const auto main = screens.main();
    const auto primary = screens.primary();
    const bool onXServer = platform::toolkitX11Connection() != nullptr;
    std::unique_ptr<platform::WindowHitTest> hitTest;
    std::unique_ptr<platform::x11::X11PointerWarp> warp;
    std::unique_ptr<platform::x11::XcbConnection> pointer;
    if (onXServer) {
        hitTest = platform::x11::X11WindowHitTest::over(platform::toolkitX11Connection());
        warp = platform::x11::X11PointerWarp::open();
        pointer = platform::x11::XcbConnection::borrow(platform::toolkitX11Connection());
    } else {
        // A desktop without a window server of its own (the simulated one): the program's own
        // panels are the whole stack, read as they stand among themselves, and a point over
        // none of them reads no window (0).
        hitTest = std::make_unique<platform::SimulatedWindowHitTest>(
            []() -> std::optional<std::vector<platform::HitTestWindow>> {
                return platform::Panel::hitTestStack();
            },
            0);
    }
    if (!main || !primary) {
        report->criterion(hitBefore, false, "no main screen");
        co_return;
    }
    if (!hitTest) {
        for (const auto leg : {hitBefore, hitAfter, stripEnter, hitRestore}) {
            report->unmeasured(leg, "the window stack could not be read");
        }
        co_return;
    }
    const platform::Rect rect{
        platform::Point{main->visibleFrame.origin.x + 900, main->visibleFrame.origin.y + 500},
        platform::Size{220, 140}};
    // The window server's coordinates run down from the primary screen's top edge.
    const double top = primary->frame.origin.y + primary->frame.size.height;
    const auto display = [top](double x, double y) { return platform::Point{x, top - y}; };
    const platform::Point centre =
        display(rect.origin.x + rect.size.width / 2, rect.origin.y + rect.size.height / 2);

    platform::Panel pink(panelStyle(true), rect);
    pink.contentView()->layer()->setBackgroundColor(platform::SRGBColor{1.0, 0.18, 0.57, 1.0});
    platform::Panel strip(panelStyle(false), rect);
    auto tracker = std::make_shared<StripTrackingView>(bounded(rect));
    strip.contentView()->addSubview(tracker);
    pink.orderFront();
    strip.orderFront();
    pink.display();
    strip.display();

    const std::uint64_t stripNumber = strip.windowNumber();
    const auto pinkTop = [&] { return hitTest->topLevelOf(pink.windowNumber()); };
    const auto isPink = [&](std::uint64_t hit) { return pinkTop() == hit; };
    const auto report_ = [&](std::string_view tag, const std::optional<std::uint64_t>& hit,
                             bool wantPink) {
        const bool passed = hit && (isPink(*hit) == wantPink);
        report->criterion(tag, passed, hitDetail(hit, pinkTop().value_or(pink.windowNumber())));
    };

    auto hit = co_await settledReading(hitTest.get(), centre, stripNumber, isPink, &executor);
    report_(hitBefore, hit, true);
    writeEvidence(*run, *report, pink, "before");
    pink.setAlphaValue(0.0);
    pink.setIgnoresMouse(true);

    hit = co_await settledReading(
        hitTest.get(), centre, stripNumber, [&](std::uint64_t reading) { return !isPink(reading); },
        &executor);
    report_(hitAfter, hit, false);
    writeEvidence(*run, *report, pink, "after");

    if (warp && pointer) {
        const auto saved = platform::x11::XcbPointer(*pointer).pointerLocation();
        // An earlier crossing (the panels coming up under the pointer) counts for nothing: only
        // the pointer coming in from beside the strip now does.
        tracker->entered = false;
        warp->warpPointer(display(rect.origin.x - 60, rect.origin.y + rect.size.height / 2));
        co_await probePause(executor, warpPause);
        warp->warpPointer(centre);
        co_await probePause(executor, warpPause);
        const bool entered = tracker->entered;
        if (saved) {
            warp->warpPointer(*saved);
        }
        report->criterion(stripEnter, entered, "mouseEntered observed " + truthText(entered));
    } else {
        // The simulated pointer goes where it is put and tells no window of it.
        report->unmeasured(stripEnter, onXServer ? "the pointer could not be moved"
                                                 : "this desktop's pointer tells no window it "
                                                   "came in");
    }
    pink.setAlphaValue(1.0);
    pink.setIgnoresMouse(false);

    hit = co_await settledReading(hitTest.get(), centre, stripNumber, isPink, &executor);
    report_(hitRestore, hit, true);
    pink.orderOut();
    strip.orderOut();
}

platform::Task<void> driveHide(HideRun run) {
    platform::assertMainThread("runFullscreenHideProbe");
    ProbeReport report(run.output);
    desktopLegs(run, report);
    co_await panelLegs(&run, &report);
    if (!report.failures().empty()) {
        report.endWith("FULLSCREEN-HIDE PROBE: FAIL " + joinedNames(report.failures()), 1);
        co_return;
    }
    if (!report.measuredAnything()) {
        report.finishUnmeasured(hideTag, "no leg could be measured on this desktop");
        co_return;
    }
    std::string line = "FULLSCREEN-HIDE PROBE: OK";
    if (!report.unmeasuredCriteria().empty()) {
        line += " (unmeasured: " + joinedTexts(report.unmeasuredCriteria()) + ")";
    }
    report.endWith(line, 0);
}

} // namespace

void runFullscreenHideProbe(const ProbeRun& run) {
    ProbeReport report(run.output);
    if (!probeAllowsOnscreen(run.launch)) {
        report.endWith("UNMEASURED FULLSCREEN-HIDE unmeasured=every-leg reason=a real fullscreen "
                       "Space is staged and two panels are hit-tested on screen set "
                       "VORLANE_PROBE_ALLOW_ONSCREEN=1 to run it on a physical display",
                       2);
        return;
    }
    const auto folder =
        probeEvidenceFolder(run.launch, fullscreenHideDirVariable, "vorlane-fullscreen-hide-");
    if (!folder.folder) {
        report.finishUnmeasured(hideTag, folder.missingReason());
        return;
    }
    LiveDesktop live{run.desktop, std::make_shared<WindowEnumeration>(run.desktop),
                     std::make_shared<SpaceEnumeration>(run.desktop.spaces)};
    platform::spawn(*run.executor, &driveHide,
                    HideRun{std::move(live), run.launch, run.executor, run.output, *folder.folder})
        .detach();
}

} // namespace vorlane::probes
