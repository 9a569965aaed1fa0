/*
 * Measures what a theme reading costs and how far the colors read from a surface drift, first over
 * a moving video and then over a still image on the same fixture bar. measureLeg stages a surface,
 * times pairs of screen captures, then polls the bar's composite reading for a fixed window and
 * keeps the changes as landings. Afterwards the canvas watchdog is ticked over the video and its
 * state read. The functions outside the inner namespace turn the gathered numbers into text and an
 * exit status without touching the bar.
 */
#include "Probes/Settings/ThemeReadCadenceProbe.h"

#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Engine/Extensions/Identity.h"
#include "Engine/Rendering/Contrast.h"
#include "Hosting/Capture/ScreenStripCapture.h"
#include "Hosting/Materials/BundledMaterialExtension.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/Text/NumberText.h"
#include "Platform/UI/Bitmap.h"
#include "Platform/UI/PngEncoding.h"
#include "Platform/UI/Screens.h"
#include "Probes/BarMedia/OnscreenPanelCapture.h"
#include "Probes/BarMedia/ProbeVideoFixture.h"
#include "Probes/Kit/ProbeBarReadings.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Kit/ProbeStoreRedirection.h"
#include "Probes/Panel/PanelProbeFixture.h"
#include "Probes/Seam/BarDriving.h"
#include "Probes/Seam/BarHandle.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Seam/StagedSteps.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <variant>

namespace vorlane::probes {

// Named, not anonymous: the probe files of a folder are compiled together.
namespace theme_read_cadence {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr auto surfaceSettleWait = 500ms;
constexpr auto lookInterval = 150ms;
// A composite this old or older is passed over, so a reading left from before doesn't count as a
// new landing.
constexpr auto freshness = 4s;
constexpr auto watchdogRoundWait = 2s;
constexpr int capturePairs = 10;
// With the 2 s wait before each tick, the rounds take at least 10 s.
constexpr int watchdogRounds = 5;

// The format must take exactly one double; "%.3f" with 0.25 gives "0.250". Text beyond 63
// characters would be cut off, not written past the buffer.
std::string printed(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// The still surface: 24 by 16 pixels of one opaque rose (0.82, 0.2, 0.35).
std::optional<std::vector<std::uint8_t>> makeStillSurfacePNG() {
    auto bitmap = platform::Bitmap::blank(24, 16, 1.0);
    const auto byte = [](double component) {
        return std::uint32_t(std::lround(std::clamp(component, 0.0, 1.0) * 255));
    };
    // Alpha sits in the top byte, then red, green and blue. 0.82 * 255 = 209.1 rounds to 209
    // (0xD1), 0.2 gives 51 (0x33) and 0.35 gives 89 (0x59), so the word is 0xFFD13359.
    const std::uint32_t word = (0xFFu << 24) | (byte(0.82) << 16) | (byte(0.2) << 8) | byte(0.35);
    std::fill(bitmap.pixels.begin(), bitmap.pixels.end(), word);
    return platform::pngBytes(bitmap);
}

// Puts the surface under the bar as a user's pick of the file does (adopted into the asset store
// and pinned as the bar's image); false when the bytes or the pick fail.
platform::Task<bool> stageSurface(std::string kind, std::shared_ptr<BarController> bar) {
    // The file is written under the probe's scratch root, so without one nothing can be staged.
    const auto root = probeScratchRoot();
    if (!root) {
        co_return false;
    }
    std::vector<std::uint8_t> bytes;
    std::string name;
    if (kind == "video") {
        const auto clip = probeVideoFixtureBytes();
        bytes.assign(clip.begin(), clip.end());
        name = "theme-moving.webm";
    } else if (kind == "image") {
        auto png = makeStillSurfacePNG();
        if (!png) {
            co_return false;
        }
        bytes = std::move(*png);
        name = "theme-still.png";
    } else {
        // Kinds other than "video" and "image" are refused before a file is written.
        co_return false;
    }
    if (bytes.empty()) {
        co_return false;
    }
    const fs::path file = *root / name;
    {
        // The inner scope closes the stream before the pick is given the path. Truncating matters
        // because the video is staged twice under one name.
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        if (!out) {
            co_return false;
        }
    }
    const auto pick = co_await driving::pickMedia(*bar, file.string());
    // Any outcome other than adoption counts as a failed staging, so a leg isn't measured over
    // whatever surface was there before.
    co_return pick.kind == BarMediaPickOutcome::Kind::adopted;
}

// Exact equality with no tolerance: the smallest change in one component makes a different color.
bool sameColor(const CodableColor& a, const CodableColor& b) {
    return a.red == b.red && a.green == b.green && a.blue == b.blue && a.alpha == b.alpha;
}

// Returns nothing only when staging fails. A leg without capture pairs or landings still comes
// back, with those lists empty, and the summary and verdict word that case. The report and
// executor are plain pointers that must outlive the awaited task.
platform::Task<std::optional<ThemeReadLeg>>
measureLeg(std::string kind, std::string label, std::shared_ptr<BarController> bar,
           platform::Executor* executor, std::shared_ptr<platform::ScreenCapture> capture,
           ProbeReport* report) {
    if (!co_await stageSurface(kind, bar)) {
        co_return std::nullopt;
    }
    driving::applyBarMaterial(*bar);
    // The new material gets time to settle before the display state, the captures and the
    // composite are read.
    co_await probePause(*executor, surfaceSettleWait);
    ThemeReadLeg leg;
    leg.label = label;
    leg.displayAsleepAtStart = allDisplaysAsleep();

    // What one theme reading costs: the strip as composited, then without the program's own
    // windows, back to back.
    const platform::QtScreens screens;
    const auto content = inspection::panelContentScreenFrame(*bar);
    const auto strip = inspection::panelFrame(*bar);
    // The content's frame decides the screen, while the panel's frame is what gets captured. If
    // either is missing the pairs are skipped, and the cost later reads as unmeasured.
    const auto screen = content ? screens.screenOf(*content) : std::nullopt;
    if (screen && strip) {
        // Resolved once, before the clock starts, so this lookup isn't part of a pair's cost.
        const StripScreen onScreen = co_await stripScreenFor(capture, *screen);
        const std::string own(Identity::bundleID);
        for (int pair = 0; pair < capturePairs; ++pair) {
            const auto began = std::chrono::steady_clock::now();
            const auto shown =
                co_await screen_strip::capture(capture, *strip, onScreen, std::nullopt, {});
            const auto beneath = co_await screen_strip::capture(capture, *strip, onScreen, own, {});
            // A pair counts only when both captures gave a picture. A failed pair is dropped and
            // not retried, so n in the summary can be below 10.
            if (std::holds_alternative<platform::CapturedImage>(shown) &&
                std::holds_alternative<platform::CapturedImage>(beneath)) {
                // Seconds from before the first capture to after the second, thus the cost of both
                // together.
                leg.pairCosts.push_back(
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - began)
                        .count());
            }
        }
    }

    // Read afresh, since the panel's frame may have changed during the awaited captures.
    const auto stripNow = inspection::panelFrame(*bar).value_or(platform::Rect{});
    double covered = 0;
    const auto above = inspection::framesAboveBackgroundSurface(*bar);
    for (const auto& frame : above) {
        // Areas are simply added, so overlapping frames count twice and the fraction can exceed 1.
        // Two frames of 200 by 50 over a strip of 800 by 50 give 20000 / 40000 = 0.500.
        covered += frame.width() * frame.height();
    }
    const double area = stripNow.width() * stripNow.height();
    // A strip without area has no fraction to report, so -1.000 stands in and the division by zero
    // is avoided.
    report->fact("PROBE FACT THEME-READ-CADENCE coverage[" + label +
                 "]: stripWidth=" + platform::formatDouble(stripNow.width()) +
                 " stripHeight=" + platform::formatDouble(stripNow.height()) +
                 " coveredRects=" + std::to_string(above.size()) +
                 " coveredAreaFraction=" + printed("%.3f", area > 0 ? covered / area : -1.0));

    driving::startSurfaceCompositeReading(*bar);
    // The window, the landing times and the age of a reading all use the executor's clock, so they
    // can be subtracted from one another.
    const auto start = executor->now();
    const auto deadline = start + std::chrono::seconds(themeReadWindowSeconds);
    std::optional<SurfaceComposite> remembered;
    // The deadline is tested before the pause, so the last look can fall slightly after the
    // window's end.
    while (executor->now() < deadline) {
        co_await probePause(*executor, lookInterval);
        const auto reading = inspection::surfaceCompositeReading(*bar);
        const auto now = executor->now();
        // The tests run in this order because each guards the next: a reading must exist before
        // its time is read, and its time before its age. An age of exactly 4 s is already too old.
        if (!reading || !reading->readAt || !(now - *reading->readAt < freshness) ||
            !reading->composite) {
            continue;
        }
        const auto& composite = *reading->composite;
        // Only a change in either end is recorded. Looks that see A, A, B, A leave three landings,
        // because the comparison is with the last landing and not with all earlier ones.
        if (remembered && sameColor(remembered->darkest, composite.darkest) &&
            sameColor(remembered->lightest, composite.lightest)) {
            continue;
        }
        ThemeReadLanding landing;
        // Seconds from the window's start to the look that noticed the change, which can be later
        // than the reading itself by about one look interval or more.
        landing.at = std::chrono::duration<double>(now - start).count();
        landing.darkestLuminance = Contrast::relativeLuminance(composite.darkest);
        landing.lightestLuminance = Contrast::relativeLuminance(composite.lightest);
        landing.verdict = themeVerdictOf(landing.darkestLuminance, landing.lightestLuminance);
        leg.landings.push_back(std::move(landing));
        remembered = composite;
    }
    co_return leg;
}

// Refusals come before the bar is built, and once it exists each ending stops it before endWith.
// The two legs run one after the other because they share the bar and its surface. Status 1 marks
// a failure here and 2 a fixture that was refused.
platform::Task<void> driveThemeReadCadence(ProbeRun probe) {
    platform::assertMainThread("ThemeReadCadenceProbe.run");
    ProbeReport report(probe.output);
    const std::string tag(themeReadCadenceTag);
    // Checked before any fixture is read or built, so a run without leave to show windows ends
    // without putting up a bar.
    if (!probeAllowsOnscreen(probe.launch)) {
        report.refuseOffscreen(tag, "every reading is a screen capture of a real composited "
                                    "canvas surface");
        co_return;
    }
    auto* executor = probe.executor;
    const auto source = readPanelFixtureSource();
    if (source.unreadable) {
        report.endWith(unreadableFixtureLine(tag), 1);
        co_return;
    }
    const auto fixture = startPanelFixtureBar("theme-read-cadence", source);
    if (fixture.refused) {
        report.endWith("UNMEASURED " + tag +
                           " unmeasured=every-leg reason=no scratch store could "
                           "be made for the fixture",
                       2);
        co_return;
    }
    const auto bar = fixture.bar;
    if (!bar) {
        report.endWith("FAIL " + tag + " the fixture bar could not be built", 1);
        co_return;
    }
    const auto capture = probe.desktop.screenCapture;
    const auto moving =
        co_await measureLeg("video", "moving (video)", bar, executor, capture, &report);
    if (!moving) {
        // Without a leg there is nothing to compare, so the probe ends here; the bar is stopped
        // first, as on the normal path.
        stopPanelFixtureBar(bar);
        report.endWith("FAIL " + tag + " could not stage the moving (video) surface fixture", 1);
        co_return;
    }
    const auto still =
        co_await measureLeg("image", "still (image)", bar, executor, capture, &report);
    if (!still) {
        stopPanelFixtureBar(bar);
        report.endWith("FAIL " + tag + " could not stage the still (image) surface fixture", 1);
        co_return;
    }

    (void)co_await stageSurface("video", bar);
    // The still leg replaced the video, so the video is picked again above and its material
    // applied before the watchdog is ticked.
    driving::applyBarMaterial(*bar);
    co_await probePause(*executor, surfaceSettleWait);
    for (int round = 0; round < watchdogRounds; ++round) {
        co_await probePause(*executor, watchdogRoundWait);
        // The watchdog is ticked by hand, once after each wait, and its state is read only when
        // the rounds are over.
        co_await staging::tickCanvasWatchdog(*bar);
    }
    const auto watchdog = inspection::canvasWatchdog(*bar);
    const double budget = BundledMaterialExtension::watchdogBudgetFPS(inspection::storedSetting(
        *bar, builtin::materials, std::string(BundledMaterialExtension::watchdogBudgetConfigKey)));
    // With no watchdog to read, both values stay empty and are printed as "unknown", which keeps
    // that case apart from a healthy one with zero misses.
    const std::string watchdogLine = themeWatchdogLine(
        watchdog ? std::optional(watchdog->tripped) : std::nullopt,
        watchdog ? std::optional<long long>(watchdog->consecutiveMisses) : std::nullopt, budget);

    report.fact("PROBE FACT THEME-READ-CADENCE moving: " + themeReadLegSummary(*moving));
    report.fact("PROBE FACT THEME-READ-CADENCE still: " + themeReadLegSummary(*still));
    report.fact("PROBE FACT THEME-READ-CADENCE watchdog: " + watchdogLine);
    const auto verdict = themeReadVerdict(*moving, *still, watchdogLine);
    // The verdict already holds its text and status, so the bar can be stopped before the line is
    // reported.
    stopPanelFixtureBar(bar);
    report.endWith(verdict.line, verdict.status);
}

} // namespace theme_read_cadence

// Judges the midpoint of the two luminances: 0.1 and 0.5 are judged as 0.3. A midpoint exactly at
// the crossover is "light".
std::string themeVerdictOf(double darkestLuminance, double lightestLuminance) {
    return (darkestLuminance + lightestLuminance) / 2 < Contrast::inkCrossover ? "dark" : "light";
}

std::string themeReadLegSummary(const ThemeReadLeg& leg) {
    using namespace theme_read_cadence;
    std::string cost;
    // An empty list is handled apart because the average would divide by zero and the maximum
    // would have no element to point at.
    if (leg.pairCosts.empty()) {
        cost = "cost=unmeasured (no capture pair landed)";
    } else {
        const double sum = std::accumulate(leg.pairCosts.begin(), leg.pairCosts.end(), 0.0);
        const double worst = *std::max_element(leg.pairCosts.begin(), leg.pairCosts.end());
        // Costs are kept in seconds and printed in milliseconds: pairs of 0.020, 0.030 and 0.040
        // give avgMs=30.0 and worstMs=40.0.
        cost = "cost: n=" + std::to_string(leg.pairCosts.size()) +
               " avgMs=" + printed("%.1f", sum / double(leg.pairCosts.size()) * 1000) +
               " worstMs=" + printed("%.1f", worst * 1000);
    }
    const std::string window = std::to_string(themeReadWindowSeconds);
    std::string drift;
    // Drift needs two landings to compare, so none and one get their own wording instead of a
    // delta of 0 that would look measured.
    if (leg.landings.empty()) {
        drift = "drift: UNMEASURED (the reader never landed a single reading in " + window +
                "s; see VORLANE_DEBUG for the absent cause, most commonly nothing-exposed when "
                "the item row covers the whole strip)";
    } else if (leg.landings.size() == 1) {
        drift = "drift: landings=1, no second reading landed in " + window +
                "s to compare against (a baseline, not a measured drift of 0)";
    } else {
        double darkest = 0;
        double lightest = 0;
        int flips = 0;
        std::string verdicts;
        // The first landing only adds its verdict; deltas and flips start with the second. Each
        // delta is the largest step between neighbors, not the whole range: 0.10, 0.12, 0.14 gives
        // 0.0200. Verdicts dark, dark, light count one flip.
        for (std::size_t index = 0; index < leg.landings.size(); ++index) {
            const auto& landing = leg.landings[index];
            verdicts += (index == 0 ? "" : ",") + landing.verdict;
            if (index == 0) {
                continue;
            }
            const auto& before = leg.landings[index - 1];
            darkest =
                std::max(darkest, std::abs(landing.darkestLuminance - before.darkestLuminance));
            lightest =
                std::max(lightest, std::abs(landing.lightestLuminance - before.lightestLuminance));
            flips += landing.verdict != before.verdict ? 1 : 0;
        }
        drift = "drift: landings=" + std::to_string(leg.landings.size()) +
                " maxDarkestLuminanceDelta=" + printed("%.4f", darkest) +
                " maxLightestLuminanceDelta=" + printed("%.4f", lightest) +
                " verdictFlips=" + std::to_string(flips) + " verdicts=" + verdicts;
    }
    return leg.label + ": displayAsleepAtStart=" + (leg.displayAsleepAtStart ? "true" : "false") +
           " " + cost + " | " + drift;
}

std::string themeWatchdogLine(std::optional<bool> tripped, std::optional<long long> misses,
                              double budgetFPS) {
    using namespace theme_read_cadence;
    // Healthy is the reverse of tripped, so a tripped watchdog prints "false".
    return "watchdogHealthy=" + (tripped ? std::string(*tripped ? "false" : "true") : "unknown") +
           " consecutiveMisses=" + (misses ? std::to_string(*misses) : std::string("unknown")) +
           " budgetFPS=" + platform::formatDouble(budgetFPS);
}

// Both legs must lack capture pairs for a failure, or lack landings for "UNMEASURED"; one leg with
// data is enough to go on. The pairs are tested first, so a run missing both is a failure with
// status 1, not 2. Drift, flips and the watchdog's state are only reported and don't change the
// status.
ThemeReadVerdict themeReadVerdict(const ThemeReadLeg& moving, const ThemeReadLeg& still,
                                  const std::string& watchdog) {
    const std::string tag(themeReadCadenceTag);
    if (moving.pairCosts.empty() && still.pairCosts.empty()) {
        return {"FAIL " + tag + " neither leg landed a single capture pair, nothing measured", 1};
    }
    if (moving.landings.empty() && still.landings.empty()) {
        return {"UNMEASURED " + tag +
                    " unmeasured=every-leg reason=the surface composite reader never landed a "
                    "reading",
                2};
    }
    return {"OK " + tag + " " + themeReadLegSummary(moving) + " || " + themeReadLegSummary(still) +
                " || " + watchdog,
            0};
}

// The driver takes its own copy of the run, and detaching lets this call return while the task
// goes on.
void runThemeReadCadenceProbe(const ProbeRun& run) {
    platform::spawn(*run.executor, &theme_read_cadence::driveThemeReadCadence, run).detach();
}

} // namespace vorlane::probes
