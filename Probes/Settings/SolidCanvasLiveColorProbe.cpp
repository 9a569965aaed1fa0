/*
 * Checks that a solid color written to the settings reaches the bar's canvas page, by reading the
 * page's own body background after each change. One coroutine runs the legs in order on a single
 * fixture bar: a first color, a second color on the same page, a pinned color, then, on request,
 * pictures of the settings window. The order matters, since the second leg compares against the
 * page found in the first. Each leg adds criteria to one report, and a shared finishing step stops
 * the bar and turns them into the exit status.
 */
#include "Probes/Settings/SolidCanvasLiveColorProbe.h"

#include "Engine/Configuration/BarMaterial.h"
#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Hosting/Materials/BundledMaterialExtension.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/Text/NumberText.h"
#include "Platform/UI/Images.h"
#include "Platform/UI/Panel.h"
#include "Probes/BarMedia/BackgroundPageProbeSupport.h"
#include "Probes/BarMedia/CanvasPageScripts.h"
#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Kit/ProbeEvidence.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Seam/BarDriving.h"
#include "Probes/Seam/BarLife.h"
#include "Probes/Seam/BarReadings.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace vorlane::probes {

namespace {

constexpr std::string_view solidName = "PROBE SOLID-CANVAS-LIVE-COLOR";
constexpr auto solidLoadWait = std::chrono::seconds(5);
// A plain pause and not a signal: the readings that follow a change rely on it being long enough.
constexpr auto solidSettleWait = std::chrono::milliseconds(200);

// The three colors differ in each channel, so a reading left over from one leg cannot pass for the
// next. Their alpha of 1 makes cssColorText give the rgb form.
const CodableColor colorA{0.85, 0.2, 0.6, 1.0};
const CodableColor colorB{0.15, 0.55, 0.9, 1.0};
const CodableColor pinnedColor{0.4, 0.9, 0.1, 1.0};

std::string cssText(const CodableColor& color) {
    return cssColorText(color.red, color.green, color.blue, color.alpha);
}

// The body's inline background color, as the page reports it; none when the read failed or gave
// no text.
platform::Task<std::optional<std::string>> bodyBackground(std::shared_ptr<CanvasPage> page) {
    // A null page reads as none, which compares unequal to any expected text, so callers need no
    // branch of their own for it.
    if (!page) {
        co_return std::nullopt;
    }
    const auto answer = co_await page->evaluate("document.body.style.backgroundColor");
    if (!answer) {
        co_return std::nullopt;
    }
    // The answer is read as JSON, so a string still carries its quotes until parsed. With
    // exceptions turned off, malformed text gives a discarded value, which is not a string and
    // ends as none below.
    const auto parsed = nlohmann::json::parse(*answer, nullptr, false);
    if (!parsed.is_string()) {
        co_return std::nullopt;
    }
    co_return parsed.get<std::string>();
}

// Where two pictures of one size differ, the mean color of each over those pixels: what the
// window drew differently for the two colors. Nothing when either cannot be read back or their
// sizes differ.
struct ChangedPixels {
    std::int64_t count = 0;
    // These hold sums while the pixels are being walked and become means only after the division
    // at the end of changedPixels.
    std::array<double, 3> first{};
    std::array<double, 3> second{};
};
std::optional<ChangedPixels> changedPixels(const std::filesystem::path& first,
                                           const std::filesystem::path& second) {
    const auto a = platform::Images::fromFile(first.string());
    const auto b = platform::Images::fromFile(second.string());
    if (!a || !b || a->isNull() || b->isNull()) {
        return std::nullopt;
    }
    const auto& pixelsA = a->bitmap().pixels;
    const auto& pixelsB = b->bitmap().pixels;
    // Equal width and equal pixel count together keep one index pointing at the same place in both
    // pictures.
    if (a->bitmap().width != b->bitmap().width || pixelsA.size() != pixelsB.size()) {
        return std::nullopt;
    }
    ChangedPixels changed;
    const auto add = [](std::array<double, 3>& sum, std::uint32_t word) {
        sum[0] += platform::redOf(word);
        sum[1] += platform::greenOf(word);
        sum[2] += platform::blueOf(word);
    };
    // Only differing pixels are summed, so whatever the two pictures share has no weight in the
    // means. Two differing pixels with reds of 200 and 220 give a mean red of 210.
    for (std::size_t index = 0; index < pixelsA.size(); ++index) {
        if (pixelsA[index] != pixelsB[index]) {
            ++changed.count;
            add(changed.first, pixelsA[index]);
            add(changed.second, pixelsB[index]);
        }
    }
    // The count test guards the division: identical pictures leave the count and the means at
    // zero, and the caller turns that down through wellPixels.
    for (int channel = 0; channel < 3 && changed.count > 0; ++channel) {
        changed.first[channel] /= double(changed.count);
        changed.second[channel] /= double(changed.count);
    }
    return changed;
}

// The summed channel distance of a mean color from a color's bytes.
double distanceTo(const std::array<double, 3>& mean, const CodableColor& color) {
    const auto byte = [](double component) { return std::clamp(component, 0.0, 1.0) * 255; };
    return std::abs(mean[0] - byte(color.red)) + std::abs(mean[1] - byte(color.green)) +
           std::abs(mean[2] - byte(color.blue));
}

// Rounded for the detail line only; the distances are taken from the unrounded means.
std::string meanText(const std::array<double, 3>& mean) {
    return "(" + std::to_string(std::lround(mean[0])) + "," + std::to_string(std::lround(mean[1])) +
           "," + std::to_string(std::lround(mean[2])) + ")";
}

// The fewest pixels the two pictures must differ in: the well's face covers more.
constexpr std::int64_t wellPixels = 16;

// The Background page of the bar's settings window, the solid color written as its row writes it
// before each picture: each of the two pictures must show its own color and not the other one.
platform::Task<void> reportColorRowPictures(ProbeReport& report, std::shared_ptr<BarController> bar,
                                            platform::Executor& executor,
                                            std::filesystem::path folder) {
    const std::string where = "folder=" + folder.string();
    const std::string written = "leg-e-the-color-row-images-were-written";
    if (!driving::openSettingsWindow(
            *bar, {false, platform::windowSystemOrigin(
                              platform::Point{probeOffscreenOrigin, probeOffscreenOrigin})})) {
        report.criterion(written, false, where + " window=none opened");
        co_return;
    }
    std::optional<std::string> page;
    // The title alone is not enough: a row that carries the label but renders no page is passed
    // over, and the first row meeting both conditions is taken.
    for (const auto& row : inspection::settingsWindowOutline(*bar)) {
        if (row.rendersPage && row.title == BundledMaterialExtension::materialConfigLabel) {
            page = row.id;
            break;
        }
    }
    std::vector<std::filesystem::path> pictures;
    // The order of this list is relied on below, where pictures[0] is judged against colorA and
    // pictures[1] against colorB. Any step that fails leaves the loop, so the count stays under 2
    // and the comparison is never run on a single picture.
    for (const auto& [color, name] :
         {std::pair{colorA, "solid-color-a.png"}, std::pair{colorB, "solid-color-b.png"}}) {
        driving::writeSetting(*bar, builtin::materials,
                              std::string(BundledMaterialExtension::solidColorConfigKey),
                              color.settingsToken());
        co_await probePause(executor, solidSettleWait);
        if (!page || !driving::showSettingsDestination(*bar, *page)) {
            break;
        }
        co_await probePause(executor, solidSettleWait);
        const auto picture = inspection::settingsWindowPicture(*bar);
        const auto file = picture ? writeProbeEvidence(folder, name, picture->png) : std::nullopt;
        if (!file) {
            break;
        }
        pictures.push_back(*file);
    }
    // Hidden before the count is judged, so the early return below leaves no window open either.
    driving::hideSettingsWindow(*bar);
    const bool both = pictures.size() == 2;
    // The detail tells a page that was never found from a picture that failed on the way, giving
    // the number written up to then.
    report.criterion(written, both,
                     both   ? where
                     : page ? where + " pictures=" + std::to_string(pictures.size())
                            : where + " page=none titled Background");
    if (!both) {
        co_return;
    }
    // The well draws its color as a shaded face, so it is judged by where the two pictures
    // differ: each picture's mean there must lie nearer its own color than the other one.
    const auto changed = changedPixels(pictures[0], pictures[1]);
    // The test for a result comes first because the later terms dereference it. Both pictures have
    // to pass: if the well kept colorA in each, the second mean would lie nearer colorA and the
    // criterion would fail.
    const bool shows = changed && changed->count >= wellPixels &&
                       distanceTo(changed->first, colorA) < distanceTo(changed->first, colorB) &&
                       distanceTo(changed->second, colorB) < distanceTo(changed->second, colorA);
    report.criterion("leg-e-each-color-row-image-shows-its-own-color", shows,
                     changed ? "differing=" + std::to_string(changed->count) + " a=" +
                                   meanText(changed->first) + " b=" + meanText(changed->second)
                             : std::string("differing=unreadable"));
}

// The run is taken by value because the coroutine goes on after the function that spawned it has
// returned, when a reference could dangle.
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
    driving::startBar(*bar);
    co_await probePause(executor, solidSettleWait);
    const std::string materials = builtin::materials;
    const std::string colorKey(BundledMaterialExtension::solidColorConfigKey);
    // Each ending after the bar has started goes through here, so that it is stopped before the
    // process ends. The lambda refers to the coroutine's locals and must be called while they
    // still exist.
    const auto finish = [&] {
        driving::stopBar(*bar);
        if (!report.passed()) {
            report.fact(std::string(solidName) +
                        " FAILURES: " + joinedTexts(report.failures(), ", "));
        }
        report.endWith(std::string(solidName) + ": " + (report.passed() ? "OK" : "FAIL"),
                       report.passed() ? 0 : 1);
    };

    // The form and the color are both written before the one apply, so the surface is asked for
    // with the two already in place.
    driving::writeSetting(*bar, materials, std::string(BundledMaterialExtension::materialConfigKey),
                          std::string(BundledMaterialExtension::solidFormChoice));
    driving::writeSetting(*bar, materials, colorKey, colorA.settingsToken());
    driving::applyBarMaterial(*bar);
    const auto live = inspection::wornCanvasPage(*bar);
    report.criterion("leg-a-the-live-surface-is-the-realizers-own-web-view", bool(live),
                     live ? "" : "installed=no canvas page");
    // The later legs compare with this page or read from it, so the run ends here with the first
    // leg's failure.
    if (!live) {
        finish();
        co_return;
    }
    // The result of the load wait is dropped on purpose: a page that did not load shows up as a
    // wrong or missing reading in the next criterion.
    const auto page = wornCanvasPageOf(live, executor);
    (void)co_await waitForCanvasPageLoad(page, solidLoadWait);
    co_await probePause(executor, solidSettleWait);
    const auto readA = co_await bodyBackground(page);
    // The comparison is exact text: colorA has to read as "rgb(217, 51, 153)". A missing reading
    // is printed as nil.
    report.criterion("leg-b-the-pages-own-body-background-matches-the-rows-colour",
                     readA == cssText(colorA),
                     "read=" + readA.value_or("nil") + " expected=" + cssText(colorA));

    driving::writeSetting(*bar, materials, colorKey, colorB.settingsToken());
    driving::applyBarMaterial(*bar);
    co_await probePause(executor, solidSettleWait);
    // A rebuilt page could show the second color just as well, so the color alone would not prove
    // an update in place. The page now worn must be the very one found in the first leg.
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
    // Looked up afresh, since this leg, unlike the one before, does not require the page to be the
    // same one. Whatever page is found gets its own load wait before it is read.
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

    // Without this variable the picture leg adds no criterion and the verdict rests on the legs
    // above. A variable that is set but yields no folder counts as a failure.
    const std::string folderVariable = std::string(solidCanvasVariable) + "_DIR";
    if (probe.launch.has(folderVariable)) {
        const auto evidence =
            probeEvidenceFolder(probe.launch, folderVariable, "vorlane-probe-solid-color-");
        if (evidence.folder) {
            co_await reportColorRowPictures(report, bar, executor, *evidence.folder);
        } else {
            report.criterion("leg-e-the-color-row-images-were-written", false,
                             evidence.missingReason());
        }
    }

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
    // Detached because nothing here waits for the task, which ends the process itself through its
    // report.
    platform::spawn(*run.executor, &driveSolidCanvas, run).detach();
}

} // namespace vorlane::probes
