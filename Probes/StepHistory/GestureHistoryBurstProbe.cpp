// The gesture history burst probe.
#include "Probes/StepHistory/GestureHistoryBurstProbe.h"

#include "Hosting/History/HistoryStore.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Probes/Kit/DragProbeServices.h"
#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Kit/ProbeScratch.h"
#include "Probes/Kit/ProbeStoreRedirection.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Seam/GroupDriving.h"
#include "Probes/StepHistory/BarStepRoutines.h"

#include <algorithm>
#include <chrono>
#include <system_error>

namespace vorlane::probes {

namespace {

using namespace std::chrono_literals;

constexpr std::string_view historyBurstFinalName = "GESTURE HISTORY BURST PROBE";
constexpr std::string_view fixturesRendered = "gesture-history-burst-fixtures-rendered";
constexpr std::string_view seededCriterion = "gesture-history-burst-seeded-from-real-groups";
constexpr std::string_view oneBurstCriterion = "gesture-history-burst-one-burst-records-one-step";
constexpr std::string_view twoBurstsCriterion =
    "gesture-history-burst-two-settled-bursts-record-two-steps";
constexpr std::string_view noOpCriterion = "gesture-history-burst-no-op-reposition-records-nothing";
constexpr std::string_view renameCriterion =
    "gesture-history-burst-group-only-commit-records-a-step-mints-nothing";
constexpr std::string_view sequenceCriterion =
    "gesture-history-burst-recorded-steps-match-the-settled-sequence";

constexpr std::string_view groupMade = "the group you made";
constexpr std::string_view itemMoved = "the item you moved";
constexpr std::string_view groupRenamed = "the group you renamed";

// Inside a burst the edits come this far apart, well within the bar's 400 ms settle; between
// bursts the wait is longer than the settle.
constexpr auto burstGap = 120ms;

std::optional<std::string> historyBurstStepBackName(const BarController& bar) {
    const auto names = settledStepNames(bar);
    return names.empty() ? std::nullopt : std::optional(names.front());
}

std::size_t historyCount() {
    return HistoryStore().loadIndex().entries.size();
}

std::string stepAndCount(const std::optional<std::string>& name, std::size_t count) {
    return "step=" + name.value_or("nil") + ", count=" + std::to_string(count);
}

std::vector<UserGroupRecord> groupRecords(const BarController& bar) {
    return inspection::userGroupRecords(bar);
}

std::vector<std::string> seededEntries(const std::vector<UserGroupRecord>& records) {
    std::vector<std::string> entries;
    entries.reserve(records.size());
    for (const auto& record : records) {
        entries.push_back(seededGroupEntry(record));
    }
    return entries;
}

// Renames the first stored group, after its information line; nothing without a group.
void renameFirstGroup(BarController& bar, ProbeReport& report, std::string_view line,
                      const std::string& name) {
    const auto records = groupRecords(bar);
    if (records.empty()) {
        return;
    }
    const auto record = records.front();
    report.fact("PROBE " + std::string(line) + ": " + record.identityToken + " (" +
                std::to_string(record.memberIdentities.size()) + " members)");
    driving::renameUserGroup(bar, record.identityToken, name);
}

platform::Task<void> driveHistoryBurst(ProbeRun probe) {
    ProbeReport report(probe.output);
    auto& executor = *probe.executor;
    const auto scratch = pointHistoryAtScratch("vorlane-gesture-history-burst-probe-");

    const std::vector<WindowInfo> windows = {
        makeDragProbeWindow("a", "GestureBurstA"), makeDragProbeWindow("b", "GestureBurstB"),
        makeDragProbeWindow("c", "GestureBurstC"), makeDragProbeWindow("d", "GestureBurstD")};
    const auto bar = co_await makeProbeBarController(probeWindowsOf(windows),
                                                     probeSpaceOf("probe.space", windows), true);
    const auto end = [&](std::string_view detail) {
        tearDownHistoryProbeFixture(scratch, bar);
        report.endWith(std::string(historyBurstFinalName) + ": FAIL (" + std::string(detail) + ")",
                       1);
    };
    if (!bar) {
        report.criterion(fixturesRendered, false, "views=[]");
        end(fixturesRendered);
        co_return;
    }

    std::vector<ItemIdentity> fixtures;
    for (const auto* name : {"a", "b", "c", "d"}) {
        const auto identity = fixtureIdentity(name, *bar);
        if (!identity) {
            break;
        }
        fixtures.push_back(*identity);
    }
    if (fixtures.size() != 4) {
        report.criterion(fixturesRendered, false,
                         "views=" + quotedListForm(renderedIdentityTexts(*bar)));
        end(fixturesRendered);
        co_return;
    }
    const ItemIdentity a = fixtures[0];
    const ItemIdentity b = fixtures[1];
    const ItemIdentity c = fixtures[2];
    const ItemIdentity d = fixtures[3];
    co_await probePause(executor, historySettleWait);

    // The groups come from the user's own stored bar state; without one there is nothing to
    // judge, and the run goes on over the group its first burst makes.
    const auto seeded = groupRecords(*bar);
    const auto seededDetail = "records=" + quotedListForm(seededEntries(seeded));
    if (const auto held = seededGroupsHold(seeded, fixtures)) {
        report.criterion(seededCriterion, *held, seededDetail);
    } else {
        report.unmeasured(seededCriterion,
                          "the stored bar state holds no user group to carry over, " +
                              seededDetail);
    }

    const auto baseline = historyCount();
    // The set-up's own steps stay on the stack, below every step the run judges.
    const auto setupSteps = settledStepNames(*bar);
    if (!setupSteps.empty()) {
        report.fact("PROBE gesture-history-burst-setup-steps-drained: " +
                    quotedListForm(setupSteps));
    }

    driving::pinRenderedOrder(*bar, {b, a}, true);
    co_await probePause(executor, burstGap);
    driving::makeUserGroup(*bar, {c, d});
    co_await probePause(executor, burstGap);
    renameFirstGroup(*bar, report, "gesture-history-burst-rename-1-target", "Burst Group");
    co_await probePause(executor, historySettleWait);

    const auto first = historyBurstStepBackName(*bar);
    auto count = historyCount();
    report.criterion(oneBurstCriterion, first == groupMade && count == baseline,
                     stepAndCount(first, count));

    driving::pinRenderedOrder(*bar, {a, b}, true);
    co_await probePause(executor, historySettleWait);
    const auto second = historyBurstStepBackName(*bar);
    const auto stepsAfterSecond = recordedStepCount(*bar);
    count = historyCount();
    report.criterion(twoBurstsCriterion,
                     second == itemMoved && second != first && count == baseline,
                     stepAndCount(second, count));

    driving::pinRenderedOrder(*bar, {a, b}, true);
    co_await probePause(executor, historySettleWait);
    const auto third = historyBurstStepBackName(*bar);
    const auto stepsAfterThird = recordedStepCount(*bar);
    // The same newest name alone could hide a second step of that name; the count cannot.
    report.criterion(noOpCriterion, third == second && stepsAfterThird == stepsAfterSecond,
                     "step=" + third.value_or("nil") +
                         ", steps=" + std::to_string(stepsAfterThird) +
                         ", before=" + std::to_string(stepsAfterSecond));

    renameFirstGroup(*bar, report, "gesture-history-burst-rename-2-target", "Renamed Again");
    co_await probePause(executor, historySettleWait);
    const auto fourth = historyBurstStepBackName(*bar);
    count = historyCount();
    report.criterion(renameCriterion,
                     fourth == groupRenamed && fourth != third && count == baseline,
                     stepAndCount(fourth, count));

    const auto drained = stepsSettledSince(setupSteps, settledStepNames(*bar));
    report.criterion(sequenceCriterion, drained == settledSequenceNames(),
                     "steps=" + quotedListForm(drained));

    tearDownHistoryProbeFixture(scratch, bar);
    if (report.passed()) {
        report.endWith(std::string(historyBurstFinalName) + ": OK", 0);
    } else {
        report.endWith(std::string(historyBurstFinalName) + ": FAIL (" +
                           joinedTexts(report.failures()) + ")",
                       1);
    }
}

} // namespace

HistoryProbeScratch pointHistoryAtScratch(std::string_view prefix) {
    platform::assertMainThread("pointHistoryAtScratch");
    HistoryProbeScratch scratch{probeScratchOrRefuse(prefix).value_or(std::filesystem::path()),
                                HistoryStore::testOverrideDirectoryURL()};
    if (!scratch.folder.empty()) {
        HistoryStore::setTestOverrideDirectoryURL(scratch.folder);
    }
    return scratch;
}

void tearDownHistoryProbeFixture(const HistoryProbeScratch& scratch,
                                 const std::shared_ptr<BarController>& controller) {
    platform::assertMainThread("tearDownHistoryProbeFixture");
    // Stopped first, so no late save of the bar lands outside the scratch folders; the fixture
    // bar's isolation remembered the scratch history as it found it, so the history goes back
    // to its own earlier redirection after that.
    tearDownProbeBar(controller);
    HistoryStore::setTestOverrideDirectoryURL(scratch.previous);
    if (!scratch.folder.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(scratch.folder, ignored);
    }
}

std::vector<std::string> settledStepNames(const BarController& bar) {
    platform::assertMainThread("settledStepNames");
    const auto steps = inspection::settingsSteps(bar);
    return steps ? steps->back : std::vector<std::string>{};
}

std::vector<std::string> stepsSettledSince(const std::vector<std::string>& earlier,
                                           const std::vector<std::string>& now) {
    if (now.size() < earlier.size() ||
        !std::equal(earlier.rbegin(), earlier.rend(), now.rbegin())) {
        return now;
    }
    return {now.begin(), now.end() - static_cast<std::ptrdiff_t>(earlier.size())};
}

std::size_t recordedStepCount(const BarController& bar) {
    const auto steps = inspection::settingsSteps(bar);
    return steps ? steps->back.size() + steps->forward.size() : 0;
}

std::string seededGroupEntry(const UserGroupRecord& record) {
    return record.identityToken + ":" + std::to_string(record.memberIdentities.size()) + "members";
}

std::optional<bool> seededGroupsHold(const std::vector<UserGroupRecord>& records,
                                     const std::vector<ItemIdentity>& fixtures) {
    if (records.empty()) {
        return std::nullopt;
    }
    return std::all_of(records.begin(), records.end(), [&](const UserGroupRecord& record) {
        const auto& members = record.memberIdentities;
        const bool holdsFixture = std::any_of(members.begin(), members.end(), [&](const auto& m) {
            return std::find(fixtures.begin(), fixtures.end(), m) != fixtures.end();
        });
        return members.size() > 1 && !holdsFixture;
    });
}

const std::vector<std::string>& settledSequenceNames() {
    static const std::vector<std::string> names{std::string(groupRenamed), std::string(itemMoved),
                                                std::string(groupMade)};
    return names;
}

void runGestureHistoryBurstProbe(const ProbeRun& probe) {
    platform::spawn(*probe.executor, &driveHistoryBurst, probe).detach();
}

} // namespace vorlane::probes
