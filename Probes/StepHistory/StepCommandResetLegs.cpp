// The step command probe's reset legs: a reset of the arrangement or of every setting is one
// step that mints one retained version and comes back whole, a reset step whose targets have
// partly left the bar brings back what is left and says what it could not, one whose targets
// have all left is dropped, and a step that reaches the bar's state writes neither stored file.
#include "Hosting/Settings/BarRestorePoint.h"
#include "Platform/Scheduling/MainThread.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Kit/StepCommandProbeKit.h"
#include "Probes/Seam/BarDriving.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Seam/GroupDriving.h"
#include "Probes/Seam/StatusNoticeReadings.h"
#include "Probes/StepHistory/StepCommandLegs.h"
#include "Vorlane/Controller/ControllerPorts.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace vorlane::probes {

namespace {

using namespace std::chrono_literals;
using StepCommandChecks::quotedList;
using StepCommandChecks::storedText;

constexpr std::chrono::milliseconds resetSettle = 1400ms;

constexpr std::string_view commandGroup = "group:app.vorlane.probe.command";
constexpr std::string_view survivorGroup = "group:app.vorlane.probe.survivor";
constexpr std::string_view arrangementLead = "Undoes Reset Arrangement";
constexpr std::string_view allSettingsLead = "Undoes Reset All Settings";

constexpr std::string_view dissolvedByTheReset =
    "the arrangement reset dissolved the probe's group itself, so nothing of the reset's targets "
    "left the bar after it";

bool hasPlacement(const BarState& state, std::string_view identity) {
    return std::any_of(
        state.placementOverrides.begin(), state.placementOverrides.end(),
        [identity](const PresetOverride& p) { return p.identity.token == identity; });
}

bool hasMember(const BarState& state, std::string_view identity) {
    return std::any_of(state.membershipOverrides.begin(), state.membershipOverrides.end(),
                       [identity](const MembershipOverrideRecord& record) {
                           return std::any_of(
                               record.added.begin(), record.added.end(),
                               [identity](const ItemIdentity& id) { return id.token == identity; });
                       });
}

std::vector<ItemIdentity> members(std::initializer_list<const char*> tokens) {
    std::vector<ItemIdentity> identities;
    for (const char* token : tokens) {
        identities.push_back(ItemIdentity{token});
    }
    return identities;
}

void resetArrangement(const StepCommandRun& run) {
    driving::resetConfiguration(*run.bar, BarResetScope::arrangement);
}

bool holdsGroup(const StepCommandRun& run, const std::string& token) {
    const auto tokens = run.userGroupTokens();
    return std::find(tokens.begin(), tokens.end(), token) != tokens.end();
}

// The newest user group's token; none while the store holds none.
std::optional<std::string> newestGroupToken(const StepCommandRun& run) {
    const auto tokens = run.userGroupTokens();
    if (tokens.empty()) {
        return std::nullopt;
    }
    return tokens.back();
}

// Leg 5: the arrangement reset clears the arrangement, mints one version, is named, and comes
// back whole on one step without touching the look settings or either stored file.
platform::Task<void> arrangementResetLeg(std::shared_ptr<StepCommandRun> run) {
    auto& report = *run->report;
    const std::string look =
        StepCommandChecks::settingText(StepCommandChecks::dragTickValue(run->a.control, 3));
    run->write(run->a, look);
    co_await run->pause(stepCommandWriteSettle);
    seedGroupingMember(std::string(commandGroup), *run->bar);
    driving::makeUserGroup(*run->bar, members({"window:probe-a", "window:probe-b"}));
    co_await run->pause(stepCommandWriteSettle);

    const BarState before = run->snapshot();
    const std::size_t countBefore = run->historyCount();
    // Without the seeded pin in the arrangement, a reset that clears nothing and a step back
    // that restores nothing would both look right.
    const bool seeded = hasPlacement(before, commandGroup) && hasMember(before, commandGroup);
    resetArrangement(*run);
    co_await run->pause(resetSettle);

    const BarState reset = run->snapshot();
    const std::string seedReason = "the seeded pin of " + std::string(commandGroup) +
                                   " is not in the bar state before the reset, so there was no "
                                   "arrangement to clear or bring back";
    if (seeded) {
        report.criterion("ac3-the-reset-cleared-the-arrangement",
                         reset.placementOverrides.empty() && reset.membershipOverrides.empty());
    } else {
        report.unmeasured("ac3-the-reset-cleared-the-arrangement", seedReason);
    }
    const std::size_t countAfter = run->historyCount();
    report.criterion("ac3-the-reset-mints-one-retained-version", countAfter == countBefore + 1,
                     "before=" + std::to_string(countBefore) +
                         " after=" + std::to_string(countAfter));
    std::string caption = run->stepBackCaption();
    report.criterion("ac3-the-way-back-names-the-reset", caption.starts_with(arrangementLead),
                     "caption=" + caption);

    const auto state = run->stateBytes();
    const auto config = run->configBytes();
    run->stepBack();
    co_await run->pause(stepCommandStepSettle);
    co_await run->pause(resetSettle);

    const BarState restored = run->snapshot();
    const std::string counts = "pins=" + std::to_string(restored.placementOverrides.size()) + "/" +
                               std::to_string(before.placementOverrides.size()) + " memberships=" +
                               std::to_string(restored.membershipOverrides.size()) + "/" +
                               std::to_string(before.membershipOverrides.size());
    if (seeded) {
        report.criterion("ac3-the-arrangement-comes-back-item-for-item-and-in-order",
                         restored.placementOverrides == before.placementOverrides &&
                             restored.membershipOverrides == before.membershipOverrides,
                         counts);
    } else {
        report.unmeasured("ac3-the-arrangement-comes-back-item-for-item-and-in-order",
                          seedReason + "; " + counts);
    }
    const auto value = run->storedText(run->a);
    report.criterion("ac3-every-look-setting-stands-where-it-stood", value == look,
                     "value=" + storedText(value));
    caption = run->stepBackCaption();
    report.criterion("ac3-the-whole-reset-cost-exactly-one-step",
                     !caption.starts_with(arrangementLead), "caption=" + caption);
    report.criterion("ac7-a-step-reaching-the-bars-state-writes-neither-file",
                     run->stateBytes() == state && run->configBytes() == config);
    report.criterion("ac3-the-bar-keeps-drawing", run->panelKeepsDrawing());
}

// Leg 6: the reset of every setting clears the arrangement and the settings together, and both
// come back on one step.
platform::Task<void> allSettingsResetLeg(std::shared_ptr<StepCommandRun> run) {
    auto& report = *run->report;
    const BarState before = run->snapshot();
    const auto textBefore = run->storedText(run->a);
    const std::size_t countBefore = run->historyCount();
    driving::resetConfiguration(*run->bar, BarResetScope::allSettings);
    co_await run->pause(resetSettle);

    const BarState reset = run->snapshot();
    const auto textReset = run->storedText(run->a);
    report.criterion("ac4-the-reset-cleared-both-the-arrangement-and-the-settings",
                     reset.placementOverrides.empty() && textReset != textBefore);
    const std::size_t countAfter = run->historyCount();
    report.criterion("ac4-the-reset-mints-one-retained-version", countAfter == countBefore + 1,
                     "before=" + std::to_string(countBefore) +
                         " after=" + std::to_string(countAfter));
    std::string caption = run->stepBackCaption();
    report.criterion("ac4-the-way-back-names-the-reset", caption.starts_with(allSettingsLead),
                     "caption=" + caption);

    run->stepBack();
    co_await run->pause(stepCommandStepSettle);
    co_await run->pause(resetSettle);
    const BarState restored = run->snapshot();
    caption = run->stepBackCaption();
    report.criterion("ac4-both-files-worth-of-change-come-back-on-one-step",
                     restored.placementOverrides == before.placementOverrides &&
                         run->storedText(run->a) == textBefore &&
                         !caption.starts_with(allSettingsLead),
                     "caption=" + caption);
    report.criterion("ac4-the-bar-keeps-drawing", run->panelKeepsDrawing());
    resetArrangement(*run);
    co_await run->pause(resetSettle);
}

// Leg 7: a reset step one of whose targets left the bar is offered, brings back the rest, never
// recreates what left and says what it could not restore.
platform::Task<std::optional<std::string>> partlyDepartedLeg(std::shared_ptr<StepCommandRun> run) {
    auto& report = *run->report;
    driving::makeUserGroup(*run->bar, members({"window:probe-c", "window:probe-d"}));
    co_await run->pause(stepCommandWriteSettle);
    const auto departed = newestGroupToken(*run);
    if (!departed) {
        co_return std::string(
            "the probe's own group was not created, so the departed-target legs have no subject");
    }
    seedGroupingMember(*departed, *run->bar);
    seedGroupingMember(std::string(survivorGroup), *run->bar);
    co_await run->pause(stepCommandWriteSettle);
    resetArrangement(*run);
    co_await run->pause(resetSettle);
    // Only a group still there after the reset can leave the bar afterwards; one the reset
    // dissolved itself is the reset's own target, which its step back rightly brings back.
    const bool departs = holdsGroup(*run, *departed);
    driving::forgetUserGroupRecord(*run->bar, *departed);
    co_await run->pause(resetSettle);

    std::string caption = run->stepBackCaption();
    report.criterion("ac6-a-step-with-something-left-to-do-is-still-offered",
                     run->canStepBack() && caption.starts_with(arrangementLead),
                     "caption=" + caption);
    run->stepBack();
    co_await run->pause(stepCommandStepSettle);
    co_await run->pause(resetSettle);

    const BarState partly = run->snapshot();
    report.criterion("ac6-the-part-still-there-comes-back", hasPlacement(partly, survivorGroup),
                     "pins=" + quotedList(placementIdentities(partly)));
    const auto notice = inspection::lastStepNotice(*run->bar);
    const std::string noticeDetail = "notice=" + (notice ? *notice : std::string("none"));
    if (departs) {
        report.criterion("ac6-what-left-is-never-recreated",
                         !hasPlacement(partly, *departed) && !holdsGroup(*run, *departed));
        report.criterion("ac6-what-could-not-be-restored-is-reported",
                         notice && notice->find("Reset Arrangement") != std::string::npos,
                         noticeDetail);
    } else {
        report.unmeasured("ac6-what-left-is-never-recreated", dissolvedByTheReset);
        report.unmeasured("ac6-what-could-not-be-restored-is-reported",
                          std::string(dissolvedByTheReset) + "; " + noticeDetail);
    }
    report.criterion("ac6-the-bar-keeps-drawing-through-a-partial-step", run->panelKeepsDrawing());
    resetArrangement(*run);
    co_await run->pause(resetSettle);
    co_return std::nullopt;
}

// Leg 8: a reset step whose only target left the bar is dropped, the step back lands on the step
// below it, and the header's step-back button is ready exactly when a step can be taken.
platform::Task<std::optional<std::string>> whollyDepartedLeg(std::shared_ptr<StepCommandRun> run) {
    auto& report = *run->report;
    const BarState below = run->snapshot();
    driving::makeUserGroup(*run->bar, members({"window:probe-e", "window:probe-f"}));
    co_await run->pause(stepCommandWriteSettle);
    const auto gone = newestGroupToken(*run);
    if (!gone) {
        co_return std::string("the probe's second group was not created");
    }
    seedGroupingMember(*gone, *run->bar);
    co_await run->pause(stepCommandWriteSettle);
    const BarState pinned = run->snapshot();
    resetArrangement(*run);
    co_await run->pause(resetSettle);
    const bool offeredBefore =
        run->stepBackCaption().starts_with(arrangementLead) && hasPlacement(pinned, *gone);
    const bool departs = holdsGroup(*run, *gone);
    driving::forgetUserGroupRecord(*run->bar, *gone);
    co_await run->pause(resetSettle);
    run->stepBack();
    co_await run->pause(stepCommandStepSettle);
    co_await run->pause(resetSettle);

    const BarState landed = run->snapshot();
    const bool landedBelow = landed == below;
    const std::string landedDetail = std::string("offeredBefore=") + truthText(offeredBefore) +
                                     " pins=" + quotedList(placementIdentities(landed)) +
                                     " landedOnTheStepBelow=" + truthText(landedBelow);
    if (departs) {
        report.criterion("ac6-a-step-that-can-no-longer-be-taken-at-all-is-not-offered",
                         offeredBefore && !hasPlacement(landed, *gone) && landedBelow,
                         landedDetail);
    } else {
        report.unmeasured("ac6-a-step-that-can-no-longer-be-taken-at-all-is-not-offered",
                          std::string(dissolvedByTheReset) + "; " + landedDetail);
    }
    const bool enabled = run->stepBackEnabled();
    const bool canStepBack = run->canStepBack();
    report.criterion("ac6-the-header-controls-are-never-ready-while-nothing-can-be-taken",
                     enabled == canStepBack,
                     std::string("enabled=") + truthText(enabled) +
                         " canStepBack=" + truthText(canStepBack));
    report.criterion("ac6-the-bar-keeps-drawing-after-a-dropped-step", run->panelKeepsDrawing());
    co_return std::nullopt;
}

} // namespace

platform::Task<std::optional<std::string>>
runStepCommandResetLegs(std::shared_ptr<StepCommandRun> run) {
    platform::assertMainThread("StepCommandProbe.resetLegs");
    co_await arrangementResetLeg(run);
    co_await allSettingsResetLeg(run);
    auto refusal = co_await partlyDepartedLeg(run);
    if (refusal) {
        co_return refusal;
    }
    auto second = co_await whollyDepartedLeg(run);
    co_return second;
}

} // namespace vorlane::probes
