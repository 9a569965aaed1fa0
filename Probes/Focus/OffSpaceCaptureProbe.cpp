// The off-desktop capture probe.
#include "Probes/Focus/OffSpaceCaptureProbe.h"

#include "Hosting/Services/Grants.h"
#include "Hosting/Services/LiveSpaceService.h"
#include "Hosting/World/SpaceEnumeration.h"
#include "Hosting/World/WindowEnumeration.h"
#include "Hosting/World/WorldModel.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Probes/Focus/FocusProbeLines.h"
#include "Probes/Kit/ProbePause.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <memory>
#include <ostream>
#include <set>
#include <unistd.h>
#include <utility>

namespace vorlane::probes {

namespace {

using OffSpaceLimits = OffSpaceCaptureLimits;

constexpr std::string_view stillPath = "WindowCapture";
constexpr std::string_view streamPath = "ScreenCapture";
constexpr std::string_view done = "=== PROBE DONE ===";

std::string sizeText(const platform::Rect& rect) {
    return focusWholeNumberText(rect.size.width) + "x" + focusWholeNumberText(rect.size.height);
}

std::string withStats(std::string_view verdict, const std::optional<CaptureMeasure>& stats) {
    return std::string(verdict) + " (" + stats->text() + ")";
}

int sideOf(double points) {
    return std::max(1, static_cast<int>(std::trunc(points)));
}

// Tries every path for one window and prints its lines; whether each of its pictures was REAL.
platform::Task<bool> capture(const OffSpaceCaptureServices* services, std::string label,
                             OffSpaceCandidate candidate,
                             const std::vector<ShareableWindow>* shareable, ProbeReport* report) {
    const auto still = co_await services->still(candidate.windowID);
    const auto stillStats = still ? offSpaceImageStats(*still) : std::nullopt;
    const auto stillVerdict = captureVerdict(stillStats);
    const std::string stillPrefix = label + "_CAPTURE[" + std::string(stillPath) + "] = ";
    report->fact(stillStats ? stillPrefix + withStats(stillVerdict, stillStats)
                            : stillPrefix + "NIL (no image)");

    const std::string summaryPrefix =
        label + "_CAPTURE[" + std::string(streamPath) + "] = LISTED?=";
    const std::string pathLabel = label + " " + std::string(streamPath);
    const auto listed = std::find_if(shareable->begin(), shareable->end(),
                                     [&candidate](const ShareableWindow& window) {
                                         return window.windowID == candidate.windowID;
                                     });
    if (listed == shareable->end()) {
        report->fact(pathLabel + " listed: NO (window " + std::to_string(candidate.windowID) +
                     " absent from shareable content)");
        report->fact(summaryPrefix + "no SCREENSHOT=NIL STREAM=NIL");
        co_return false;
    }
    const ShareableWindow window = *listed;
    report->fact(pathLabel + " listed: yes (title=" + window.title.value_or("nil") +
                 " app=" + window.applicationName.value_or("nil") + " onScreen=" +
                 (window.onScreen ? "true" : "false") + " frame=" + sizeText(window.frame) + ")");

    const platform::WindowStreamSettings screenshotSettings{
        sideOf(window.frame.size.width), sideOf(window.frame.size.height),
        OffSpaceLimits::screenshotFramesPerSecond};
    const auto screenshot =
        co_await services->firstStreamFrame(candidate.windowID, screenshotSettings);
    const auto screenshotStats = screenshot ? offSpaceImageStats(*screenshot) : std::nullopt;
    const auto screenshotVerdict = captureVerdict(screenshotStats);
    report->fact(screenshotStats
                     ? pathLabel + " screenshot: " + withStats(screenshotVerdict, screenshotStats)
                     : pathLabel + " screenshot: NIL (no image)");

    const platform::WindowStreamSettings streamSettings{sideOf(window.frame.size.width),
                                                        sideOf(window.frame.size.height),
                                                        OffSpaceLimits::streamFramesPerSecond};
    const auto frame = co_await services->firstStreamFrame(candidate.windowID, streamSettings);
    const auto frameStats = frame ? offSpaceImageStats(*frame) : std::nullopt;
    const auto frameVerdict = captureVerdict(frameStats);
    report->fact(frameStats ? pathLabel + " stream frame: " + withStats(frameVerdict, frameStats)
                            : pathLabel + " stream frame: NIL (no image)");

    report->fact(summaryPrefix + "yes SCREENSHOT=" + std::string(screenshotVerdict) +
                 " STREAM=" + std::string(frameVerdict));
    co_return stillVerdict == "REAL" && screenshotVerdict == "REAL" && frameVerdict == "REAL";
}

// A control that failed on some path says the capture or its judgement does not work here;
// without a control or another desktop's window nothing was shown either way.
int reportStatus(bool haveControl, bool controlRealEverywhere, bool haveOffSpace) {
    if (haveControl && !controlRealEverywhere) {
        return 1;
    }
    return haveControl && haveOffSpace ? 0 : 2;
}

platform::Task<void> driveOffSpace(OffSpaceCaptureServices services) {
    platform::assertMainThread("OffSpaceCaptureProbe.run");
    ProbeReport report(services.output);
    report.fact("=== OFFSPACE CAPTURE PROBE ===");
    const auto current = services.currentSpaceID();
    if (!current) {
        report.endWith(
            "FAIL: current Space unreadable (accessibility bus or window pictures unavailable?)",
            1);
        co_return;
    }
    const std::string currentID = *current;
    const auto entries = services.orderedSpaceEntries();
    report.fact("current Space: " + currentID);
    report.fact(allSpacesLine(entries));

    const WindowInfoTable table = windowInfoByNumber(services.windowList());
    const CandidateReadings readings = services.readings;
    const CandidateTest candidate = [&table, &readings](std::uint32_t windowID) {
        return offSpaceCandidate(windowID, table, readings);
    };
    const auto offSpace = findOffSpaceWindow(entries, currentID, services.windowsOn, candidate);
    if (offSpace) {
        report.fact(offSpaceWindowLine(*offSpace));
    }
    const auto currentIDs = services.windowsOn(currentID);
    const auto currentWindows = services.currentSpaceWindows();
    const auto control = findControlWindow(currentIDs, currentWindows, candidate);
    if (control) {
        report.fact(controlWindowLine(*control));
    }
    const ShareableListing shareable = services.shareableWindows();
    if (shareable.error) {
        report.fact(std::string(streamPath) + " shareable-content error: " + *shareable.error);
    }
    report.fact(std::string(streamPath) +
                " shareable window count: " + std::to_string(shareable.windows.size()));

    bool controlReal = false;
    report.fact("");
    if (control) {
        report.fact("--- CONTROL (current-Space window " +
                    std::to_string(control->candidate.windowID) + ", " +
                    control->candidate.ownerName + ") ---");
        const std::string label = "CONTROL";
        const OffSpaceCandidate window = control->candidate;
        controlReal = co_await capture(&services, label, window, &shareable.windows, &report);
    } else {
        report.fact("CONTROL: no current-Space normal window found (open a normal window)");
    }

    if (!offSpace) {
        report.fact("");
        report.fact("NO_OFFSPACE_WINDOW_FOUND");
        report.fact("Open a normal window (>=200x200) on ANOTHER desktop Space, then rerun. The "
                    "control above still proves the capture + analysis logic.");
        report.fact("");
        report.endWith(done, reportStatus(control.has_value(), controlReal, false));
        co_return;
    }
    report.fact("");
    report.fact("--- OFF-SPACE (window " + std::to_string(offSpace->candidate.windowID) + ", " +
                offSpace->candidate.ownerName + ") ---");
    const std::string label = "OFFSPACE";
    const OffSpaceCandidate window = offSpace->candidate;
    (void)co_await capture(&services, label, window, &shareable.windows, &report);
    report.fact("");
    report.endWith(done, reportStatus(control.has_value(), controlReal, true));
}

// ---- The program's services ----

ShareableListing liveShareableWindows(const LiveDesktop& live) {
    ShareableListing listing;
    if (!live.desktop.screenCapture) {
        listing.error = "this desktop cannot stream windows";
        return listing;
    }
    const auto list = live.desktop.windowServer->windowList(platform::WindowListScope::all);
    if (!list) {
        listing.error = "the window list cannot be read";
        return listing;
    }
    for (const auto& entry : *list) {
        if (!entry.number || *entry.number < 0 || *entry.number > 0xFFFFFFFFLL ||
            entry.sharingState.value_or(0) <= 0) {
            continue;
        }
        ShareableWindow window;
        window.windowID = static_cast<std::uint32_t>(*entry.number);
        window.title = entry.name;
        if (entry.ownerPID && *entry.ownerPID >= INT32_MIN && *entry.ownerPID <= INT32_MAX) {
            const auto owner = live.desktop.workspace->runningApplication(
                static_cast<std::int32_t>(*entry.ownerPID));
            if (owner) {
                window.applicationName =
                    owner->localizedName ? owner->localizedName : owner->bundleID;
            }
        }
        window.onScreen = entry.onScreen.value_or(false);
        window.frame = entry.bounds.value_or(platform::Rect::zero());
        listing.windows.push_back(std::move(window));
    }
    return listing;
}

platform::Task<std::optional<platform::CapturedImage>>
liveStill(std::shared_ptr<platform::WindowCapture> capture, std::uint32_t windowID) {
    if (!capture) {
        co_return std::nullopt;
    }
    const platform::CaptureVariant variant{true, true};
    auto image = co_await capture->captureImage(windowID, variant);
    co_return image;
}

platform::Task<std::optional<platform::CapturedImage>>
liveFirstStreamFrame(std::shared_ptr<platform::ScreenCapture> capture, platform::Executor* executor,
                     std::ostream* out, std::uint32_t windowID,
                     platform::WindowStreamSettings settings) {
    if (!capture) {
        co_return std::nullopt;
    }
    const auto collector = FrameCollector::make();
    auto stream = capture->startWindowStream(windowID, settings, collector->sink());
    if (!stream) {
        *out << std::string(streamPath)
             << " stream start error: the window was not found or its stream could not start\n";
        out->flush();
        co_return std::nullopt;
    }
    const auto deadline = executor->now() + OffSpaceLimits::streamFrameDeadline;
    std::optional<platform::CapturedImage> image;
    while (executor->now() < deadline) {
        image = collector->image();
        if (image) {
            break;
        }
        co_await probePause(*executor, OffSpaceLimits::streamFramePoll);
    }
    stream->requestStop();
    stream.reset();
    co_return image;
}

std::optional<std::string> liveOwnerName(const LiveDesktop& live, std::int32_t pid) {
    const auto owner = live.desktop.workspace->runningApplication(pid);
    if (!owner) {
        return std::nullopt;
    }
    return owner->localizedName ? owner->localizedName : owner->bundleID;
}

} // namespace

WindowInfoTable
windowInfoByNumber(const std::optional<std::vector<platform::WindowListEntry>>& list) {
    WindowInfoTable table;
    if (!list) {
        return table;
    }
    for (const auto& entry : *list) {
        if (entry.number && *entry.number >= 0 && *entry.number <= 0xFFFFFFFFLL) {
            table[static_cast<std::uint32_t>(*entry.number)] = entry;
        }
    }
    return table;
}

std::optional<OffSpaceCandidate> offSpaceCandidate(std::uint32_t windowID,
                                                   const WindowInfoTable& table,
                                                   const CandidateReadings& readings) {
    const auto found = table.find(windowID);
    if (found == table.end()) {
        return std::nullopt;
    }
    const auto& entry = found->second;
    if (entry.layer != 0) {
        return std::nullopt;
    }
    if (!entry.ownerPID || *entry.ownerPID < INT32_MIN || *entry.ownerPID > INT32_MAX) {
        return std::nullopt;
    }
    const auto pid = static_cast<std::int32_t>(*entry.ownerPID);
    if (pid == readings.ownPID) {
        return std::nullopt;
    }
    const auto owner = readings.ownerName(pid);
    if (!owner || systemWindowOwners().contains(*owner)) {
        return std::nullopt;
    }
    if (!entry.bounds || entry.bounds->isNull()) {
        return std::nullopt;
    }
    const platform::Rect bounds = *entry.bounds;
    if (!(bounds.size.width >= OffSpaceLimits::smallestSide) ||
        !(bounds.size.height >= OffSpaceLimits::smallestSide)) {
        return std::nullopt;
    }
    return OffSpaceCandidate{windowID, *owner, pid, bounds, readings.windowSpaces(windowID)};
}

std::optional<OffSpaceFinding> findOffSpaceWindow(const std::vector<ProbeSpaceEntry>& entries,
                                                  const std::string& currentSpaceID,
                                                  const SpaceWindows& windowsOn,
                                                  const CandidateTest& candidate) {
    for (const auto& entry : entries) {
        if (entry.id == currentSpaceID || entry.isFullscreen) {
            continue;
        }
        for (const auto windowID : windowsOn(entry.id)) {
            auto found = candidate(windowID);
            if (!found) {
                continue;
            }
            const auto& spaces = found->spaceIDs;
            if (std::find(spaces.begin(), spaces.end(), currentSpaceID) != spaces.end()) {
                continue;
            }
            return OffSpaceFinding{std::move(*found), entry.id};
        }
    }
    return std::nullopt;
}

std::optional<ControlFinding>
findControlWindow(const std::vector<std::uint32_t>& currentSpaceIDs,
                  const std::vector<std::uint32_t>& currentSpaceWindows,
                  const CandidateTest& candidate) {
    for (const auto windowID : currentSpaceIDs) {
        if (auto found = candidate(windowID)) {
            return ControlFinding{std::move(*found), false};
        }
    }
    for (const auto windowID : currentSpaceWindows) {
        if (auto found = candidate(windowID)) {
            return ControlFinding{std::move(*found), true};
        }
    }
    return std::nullopt;
}

std::optional<CaptureMeasure> offSpaceImageStats(const platform::CapturedImage& image) {
    if (image.width < 2 || image.height < 2 ||
        image.rgba.size() != std::size_t(image.width) * std::size_t(image.height) * 4) {
        return std::nullopt;
    }
    const int side = OffSpaceLimits::gridSide;
    const std::size_t rowBytes = std::size_t(image.width) * 4;
    std::vector<double> luminances;
    luminances.reserve(std::size_t(side) * std::size_t(side));
    std::set<std::uint32_t> colours;
    for (int row = 0; row < side; ++row) {
        const std::size_t y = std::size_t(image.height - 1) * std::size_t(row) / (side - 1);
        for (int column = 0; column < side; ++column) {
            const std::size_t x = std::size_t(image.width - 1) * std::size_t(column) / (side - 1);
            const std::uint8_t* pixel = image.rgba.data() + y * rowBytes + 4 * x;
            if (pixel[3] == 0) {
                continue;
            }
            luminances.push_back(0.299 * pixel[0] + 0.587 * pixel[1] + 0.114 * pixel[2]);
            colours.insert((std::uint32_t(pixel[0]) << 24) | (std::uint32_t(pixel[1]) << 16) |
                           (std::uint32_t(pixel[2]) << 8) | std::uint32_t(pixel[3]));
        }
    }
    double variance = 0.0;
    if (!luminances.empty()) {
        double sum = 0.0;
        for (const double value : luminances) {
            sum += value;
        }
        const double mean = sum / double(luminances.size());
        double squares = 0.0;
        for (const double value : luminances) {
            squares += (value - mean) * (value - mean);
        }
        variance = squares / double(luminances.size());
    }
    return CaptureMeasure{image.width, image.height,
                          double(luminances.size()) / double(side * side), variance,
                          static_cast<std::int64_t>(colours.size())};
}

std::string_view captureVerdict(const std::optional<CaptureMeasure>& stats) {
    if (!stats) {
        return "NIL";
    }
    return stats->alpha >= 0.05 && (stats->variance > 1.0 || stats->distinct > 8) ? "REAL"
                                                                                  : "BLANK";
}

std::string spaceListText(const std::vector<std::string>& ids) {
    std::string text = "[";
    for (std::size_t index = 0; index < ids.size(); ++index) {
        text += (index > 0 ? ", \"" : "\"") + ids[index] + "\"";
    }
    return text + "]";
}

std::string allSpacesLine(const std::vector<ProbeSpaceEntry>& entries) {
    std::string text = "all Spaces: ";
    for (std::size_t index = 0; index < entries.size(); ++index) {
        if (index > 0) {
            text += ", ";
        }
        text += entries[index].id + (entries[index].isFullscreen ? "(fs)" : "");
    }
    return text;
}

std::string offSpaceWindowLine(const OffSpaceFinding& finding) {
    const auto& window = finding.candidate;
    return "off-Space window: id=" + std::to_string(window.windowID) +
           " owner=" + window.ownerName + " bounds=" + sizeText(window.bounds) +
           " spaces=" + spaceListText(window.spaceIDs) + " (Space entry " + finding.entryID + ")";
}

std::string controlWindowLine(const ControlFinding& finding) {
    const auto& window = finding.candidate;
    if (finding.throughCurrentSpaceWindows) {
        return "control window (via currentSpaceWindows): id=" + std::to_string(window.windowID) +
               " owner=" + window.ownerName;
    }
    return "control window: id=" + std::to_string(window.windowID) + " owner=" + window.ownerName +
           " bounds=" + sizeText(window.bounds) + " spaces=" + spaceListText(window.spaceIDs);
}

platform::Task<void> offSpaceCapture(OffSpaceCaptureServices services) {
    return driveOffSpace(std::move(services));
}

OffSpaceCaptureServices liveOffSpaceCaptureServices(const ProbeRun& probe) {
    LiveDesktop live{probe.desktop, std::make_shared<WindowEnumeration>(probe.desktop),
                     std::make_shared<SpaceEnumeration>(probe.desktop.spaces)};
    auto* executor = probe.executor;
    const auto spaces = LiveSpaceService::create(std::make_shared<LiveGrantReader>(),
                                                 std::make_shared<WorldModel>(), live, *executor);
    OffSpaceCaptureServices services;
    services.currentSpaceID = [live] { return live.spaces->currentSpaceID(); };
    services.orderedSpaceEntries = [live] { return WindowProbeSupport::orderedSpaceEntries(live); };
    services.windowList = [live] {
        return live.desktop.windowServer->windowList(platform::WindowListScope::all);
    };
    services.windowsOn = [live](const std::string& spaceID) {
        return WindowProbeSupport::windowIDs(live, spaceID);
    };
    services.currentSpaceWindows = [live] {
        std::vector<std::uint32_t> numbers;
        for (const auto& window : WindowProbeSupport::currentSpaceWindows(live)) {
            numbers.push_back(window.windowNumber);
        }
        return numbers;
    };
    services.readings.ownerName = [live](std::int32_t pid) { return liveOwnerName(live, pid); };
    services.readings.windowSpaces = [spaces](std::uint32_t windowID) {
        return spaces->windowSpaces(windowID);
    };
    services.readings.ownPID = static_cast<std::int32_t>(::getpid());
    services.shareableWindows = [live] { return liveShareableWindows(live); };
    services.still = [capture = probe.desktop.capture](std::uint32_t windowID) {
        return liveStill(capture, windowID);
    };
    std::ostream* out = probe.output.out;
    services.firstStreamFrame = [capture = probe.desktop.screenCapture, executor,
                                 out](std::uint32_t windowID,
                                      platform::WindowStreamSettings settings) {
        return liveFirstStreamFrame(capture, executor, out, windowID, settings);
    };
    services.output = probe.output;
    return services;
}

void runOffSpaceCaptureProbe(const ProbeRun& probe) {
    platform::spawn(*probe.executor, &driveOffSpace, liveOffSpaceCaptureServices(probe)).detach();
}

} // namespace vorlane::probes
