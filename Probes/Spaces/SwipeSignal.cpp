// The desktop change signal survey.
#include "Probes/Spaces/SwipeSignal.h"

#include "Hosting/Services/Grants.h"
#include "Hosting/Services/LiveSpaceService.h"
#include "Hosting/World/WorldModel.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Probes/ApplicationVerbs/DesktopActivationStage.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Support/WindowProbeSupport.h"

#include <array>
#include <ctime>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace vorlane::probes {

std::string candidateReport(std::optional<std::chrono::steady_clock::time_point> fired,
                            std::optional<std::chrono::steady_clock::time_point> reference) {
    if (!fired) {
        return "NOT-FIRED";
    }
    if (!reference) {
        return "FIRED (reference never fired, no lead time)";
    }
    const auto lead =
        std::chrono::duration_cast<std::chrono::milliseconds>(*reference - *fired).count();
    const char* relation = lead > 0 ? "ahead of" : lead == 0 ? "simultaneous with" : "behind";
    return "FIRED, " + std::to_string(lead < 0 ? -lead : lead) + "ms " + relation +
           " the reference";
}

namespace {

using namespace std::chrono_literals;
using Instant = std::chrono::steady_clock::time_point;

constexpr platform::Duration referenceWait = 20s;
constexpr platform::Duration referencePoll = 100ms;
constexpr platform::Duration tailAfterReference = 500ms;
constexpr platform::Duration restoreWait = 20s;

enum class Candidate {
    didActivateApplication,
    didDeactivateApplication,
    didHideApplication,
    didUnhideApplication,
    accessibilityDisplayOptionsChanged,
    windowServerChanged,
    transitionEnded,
    scrollPhaseBegan,
    gestureFamily,
};

struct CandidateRow {
    Candidate candidate;
    std::string_view label;
    // Why this desktop cannot listen for it; empty where it can.
    std::string_view unavailable;
};

constexpr std::string_view noSuchWorkspaceEvent = "this desktop's workspace tells no such event";
constexpr std::array<CandidateRow, 9> candidateRows{{
    {Candidate::didActivateApplication, "nsworkspace-didActivateApplication", {}},
    {Candidate::didDeactivateApplication, "nsworkspace-didDeactivateApplication",
     noSuchWorkspaceEvent},
    {Candidate::didHideApplication, "nsworkspace-didHideApplication", noSuchWorkspaceEvent},
    {Candidate::didUnhideApplication, "nsworkspace-didUnhideApplication", noSuchWorkspaceEvent},
    {Candidate::accessibilityDisplayOptionsChanged,
     "nsworkspace-accessibilityDisplayOptionsChanged", noSuchWorkspaceEvent},
    {Candidate::windowServerChanged, "cgs-kCGSNotificationWorkspaceChanged", {}},
    {Candidate::transitionEnded, "cgs-kCGSNotificationTransitionEnded",
     "this window server tells of no desktop transition"},
    {Candidate::scrollPhaseBegan, "nsevent-scrollWheel-phaseBegan",
     "this window server gives scroll events no phase"},
    {Candidate::gestureFamily, "nsevent-gestureFamily",
     "this window server streams no gesture events"},
}};

// The first time each signal came; later firings change nothing.
struct SignalRecorder {
    std::optional<Instant> reference;
    std::optional<std::chrono::system_clock::time_point> referenceDate;
    std::map<Candidate, Instant> fired;
    std::map<Candidate, std::string> unavailable;

    void recordFirst(Candidate candidate) { fired.try_emplace(candidate, now()); }
    void recordReference() {
        if (!reference) {
            reference = now();
            referenceDate = std::chrono::system_clock::now();
        }
    }
    static Instant now() { return std::chrono::steady_clock::now(); }
};

std::string utcText(std::chrono::system_clock::time_point when) {
    const auto seconds = std::chrono::system_clock::to_time_t(when);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[40];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S +0000", &utc);
    return text;
}

struct SignalRun {
    LiveDesktop live;
    platform::Executor* executor = nullptr;
    ProbeOutput output;
};

platform::Task<void> survey(SignalRun run) {
    platform::assertMainThread("runSwipeSignalProbe");
    ProbeReport report(run.output);
    auto& executor = *run.executor;
    auto recorder = std::make_shared<SignalRecorder>();
    const auto spaces = LiveSpaceService::create(
        std::make_shared<LiveGrantReader>(), std::make_shared<WorldModel>(), run.live, executor);
    const auto start = WindowProbeSupport::currentSpaceID(run.live);

    std::vector<std::shared_ptr<platform::Disposable>> tokens;
    tokens.push_back(spaces->onSpaceChange([recorder] { recorder->recordReference(); }));
    if (const auto& workspace = run.live.desktop.workspace) {
        tokens.push_back(workspace->observe([recorder](const platform::WorkspaceEvent& event) {
            if (event.kind == platform::WorkspaceEventKind::activated) {
                recorder->recordFirst(Candidate::didActivateApplication);
            }
        }));
    } else {
        recorder->unavailable[Candidate::didActivateApplication] = "this desktop has no workspace";
    }
    std::shared_ptr<platform::Disposable> changes;
    if (const auto& server = run.live.desktop.windowServer) {
        changes = server->observeChanges(
            [recorder] { recorder->recordFirst(Candidate::windowServerChanged); });
    }
    if (!changes) {
        recorder->unavailable[Candidate::windowServerChanged] =
            "this window server tells of no change";
    } else {
        tokens.push_back(changes);
    }
    for (const auto& row : candidateRows) {
        if (!row.unavailable.empty()) {
            recorder->unavailable[row.candidate] = std::string(row.unavailable);
        }
    }
    report.precondition("reference-observer", "the Space service's desktop change");
    report.fact(swipeSignalRequestLine);

    const auto deadline = executor.now() + referenceWait;
    bool referenceFired = false;
    for (;;) {
        if (recorder->reference) {
            co_await probePause(executor, tailAfterReference);
            referenceFired = true;
            break;
        }
        if (executor.now() >= deadline) {
            break;
        }
        co_await probePause(executor, referencePoll);
    }
    for (const auto& token : tokens) {
        if (token) {
            token->dispose();
        }
    }

    if (recorder->reference) {
        report.fact("PROBE reference-activeSpaceDidChangeNotification: FIRED at " +
                    utcText(*recorder->referenceDate));
    } else {
        report.fact("PROBE reference-activeSpaceDidChangeNotification: NOT-FIRED (no swipe "
                    "observed)");
    }
    for (const auto& row : candidateRows) {
        const std::string label = "PROBE " + std::string(row.label) + ": ";
        if (const auto why = recorder->unavailable.find(row.candidate);
            why != recorder->unavailable.end()) {
            report.fact(label + "UNAVAILABLE (" + why->second + ")");
            continue;
        }
        const auto fired = recorder->fired.find(row.candidate);
        report.fact(label + candidateReport(fired == recorder->fired.end()
                                                ? std::nullopt
                                                : std::optional<Instant>(fired->second),
                                            recorder->reference));
    }

    if (start && WindowProbeSupport::currentSpaceID(run.live) != start) {
        co_await spaces->requestSwitch(*start);
        const auto restoreDeadline = executor.now() + restoreWait;
        while (WindowProbeSupport::currentSpaceID(run.live) != start &&
               executor.now() < restoreDeadline) {
            co_await probePause(executor, referencePoll);
        }
    }
    if (start) {
        report.fact("desktop after the restore: " +
                    optionalDescription(WindowProbeSupport::currentSpaceID(run.live)) +
                    " (started on " + *start + ")");
    }
    if (referenceFired) {
        report.endWith("SWIPE SIGNAL PROBE: OK (swipe observed, candidate data captured above)", 0);
        co_return;
    }
    report.endWith("SWIPE SIGNAL PROBE: FAIL (no swipe observed inside the window; "
                   "activeSpaceDidChangeNotification never fired, run again and swipe promptly)",
                   1);
}

} // namespace

void runSwipeSignalProbe(const ProbeRun& run) {
    LiveDesktop live{run.desktop, std::make_shared<WindowEnumeration>(run.desktop),
                     std::make_shared<SpaceEnumeration>(run.desktop.spaces)};
    platform::spawn(*run.executor, &survey, SignalRun{std::move(live), run.executor, run.output})
        .detach();
}

} // namespace vorlane::probes
