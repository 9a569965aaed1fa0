// The world model parity check.
#include "Probes/Spaces/WorldModelParity.h"

#include "Engine/Surface/GrantGateway.h"
#include "Hosting/Services/Grants.h"
#include "Hosting/Services/LiveSpaceService.h"
#include "Hosting/Services/LiveWindowService.h"
#include "Hosting/Services/WindowControl.h"
#include "Hosting/World/WorldModel.h"
#include "Hosting/World/WorldRefresh.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Support/WindowProbeSupport.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <utility>

namespace vorlane::probes {

std::optional<WindowIDSet>
layerZeroWindowIDs(const std::optional<std::vector<platform::WindowListEntry>>& list) {
    if (!list) {
        return std::nullopt;
    }
    WindowIDSet ids;
    for (const auto& entry : *list) {
        if (!entry.layer || *entry.layer != 0 || !entry.number || !entry.ownerPID) {
            continue;
        }
        if (*entry.number < 0 || *entry.number > std::numeric_limits<std::uint32_t>::max()) {
            continue;
        }
        if (*entry.ownerPID < std::numeric_limits<std::int32_t>::min() ||
            *entry.ownerPID > std::numeric_limits<std::int32_t>::max()) {
            continue;
        }
        ids.insert(static_cast<std::uint32_t>(*entry.number));
    }
    return ids;
}

std::string windowIDListText(const WindowIDSet& ids) {
    std::string text = "[";
    for (const auto id : ids) {
        if (text.size() > 1) {
            text += ", ";
        }
        text += std::to_string(id);
    }
    return text + "]";
}

std::string countedWindowIDs(const WindowIDSet& ids) {
    return std::to_string(ids.size()) + " -> " + windowIDListText(ids);
}

std::string ownerCountsText(const std::unordered_map<std::uint32_t, std::string>& owners) {
    std::map<std::string, int> counts;
    for (const auto& [id, owner] : owners) {
        ++counts[owner];
    }
    if (counts.empty()) {
        return "[:]";
    }
    std::string text = "[";
    for (const auto& [owner, count] : counts) {
        if (text.size() > 1) {
            text += ", ";
        }
        text += "\"" + owner + "\": " + std::to_string(count);
    }
    return text + "]";
}

WindowIDSet without(const WindowIDSet& from, const WindowIDSet& taken) {
    WindowIDSet left;
    std::set_difference(from.begin(), from.end(), taken.begin(), taken.end(),
                        std::inserter(left, left.end()));
    return left;
}

ExtraWindows sortExtraWindows(const WindowIDSet& extra, const WindowIDSet& members,
                              const WindowIDSet& onScreen) {
    ExtraWindows sorted;
    for (const auto id : extra) {
        if (members.contains(id) && !onScreen.contains(id)) {
            sorted.offScreenMembers.insert(id);
        } else {
            sorted.unexpected.insert(id);
        }
    }
    return sorted;
}

MissingWindows sortMissingWindows(const WindowIDSet& absent,
                                  const std::map<std::uint32_t, std::string>& titles,
                                  bool capturesGranted) {
    MissingWindows sorted;
    for (const auto id : absent) {
        const auto title = titles.find(id);
        if (capturesGranted && title != titles.end() && title->second.empty()) {
            sorted.titleless.insert(id);
        } else {
            sorted.missing.insert(id);
        }
    }
    return sorted;
}

namespace {

constexpr std::string_view titlelessNote =
    " titleless window(s) dropped by the bar's titleless filter (projectedTitledRoster, Screen "
    "Recording granted) -> ";

struct ParityRun {
    LiveDesktop live;
    platform::Executor* executor = nullptr;
    ProbeOutput output;
    std::shared_ptr<const GrantPreflightReading> grants;
    std::shared_ptr<WorldModel> model;
    std::shared_ptr<WorldRefresh> refresh;
    std::shared_ptr<LiveSpaceService> spaces;
    std::shared_ptr<LiveWindowService> windows;
};

ParityRun parityRun(const ProbeRun& run) {
    LiveDesktop live{run.desktop, std::make_shared<WindowEnumeration>(run.desktop),
                     std::make_shared<SpaceEnumeration>(run.desktop.spaces)};
    auto grants = std::make_shared<LiveGrantReader>();
    auto model = std::make_shared<WorldModel>();
    auto refresh = WorldRefresh::create(
        model, WorldRefreshServices{live.desktop, live.windows, live.spaces}, *run.executor);
    return ParityRun{live,  run.executor,       run.output, grants,
                     model, std::move(refresh), nullptr,    nullptr};
}

// The window numbers of the records' identities; a record whose identity names no window is
// left out.
WindowIDSet numbersOf(const std::vector<WindowInfo>& records) {
    WindowIDSet ids;
    for (const auto& record : records) {
        if (const auto parts = WindowControl::parseWindowIdentity(record.identity.token)) {
            ids.insert(parts->windowNumber);
        }
    }
    return ids;
}

std::optional<WindowIDSet> rawWindowIDs(const ParityRun& run, platform::WindowListScope scope) {
    return layerZeroWindowIDs(run.live.desktop.windowServer->windowList(scope));
}

// Each stage answers whether the run goes on; a stage that fails has ended the run.
bool allDesktopsParity(const ParityRun& run, ProbeReport& report, const WindowIDSet& raw) {
    const auto store = run.model->windowIDs();
    report.fact("store total window ids: " + countedWindowIDs(store));
    report.fact("raw CG all-Spaces layer-0 ids: " + std::to_string(raw.size()));
    if (store == raw) {
        report.fact("ALL-SPACES PARITY OK");
        return true;
    }
    report.endWith(
        "FAIL: all-Spaces parity, missing from store=" + windowIDListText(without(raw, store)) +
            " extra in store=" + windowIDListText(without(store, raw)),
        1);
    return false;
}

bool renderedParity(const ParityRun& run, ProbeReport& report, const std::string& current,
                    const std::map<std::uint32_t, std::string>& titles, bool granted) {
    const auto ordered = run.spaces->orderedSpaces();
    if (std::find(ordered.begin(), ordered.end(), current) == ordered.end()) {
        report.fact("NOTE: current Space is not a user desktop, skipping rendered-vs-admitted "
                    "membership check");
        report.fact("CURRENT-SPACE RENDERED PARITY SKIPPED");
        return true;
    }
    const auto rendered = numbersOf(run.windows->currentWindows());
    const auto admitted = run.model->admittedWindowIDs(current);
    report.fact("bar rendered (ladder): " + countedWindowIDs(rendered));
    report.fact("store admitted current: " + countedWindowIDs(admitted));
    const auto missing = sortMissingWindows(without(admitted, rendered), titles, granted);
    const auto extra = without(rendered, admitted);
    if (missing.missing.empty() && extra.empty()) {
        if (!missing.titleless.empty()) {
            report.fact("NOTE: " + std::to_string(missing.titleless.size()) +
                        std::string(titlelessNote) + windowIDListText(missing.titleless));
        }
        report.fact("CURRENT-SPACE RENDERED PARITY OK");
        return true;
    }
    // The note goes before the verdict, which is the run's last line.
    if (!missing.titleless.empty()) {
        report.fact("NOTE: also " + std::to_string(missing.titleless.size()) +
                    " titleless window(s) dropped by the bar's titleless filter -> " +
                    windowIDListText(missing.titleless));
    }
    report.endWith("FAIL: current-Space rendered parity, missing from rendered=" +
                       windowIDListText(missing.missing) +
                       " extra in rendered=" + windowIDListText(extra),
                   1);
    return false;
}

bool currentDesktopParity(const ParityRun& run, ProbeReport& report) {
    run.refresh->noteEdge(run.executor->wallNow());
    const auto current = run.spaces->currentSpace();
    if (!current) {
        report.endWith("FAIL: current-Space parity, no current Space id (CGS unreadable)", 1);
        return false;
    }
    report.fact("current Space: " + *current);
    const auto rendered = numbersOf(run.windows->currentWindows());
    WindowIDSet live;
    std::map<std::uint32_t, std::string> titles;
    for (const auto& window : WindowProbeSupport::currentSpaceWindows(run.live)) {
        live.insert(window.windowNumber);
        titles.try_emplace(window.windowNumber, window.title);
    }
    report.fact("bar rendered current-Space: " + countedWindowIDs(rendered));
    report.fact("live current-Space roster: " + countedWindowIDs(live));
    const auto memberList = WindowProbeSupport::windowIDs(run.live, *current);
    const WindowIDSet members(memberList.begin(), memberList.end());
    const auto onScreen =
        rawWindowIDs(run, platform::WindowListScope::onScreen).value_or(WindowIDSet{});
    const auto extra = sortExtraWindows(without(rendered, live), members, onScreen);
    const bool granted = run.grants->isGranted(GrantKind::screenCapture);
    const auto missing = sortMissingWindows(without(live, rendered), titles, granted);
    if (missing.missing.empty() && extra.unexpected.empty()) {
        if (!extra.offScreenMembers.empty()) {
            report.fact("NOTE: " + std::to_string(extra.offScreenMembers.size()) +
                        " off-screen Space member(s) in bar (minimized/hidden), expected by the "
                        "admission ladder -> " +
                        windowIDListText(extra.offScreenMembers));
        }
        if (!missing.titleless.empty()) {
            report.fact("NOTE: " + std::to_string(missing.titleless.size()) +
                        std::string(titlelessNote) + windowIDListText(missing.titleless));
        }
        report.fact("CURRENT-SPACE PARITY OK");
        return renderedParity(run, report, *current, titles, granted);
    }
    if (!extra.offScreenMembers.empty()) {
        report.fact("NOTE: also " + std::to_string(extra.offScreenMembers.size()) +
                    " off-screen Space member(s) in bar, expected by the admission ladder -> " +
                    windowIDListText(extra.offScreenMembers));
    }
    if (!missing.titleless.empty()) {
        report.fact("NOTE: also " + std::to_string(missing.titleless.size()) +
                    std::string(titlelessNote) + windowIDListText(missing.titleless));
    }
    report.endWith(
        "FAIL: current-Space parity, missing from bar=" + windowIDListText(missing.missing) +
            " unexpected extra in bar=" + windowIDListText(extra.unexpected),
        1);
    return false;
}

WindowIDSet keysOf(const std::unordered_map<std::uint32_t, std::string>& owners) {
    WindowIDSet keys;
    for (const auto& [id, owner] : owners) {
        keys.insert(id);
    }
    return keys;
}

platform::Task<bool> captureVerification(const ParityRun* run, ProbeReport* report) {
    const auto current = run->spaces->currentSpace();
    if (!current) {
        report->fact("NOTE: no current Space id, skipping capture-verify assertion");
        report->fact("CAPTURE-VERIFY SKIPPED");
        co_return true;
    }
    const auto standardBefore = run->model->standardWindowIDs(*current);
    const auto ownersBefore = run->model->admittedOwnersByWindowID(*current);
    const auto admittedBefore = keysOf(ownersBefore);
    report->fact("capture-verify: admitted before " + std::to_string(admittedBefore.size()) +
                 ", per owner " + ownerCountsText(ownersBefore));
    const bool changed = co_await run->refresh->verifyResidualNow();
    const auto standardAfter = run->model->standardWindowIDs(*current);
    const auto ownersAfter = run->model->admittedOwnersByWindowID(*current);
    const auto admittedAfter = keysOf(ownersAfter);
    const auto culled = without(admittedBefore, admittedAfter);
    report->fact("capture-verify: culled " + std::to_string(culled.size()) +
                 " phantom cell(s) -> " + windowIDListText(culled));
    for (const auto id : culled) {
        const auto owner = ownersBefore.find(id);
        report->fact("  culled id=" + std::to_string(id) +
                     " owner=" + (owner == ownersBefore.end() ? "?" : owner->second));
    }
    report->fact("capture-verify: admitted after " + std::to_string(admittedAfter.size()) +
                 ", per owner " + ownerCountsText(ownersAfter));
    if (standardAfter == standardBefore) {
        if (!changed) {
            report->fact("NOTE: no ambiguous residual captured near-blank (no multi-surface "
                         "phantom to cull)");
        }
        report->fact("CAPTURE-VERIFY OK");
        co_return true;
    }
    report->endWith("FAIL: capture-verify dropped AX-standard real window(s)=" +
                        windowIDListText(without(standardBefore, standardAfter)),
                    1);
    co_return false;
}

bool offDesktopRoster(const ParityRun& run, ProbeReport& report) {
    const auto current = run.spaces->currentSpace();
    std::optional<std::string> target;
    for (const auto& id : run.spaces->orderedSpaces()) {
        if (id != current && !run.model->admittedWindowIDs(id).empty()) {
            target = id;
            break;
        }
    }
    if (!target) {
        report.fact("NOTE: no off-Space user Space has an admitted window, skipping off-Space "
                    "assertion");
        report.fact("OFF-SPACE ROSTER SKIPPED");
        return true;
    }
    const auto admitted = run.model->admittedWindowIDs(*target);
    const auto records = run.spaces->windows(*target);
    const auto live = numbersOf(records);
    report.fact("off-Space " + *target + ": live roster " + countedWindowIDs(live));
    report.fact("off-Space " + *target + ": store admitted " + countedWindowIDs(admitted));
    if (records.empty()) {
        report.endWith("FAIL: off-Space roster, live projection is EMPTY for a Space with " +
                           std::to_string(admitted.size()) + " admitted members",
                       1);
        return false;
    }
    if (live == admitted) {
        report.fact("OFF-SPACE ROSTER OK");
        return true;
    }
    report.endWith(
        "FAIL: off-Space roster, missing from live=" + windowIDListText(without(admitted, live)) +
            " extra in live=" + windowIDListText(without(live, admitted)),
        1);
    return false;
}

platform::Task<void> driveParity(ParityRun run) {
    platform::assertMainThread("runWorldModelProbe");
    ProbeReport report(run.output);
    report.fact("=== WORLD MODEL PROBE (parity) ===");
    run.refresh->refreshTick(run.executor->wallNow());
    run.spaces = LiveSpaceService::create(run.grants, run.model, run.live, *run.executor);
    run.windows = LiveWindowService::create(run.grants, run.model, nullptr, run.live, nullptr);
    const auto ordered = run.spaces->orderedSpaces();
    report.fact("ordered user Spaces: " + std::to_string(ordered.size()));
    for (const auto& id : ordered) {
        report.fact("space " + id + ": " + std::to_string(run.model->windowCount(id)) + " windows");
    }
    // An unreadable window list, or one without a window, leaves nothing to compare the model
    // with: agreement with it would say nothing.
    const auto raw = rawWindowIDs(run, platform::WindowListScope::all);
    if (!raw) {
        report.endWith("WORLD MODEL PROBE UNMEASURED (the window list is unreadable)", 2);
        co_return;
    }
    if (raw->empty()) {
        report.endWith("WORLD MODEL PROBE UNMEASURED (the window list holds no window)", 2);
        co_return;
    }
    if (!allDesktopsParity(run, report, *raw) || !currentDesktopParity(run, report)) {
        co_return;
    }
    if (!co_await captureVerification(&run, &report)) {
        co_return;
    }
    if (!offDesktopRoster(run, report)) {
        co_return;
    }
    report.endWith("WORLD MODEL PROBE OK", 0);
}

} // namespace

void runWorldModelProbe(const ProbeRun& run) {
    platform::spawn(*run.executor, &driveParity, parityRun(run)).detach();
}

} // namespace vorlane::probes
