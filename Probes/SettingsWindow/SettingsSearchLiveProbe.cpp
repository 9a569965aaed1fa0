// The live settings search probe.
#include "Probes/SettingsWindow/SettingsSearchLiveProbe.h"

#include "Platform/Desktop/PointerEvents.h"
#include "Platform/Desktop/WindowCapture.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Bitmap.h"
#include "Platform/UI/PngEncoding.h"
#include "Platform/UI/WindowSystemPointer.h"
#include "Platform/X11/X11PointerWarp.h"
#include "Probes/Kit/ProbeEvidence.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Seam/BarDriving.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/SettingsWindow/SettingsSearchProbe.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <span>
#include <utility>

namespace vorlane::probes {

namespace {

using namespace std::chrono_literals;

// Drives one settings window through a real search and up to three clicks, and judges what each
// click left on screen. The entry point checks the launch, the evidence folder, the pointer route
// and the executor, then hands a `LiveStage` to a detached coroutine that owns it for the rest of
// the run. That coroutine types the query, picks the rows to click, and for each row scrolls,
// clicks, waits, reads the landing and takes a picture. The steps share the stage and a `LiveLog`,
// which keeps a copy of each line it prints. Once the coroutine runs, its ways out go through
// `liveFinish`, which closes the window, puts the pointer back and prints the verdict last.
constexpr std::string_view liveTag = "SETTINGS-SEARCH-LIVE";
constexpr std::string_view liveVerdictName = "SETTINGS SEARCH LIVE PROBE: ";
// The query has to match rows of at least two destinations; with fewer, the run ends in a failed
// criterion before the first click.
constexpr std::string_view liveQuery = "size";
constexpr std::string_view liveOffscreenReason =
    "real clicks are posted at screen coordinates into an activated window";
constexpr std::string_view liveFolderPrefix = "vorlane-search-live-";
constexpr std::string_view liveLogName = "live-probe.log";

// The window's placement and activation settle, the results fill, the list scrolls, the click's
// events arrive, and the page the click opened lays out.
constexpr platform::Duration liveWindowSettle = 1200ms;
constexpr platform::Duration liveSearchSettle = 400ms;
constexpr platform::Duration liveScrollSettle = 200ms;
// Waited between the pointer's move and the press, on the X server route only; a press handed to
// the window needs no move before it.
constexpr platform::Duration liveMoveSettle = 100ms;
constexpr platform::Duration liveClickSettle = 400ms;
constexpr platform::Duration liveLandingSettle = 500ms;

// What one click left on screen.
struct LiveLanding {
    // Holds the word "nothing" when no page title could be read; `sidebarSelection` does the same
    // for a missing entry, so the printed line and the comparisons always have text.
    std::string destinationTitle;
    std::string sidebarSelection;
    long long scrollY = 0;
    // True only together with `controlRendered`: a control the page never built cannot be in view.
    // The two are kept apart so that a page that did not open and a page that did not scroll give
    // different failures.
    bool controlVisible = false;
    bool controlRendered = false;
};

// The shortest decimal that reads back as the number, with at least one fractional digit.
std::string liveNumber(double value) {
    char buffer[64];
    // The 64 bytes hold any double in shortest form; the error branch falls back to
    // `std::to_string`.
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text = error == std::errc() ? std::string(buffer, end) : std::to_string(value);
    // Only a finite whole number without an exponent gets the suffix: 3 prints as "3.0", while 0.5
    // and 1e+30 stay as they are, and so do infinities and NaN.
    if (std::isfinite(value) && text.find_first_of(".e") == std::string::npos) {
        text += ".0";
    }
    return text;
}

std::string livePoint(platform::Point point) {
    return "(" + liveNumber(point.x) + ", " + liveNumber(point.y) + ")";
}

std::string liveRect(const platform::Rect& rect) {
    return "(" + liveNumber(rect.origin.x) + ", " + liveNumber(rect.origin.y) + ", " +
           liveNumber(rect.size.width) + ", " + liveNumber(rect.size.height) + ")";
}

std::string liveWhole(double value) {
    // Cuts the fraction off toward zero, so 412.9 prints as 412. A value that is not finite has no
    // whole number to convert to and prints as "nan".
    return std::isfinite(value) ? std::to_string(static_cast<long long>(value)) : "nan";
}

// Every line the probe prints, kept for the log file it writes at the end.
class LiveLog {
public:
    // Keeps a reference, so the report has to outlive the log; the driving coroutine declares the
    // report first for that reason.
    explicit LiveLog(ProbeReport& report) : report_(report) {}

    void line(const std::string& text) {
        lines_.push_back(text);
        report_.fact(text);
    }
    void criterion(const std::string& name, bool passed, const std::string& detail) {
        // The line kept for the file is built here by hand, apart from the one the report prints,
        // so a change to the wording of either has to be made in both places.
        lines_.push_back("PROBE " + name + ": " + (passed ? "OK" : "FAIL") + " (" + detail + ")");
        report_.criterion(name, passed, detail);
    }
    void precondition(const std::string& name, const std::string& detail) {
        lines_.push_back("PROBE PRECONDITION " + name + ": held (" + detail + ")");
        report_.precondition(name, detail);
    }
    // The lines joined by line feeds, one after the last.
    std::string text() const {
        std::string joined;
        for (const auto& line : lines_) {
            joined += line + "\n";
        }
        return joined;
    }
    ProbeReport& report() { return report_; }

private:
    ProbeReport& report_;
    std::vector<std::string> lines_;
};

// How the clicks reach the window: posted to the X server as the user's pointer (XTEST), where
// the program draws on one, else handed to the window as the window system hands a press.
struct LivePointer {
    // Not owned, and set only on the X server route. `liveClickRow` uses it without a null check
    // whenever `xServer` is true, which holds because the probe ends before spawning the coroutine
    // if the poster is missing.
    platform::PointerEventPoster* poster = nullptr;
    std::shared_ptr<platform::ThreadedPointerEventPoster> reader;
    bool xServer = false;

    std::string route() const { return xServer ? "xtest" : "window-system"; }
    std::optional<platform::Point> location() const {
        // There is a reader only on the X server route. On the other one this answers none, so the
        // click line says "unread" and no position is saved to go back to.
        return reader ? reader->pointerLocation() : std::nullopt;
    }
};

struct LiveStage {
    ProbeRun run;
    // None when the launch names no folder; the run then takes no pictures and writes no log file,
    // but judges the clicks just the same.
    std::optional<std::filesystem::path> evidence;
    LivePointer pointer;
    inspection::SearchedSettingsWindow window;
    // Read before the window is presented, so that `liveFinish` can return the pointer to where it
    // was before the clicks moved it.
    std::optional<platform::Point> pointerBefore;
};

platform::Bitmap liveBitmap(const platform::CapturedImage& image) {
    auto bitmap = platform::Bitmap::blank(image.width, image.height, 1.0);
    const std::size_t count = std::size_t(image.width) * std::size_t(image.height);
    // Stops at the end of the shorter of the two, the pixel count or the byte buffer, so a buffer
    // that is too small leaves the remaining pixels blank instead of being read past its end.
    for (std::size_t index = 0; index < count && index * 4 + 3 < image.rgba.size(); ++index) {
        const auto* rgba = &image.rgba[index * 4];
        // Repacks four bytes in the order red, green, blue, alpha into one word with alpha on top:
        // 16, 32, 48, 255 becomes 0xFF102030.
        bitmap.pixels[index] = (std::uint32_t(rgba[3]) << 24) | (std::uint32_t(rgba[0]) << 16) |
                               (std::uint32_t(rgba[1]) << 8) | std::uint32_t(rgba[2]);
    }
    return bitmap;
}

// The window alone as the desktop captures it, without its frame, one pixel per point.
platform::Task<void> liveCapture(const LiveStage& stage, LiveLog& log, std::string name) {
    const auto place = inspection::searchedSettingsWindowPlace(stage.window);
    // No folder, no readable place or no window number means no picture, and none of these is
    // logged or counted as a failure.
    if (!stage.evidence || !place || place->windowNumber == 0) {
        co_return;
    }
    const auto capture = stage.run.desktop.capture;
    std::optional<platform::CapturedImage> image;
    if (capture) {
        image = co_await capture->captureImage(static_cast<std::uint32_t>(place->windowNumber),
                                               platform::CaptureVariant{true, true});
    }
    // Reached both when the desktop has no capture service and when the capture gave no image.
    // Pictures are evidence only, so the run goes on and the verdict is unaffected.
    if (!image) {
        log.line("LIVE: capture returned nothing, window pictures may be unavailable");
        co_return;
    }
    const auto png = platform::pngBytes(liveBitmap(*image));
    if (!png) {
        co_return;
    }
    if (const auto written =
            writeProbeEvidence(*stage.evidence, name, std::span<const std::uint8_t>(*png))) {
        log.line("IMAGE: " + written->string());
    }
}

// Scrolls the result row into view and clicks its middle with the primary button; false when the
// row cannot be reached.
platform::Task<bool> liveClickRow(const LiveStage& stage, LiveLog& log, std::size_t row) {
    const auto place = inspection::searchedSettingsWindowPlace(stage.window);
    if (!place || place->windowNumber == 0 ||
        !driving::scrollSettingsSearchResultIntoView(stage.window, row)) {
        co_return false;
    }
    // The places are read only after this pause, because scrolling moves the row; coordinates
    // taken earlier could point at another row.
    co_await probePause(*stage.run.executor, liveScrollSettle);
    const auto window = inspection::searchedSettingsWindowPlace(stage.window);
    const auto target = inspection::searchResultRowPlace(stage.window, row);
    if (!window || !target) {
        co_return false;
    }
    log.line("LIVE: geom row=" + std::to_string(row) + " rect=" + liveRect(target->rowInList) +
             " tableFrame=" + liveRect(target->listInWindow) + " inWindow=" +
             livePoint(target->middleInWindow) + " onScreen=" + livePoint(target->middleOnScreen) +
             " windowFrame=" + liveRect(window->frame) + " hitTest=" + target->widgetAtMiddle);
    // Taken before the click so that the log line can show the selection as it was and as it
    // became.
    const int before = target->currentRow;
    bool posted = false;
    if (stage.pointer.xServer) {
        const auto at = target->middleOnScreen;
        posted = stage.pointer.poster->post(platform::PostedPointerEvent::moved, at);
        co_await probePause(*stage.run.executor, liveMoveSettle);
        // The call stands left of `&&` so that it is made even when an earlier post failed; a
        // press is thus always followed by its release. One failed post is enough to make `posted`
        // false: a failed move followed by two good posts still gives false.
        posted = stage.pointer.poster->post(platform::PostedPointerEvent::leftDown, at) && posted;
        posted = stage.pointer.poster->post(platform::PostedPointerEvent::leftUp, at) && posted;
    } else {
        // The window system's points are the window's own, counted up from its bottom edge.
        posted = platform::clickInWindow(
            window->windowNumber,
            platform::Point{target->middleInWindow.x,
                            window->frame.size.height - target->middleInWindow.y},
            platform::MouseButton::left);
    }
    co_await probePause(*stage.run.executor, liveClickSettle);
    // Read again after the click, for the log line alone. A selection that cannot be read prints
    // as -1.
    const auto after = inspection::settingsSearch(stage.window);
    const auto key = inspection::searchedSettingsWindowPlace(stage.window);
    const auto pointer = stage.pointer.location();
    log.line("LIVE: click row=" + std::to_string(row) + " at screen=(" +
             liveWhole(target->middleOnScreen.x) + "," + liveWhole(target->middleOnScreen.y) +
             ") key=" + truthText(key && key->holdsKeyboard) + " route=" + stage.pointer.route() +
             " posted=" + truthText(posted) + " selection " + std::to_string(before) + "->" +
             std::to_string(after ? after->selectedResult : -1) + " pointer=" +
             (pointer ? "(" + liveWhole(pointer->x) + "," + liveWhole(pointer->y) + ")"
                      : std::string("unread")));
    // Means that the row was reached and a click attempted, not that it worked: a failed post
    // shows only in the log line, and the landing checks decide.
    co_return true;
}

// Looks for the clicked result's control on whatever page is shown now. If the click opened a
// wrong page, or none, the lookup finds no control and both flags stay false.
LiveLanding liveLandingOf(const LiveStage& stage, const SettingsSearchResult& result) {
    LiveLanding landing;
    landing.destinationTitle =
        inspection::searchedSettingsPageTitle(stage.window).value_or("nothing");
    const auto search = inspection::settingsSearch(stage.window);
    landing.sidebarSelection =
        search && search->selectedEntryID ? *search->selectedEntryID : "nothing";
    landing.scrollY = search ? search->pageScrollOffset : 0;
    const auto control =
        inspection::settingsSearchControl(stage.window, result.extensionID, result.rowKey);
    landing.controlRendered = control.has_value();
    landing.controlVisible = control && control->visible;
    return landing;
}

// The order matters: the failures go through the log before its text is collected, so the file
// holds them too, and the verdict is appended to that text by hand because it reaches the report
// only in the last step. The verdict depends on `failures` alone, so whatever must fail the run
// has to be in that list: two entries give "FAIL (2)".
void liveFinish(LiveStage& stage, LiveLog& log, const std::vector<std::string>& failures) {
    driving::closeSearchedSettingsWindow(stage.window);
    if (stage.pointer.xServer && stage.pointerBefore) {
        if (const auto warp = platform::x11::X11PointerWarp::open()) {
            warp->warpPointer(*stage.pointerBefore);
        }
    }
    for (const auto& failure : failures) {
        log.line("LIVE FAIL: " + failure);
    }
    const std::string verdict = failures.empty() ? std::string(liveVerdictName) + "OK"
                                                 : std::string(liveVerdictName) + "FAIL (" +
                                                       std::to_string(failures.size()) + ")";
    if (stage.evidence) {
        const auto text = log.text() + verdict + "\n";
        (void)writeProbeEvidence(
            *stage.evidence, liveLogName,
            std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()),
                                          text.size()));
    }
    log.report().endWith(verdict, failures.empty() ? 0 : 1);
}

// Takes the stage by value, so it lives in the coroutine's frame across the pauses after the
// function that spawned it has returned. The helpers it awaits may therefore hold references to
// the stage and the log.
platform::Task<void> driveSettingsSearchLive(LiveStage stage) {
    ProbeReport report(stage.run.output);
    LiveLog log(report);
    // Its commands under a prefix of their own; every setting at its declared default, so the
    // results are the rows the pages show.
    stage.window = inspection::searchedSettingsWindow(makeStandaloneSettingsModel("live"));
    stage.pointerBefore = stage.pointer.location();
    driving::presentSearchedSettingsWindow(stage.window);
    platform::activateApplication(true);
    co_await probePause(*stage.run.executor, liveWindowSettle);
    const auto place = inspection::searchedSettingsWindowPlace(stage.window);
    // A window that is not shown or has no number cannot be clicked, so the run ends here with a
    // single failure.
    if (!place || !place->shown || place->windowNumber == 0) {
        log.criterion("settings-window-shown", false, "the window did not show");
        liveFinish(stage, log, {"the settings window did not show"});
        co_return;
    }
    log.precondition("settings-window-shown",
                     "frame=" + liveRect(place->frame) + " route=" + stage.pointer.route());
    // Only noted in the log. The clicks are still made, and their landings decide the outcome.
    if (!place->holdsKeyboard) {
        log.line("LIVE: window did not become key, a click cannot be measured");
    }

    driving::typeSettingsSearch(stage.window, std::string(liveQuery));
    co_await probePause(*stage.run.executor, liveSearchSettle);
    const auto search = inspection::settingsSearch(stage.window);
    // Read once and used for all the clicks. The rows are positions in this list, which is why the
    // query is not typed again between them.
    const auto results = search ? search->results : std::vector<SettingsSearchResult>{};
    log.line("LIVE: query=\"" + std::string(liveQuery) +
             "\" results=" + std::to_string(results.size()));
    std::vector<std::string> destinations;
    for (std::size_t index = 0; index < results.size(); ++index) {
        log.line("LIVE: row " + std::to_string(index) + " = " + results[index].path());
        destinations.push_back(results[index].destinationID);
    }
    // With one result or none there is nowhere else to click. This exit and the next report the
    // same criterion name as the precondition that is recorded when both are passed.
    if (results.size() < 2) {
        log.line("LIVE FAIL: need at least two results to click between");
        log.criterion("query-finds-two-destinations", false,
                      "results=" + std::to_string(results.size()));
        liveFinish(stage, log, {"too few results"});
        co_return;
    }
    const auto sequence = searchLiveClickSequence(destinations);
    if (!sequence) {
        log.line("LIVE FAIL: every result names one destination, nothing to click between");
        log.criterion("query-finds-two-destinations", false,
                      "results=" + std::to_string(results.size()) + " destinations=1");
        liveFinish(stage, log, {"one destination only"});
        co_return;
    }
    log.precondition("query-finds-two-destinations",
                     "results=" + std::to_string(results.size()) +
                         " second=" + std::to_string((*sequence)[1]));

    std::vector<std::string> failures;
    std::vector<LiveLanding> landings;
    // Counts from 1 because the number goes into criterion and picture names, from "live-click-1"
    // to "live-click-3"; the row is looked up one position lower.
    for (std::size_t step = 1; step <= sequence->size(); ++step) {
        const std::size_t row = (*sequence)[step - 1];
        const auto& result = results[row];
        const std::string clicked = "live-click-" + std::to_string(step);
        const bool reached = co_await liveClickRow(stage, log, row);
        // A row that cannot be reached fails its own criterion and adds no landing, while the
        // remaining clicks are still made.
        if (!reached) {
            failures.push_back("could not reach row " + std::to_string(row) + " on screen");
            log.criterion(clicked + "-landed", false,
                          "row " + std::to_string(row) + " could not be reached");
            continue;
        }
        co_await probePause(*stage.run.executor, liveLandingSettle);
        const auto landing = liveLandingOf(stage, result);
        landings.push_back(landing);
        log.line("LIVE: clicked row " + std::to_string(row) + " (" + result.path() +
                 ") -> shows=\"" + landing.destinationTitle + "\" sidebar=" +
                 landing.sidebarSelection + " scrollY=" + std::to_string(landing.scrollY) +
                 " rendered=" + truthText(landing.controlRendered) +
                 " visible=" + truthText(landing.controlVisible));
        co_await liveCapture(stage, log, "live-click-" + std::to_string(step) + ".png");
        const std::string named = "row " + std::to_string(row);
        // Compared by identifier and not by title. Each of the three tests below adds its own
        // failure, so one click can add three, but only one criterion.
        const bool selected = landing.sidebarSelection == result.destinationID;
        if (!landing.controlRendered) {
            failures.push_back(named + " did not open its destination");
        }
        if (!landing.controlVisible) {
            failures.push_back(named + " did not bring its control on screen");
        }
        if (!selected) {
            failures.push_back(named + " left the sidebar on " + landing.sidebarSelection);
        }
        log.criterion(clicked + "-landed",
                      landing.controlRendered && landing.controlVisible && selected,
                      "rendered=" + truthText(landing.controlRendered) + " visible=" +
                          truthText(landing.controlVisible) + " sidebar=" + truthText(selected));
    }

    if (landings.size() >= 2) {
        const bool moved = landings[0].destinationTitle != landings[1].destinationTitle;
        if (!moved) {
            failures.push_back("clicking between two destinations showed \"" +
                               landings[0].destinationTitle + "\" both times");
        }
        log.criterion("live-clicks-show-two-destinations", moved,
                      "first=\"" + landings[0].destinationTitle + "\" second=\"" +
                          landings[1].destinationTitle + "\"");
    }
    // Three landings mean that no click was skipped, so the last one belongs to the second click
    // on the first result and has to show the same title as the first.
    if (landings.size() == 3) {
        const bool returned = landings[2].destinationTitle == landings[0].destinationTitle;
        if (!returned) {
            failures.push_back("clicking back did not return to " + landings[0].destinationTitle);
        }
        log.criterion("live-click-back-returns", returned,
                      "first=\"" + landings[0].destinationTitle + "\" third=\"" +
                          landings[2].destinationTitle + "\"");
    }
    liveFinish(stage, log, failures);
}

} // namespace

std::optional<std::string> searchLiveEvidenceValue(const ProbeLaunch& launch) {
    if (const auto value = launch.variable(searchLiveDirVariable)) {
        return value;
    }
    // Starts after the program's own name. Writing the bound as `index + 1 < size` keeps the value
    // read in range and, unlike `size - 1`, does not wrap for an empty list. The first occurrence
    // of the option wins.
    for (std::size_t index = 1; index + 1 < launch.arguments.size(); ++index) {
        if (launch.arguments[index] == searchLiveDirArgument) {
            return launch.arguments[index + 1];
        }
    }
    return std::nullopt;
}

std::optional<std::vector<std::size_t>>
searchLiveClickSequence(const std::vector<std::string>& destinationIDs) {
    // For the destinations a, a, b, c this answers 0, 2, 0. An empty list or a single entry never
    // enters the loop and gives none.
    for (std::size_t index = 1; index < destinationIDs.size(); ++index) {
        if (destinationIDs[index] != destinationIDs[0]) {
            return std::vector<std::size_t>{0, index, 0};
        }
    }
    return std::nullopt;
}

// Has to be called on the main thread, and returns before the clicks are made. Each early exit
// ends the report itself; once the coroutine is spawned, that coroutine makes its own report on
// the same output and ends it.
void runSettingsSearchLiveProbe(const ProbeRun& run) {
    platform::assertMainThread("SettingsSearchLiveProbe.run");
    ProbeReport report(run.output);
    if (!probeAllowsOnscreen(run.launch)) {
        report.refuseOffscreen(liveTag, liveOffscreenReason);
        return;
    }
    LiveStage stage;
    stage.run = run;
    if (const auto value = searchLiveEvidenceValue(run.launch)) {
        // The folder an argument names is held to the variable's rules.
        ProbeLaunch named = run.launch;
        // Set in a copy of the launch, so the run kept in the stage stays as it was given.
        named.environment[std::string(searchLiveDirVariable)] = *value;
        const auto folder = probeEvidenceFolder(named, searchLiveDirVariable, liveFolderPrefix);
        // A folder that was asked for but cannot be used ends the probe as unmeasured, instead of
        // running without the evidence the caller expects.
        if (!folder.folder) {
            report.finishUnmeasured(liveTag, folder.missingReason());
            return;
        }
        stage.evidence = folder.folder;
    }
    stage.pointer.xServer = platform::applicationDrawsOnXServer();
    if (stage.pointer.xServer) {
        stage.pointer.poster = run.desktop.pointerEvents.get();
        if (!stage.pointer.poster || !run.executor) {
            report.finishUnmeasured(liveTag, "this desktop posts no pointer events");
            return;
        }
        stage.pointer.reader = stage.pointer.poster->threadedPoster();
    }
    // Checked for both routes, since every pause of the coroutine dereferences the executor.
    if (!run.executor) {
        report.finishUnmeasured(liveTag, "no executor to wait on");
        return;
    }
    // The stage still has no window and no saved pointer position; the coroutine fills in both.
    // Nothing waits on the detached task, so its outcome is known only through the report it ends.
    platform::spawn(*run.executor, &driveSettingsSearchLive, std::move(stage)).detach();
}

} // namespace vorlane::probes
