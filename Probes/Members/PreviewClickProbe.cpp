// The Space preview click contract probe.
#include "Probes/Members/PreviewClickProbe.h"

#include "Engine/Model/CapabilityKeys.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Probes/Kit/DragProbeGeometry.h"
#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Members/SpacePreviewFixture.h"
#include "Probes/Seam/BarDriving.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Seam/ItemViewFacts.h"
#include "Probes/Seam/LentViewReadings.h"

#include <algorithm>
#include <chrono>

namespace vorlane::probes {

namespace PreviewClickChecks {

// Runs four legs one after another on a single bar and joins their outcomes into one verdict. Each
// leg enters an interaction through the bar, waits, then reads the switch requests and raised
// windows that the two service doubles recorded. The doubles are shared by all legs, so the
// records are cleared between interactions, and the legs must not overlap. Before the first leg
// the run checks that a preview container is drawn and offers its own activate action. A failed
// leg doesn't stop the later ones, so the text holds a detail for each.
Outcome verdict(const Outcome& member, const Outcome& container, const Outcome& cycle,
                const Outcome& scroll) {
    return {member.passed && container.passed && cycle.passed && scroll.passed,
            "member=" + member.detail + " container=" + container.detail + " cycle=" +
                cycle.detail + " scroll=" + scroll.detail + " " + std::string(blindSpots)};
}

std::string bracketed(const std::vector<std::string>& entries) {
    return "[" + joinedTexts(entries, " ") + "]";
}

namespace {

using namespace std::chrono_literals;

// A member click's record is read every 20 ms, at most 150 times, until both doubles hold one.
constexpr int recordPolls = 150;
// Every other interaction is given 38 sleeps of 20 ms to show whatever it does, with no early end.
constexpr int settleSleeps = 38;

// Passed by value into the legs, so each coroutine frame keeps the bar and both doubles alive
// through its pauses. The container and member are held as identities, not as views.
struct Context {
    ProbeRun run;
    std::shared_ptr<BarController> bar;
    TwoSpaceServices services;
    std::string container;
    std::string member;
};

// Sleeps 38 x 20 ms, 760 ms in all. The wait can't end at the first record, because a second
// switch or an unwanted raise arriving later has to be seen too. The reference stays valid since
// the calling leg owns the context and awaits this task.
platform::Task<void> settle(const Context& context) {
    for (int sleep = 0; sleep < settleSleeps; ++sleep) {
        co_await probePause(*context.run.executor, 20ms);
    }
}

// Exactly one switch to the away Space and nothing raised.
bool switchedOnlyAway(const TwoSpaceServices& services) {
    // The raise list must be empty as well: a container that switches correctly but also raises a
    // window fails.
    return switchedAwayOnce(*services.spaces) && services.windows->raised.empty();
}

// Reads the action without a test, so callers must first have returned on an interaction that has
// none.
std::string scopeAndAction(const driving::EnteredInteraction& entered) {
    return "scope=" + rawValue(entered.scope) + " action=" + rawValue(*entered.action);
}

// Passing no action leaves the choice to the view, so the text shows which scope and action the
// click resolved to. A missing view and a missing action end with different messages.
platform::Task<Outcome> clickMember(Context context) {
    const auto entered = co_await driving::enterInteraction(
        context.bar, context.container, context.member, InteractionVector::click, std::nullopt);
    if (!entered) {
        co_return Outcome{false, "no member subview"};
    }
    if (!entered->action) {
        co_return Outcome{false, "no action for scope " + rawValue(entered->scope)};
    }
    const auto& services = context.services;
    // The loop goes on while either record is missing, since the switch and the raise may arrive
    // at different times. A click that only switches uses up all 150 polls, 3 s of sleeping, and
    // then fails on the raise.
    for (int poll = 0; poll < recordPolls && (services.spaces->switchRequests.empty() ||
                                              services.windows->raised.empty());
         ++poll) {
        co_await probePause(*context.run.executor, 20ms);
    }
    // The count is tested before front() is read, which keeps an empty list out of it; two raises
    // fail even when the first is the right window.
    const bool raisedMember = services.windows->raised.size() == 1 &&
                              services.windows->raised.front().token == context.member;
    co_return Outcome{switchedAwayOnce(*services.spaces) && raisedMember,
                      "[" + scopeAndAction(*entered) + " " + recordText(services) + "]"};
}

// With no member named, the interaction enters at the container itself. The full settle is used
// instead of polling because the expected raise count is zero, and absence can only be judged
// after a wait.
platform::Task<Outcome> clickContainer(Context context) {
    const auto entered = co_await driving::enterInteraction(
        context.bar, context.container, std::nullopt, InteractionVector::click, std::nullopt);
    if (!entered) {
        co_return Outcome{false, "no container view"};
    }
    if (!entered->action) {
        co_return Outcome{false, "no action for scope " + rawValue(entered->scope)};
    }
    co_await settle(context);
    co_return Outcome{switchedOnlyAway(context.services),
                      "[" + scopeAndAction(*entered) + " " + recordText(context.services) + "]"};
}

// Here the action is named by the caller, unlike in the click legs, so activate and cycle are each
// exercised whatever a plain click would resolve to.
platform::Task<Outcome> driveContainerActions(Context context) {
    std::vector<std::string> entries;
    for (const auto action : {InteractionAction::activate, InteractionAction::cycle}) {
        // Without this, the switch made by activate would still be recorded when cycle is judged,
        // and two entries would fail the exactly-once test.
        clearRecords(context.services);
        const auto entered = co_await driving::enterInteraction(
            context.bar, context.container, std::nullopt, InteractionVector::click, action);
        if (!entered) {
            co_return Outcome{false, "no container view"};
        }
        co_await settle(context);
        // The entry is added before the test, so a failing action appears in the text with what it
        // recorded. A failure in activate skips cycle.
        entries.push_back(rawValue(action) + ":" + recordText(context.services));
        if (!switchedOnlyAway(context.services)) {
            co_return Outcome{false, bracketed(entries)};
        }
    }
    co_return Outcome{true, bracketed(entries)};
}

platform::Task<Outcome> scrollContainerAndMember(Context context) {
    std::vector<std::string> entries;
    // The empty optional aims at the container's own surface, the other at the member. Both must
    // give the same result: for scrolling, unlike for clicking, a member raises nothing.
    const std::vector<std::pair<std::string, std::optional<std::string>>> pairs{
        {"chrome", std::nullopt}, {"member", context.member}};
    for (const auto& [label, member] : pairs) {
        clearRecords(context.services);
        const auto entered = co_await driving::enterInteraction(
            context.bar, context.container, member, InteractionVector::scroll, std::nullopt);
        if (!entered) {
            // The optional also tells which of the two targets could not be found.
            co_return Outcome{false, member ? "no member subview" : "no container view"};
        }
        if (!entered->action) {
            co_return Outcome{false, "no scroll action for scope " + rawValue(entered->scope)};
        }
        co_await settle(context);
        entries.push_back(label + ":" + scopeAndAction(*entered) + " " +
                          recordText(context.services));
        if (!switchedOnlyAway(context.services)) {
            co_return Outcome{false, bracketed(entries)};
        }
    }
    co_return Outcome{true, bracketed(entries)};
}

// Setup problems end the run with a text of their own before any leg starts, so a failed leg
// speaks about the interaction and not about the fixture.
platform::Task<void> checkPreviewClicks(ProbeRun run) {
    platform::assertMainThread("SpacePreviewClickContractProbe.run");
    ProbeReport report(run.output);
    const auto services = twoSpaceWindows();
    const auto bar = co_await makeProbeBarController(services.windows, services.spaces, false);
    const std::string member = dragProbeIdentity("away.a");
    // A null bar passes this test and is caught by the container lookup below, which is why both
    // lookups there test the bar again.
    if (endedUnconfigured(bar, report, run.output, tag)) {
        co_return;
    }
    const auto container = bar ? containerShowing(*bar, member) : std::nullopt;
    if (!container) {
        const std::string topLevel = bar ? topLevelIdentities(*bar) : std::string();
        finishDragProbe(report, run.output, tag, false,
                        "precondition: no rendered preview container for " + member +
                            ". topLevel=" + topLevel,
                        bar);
        co_return;
    }
    // The keys are copied out of the callback so they can be searched, and listed on failure,
    // after the view has been read. If the view can't be read they stay empty and the run ends
    // below.
    std::vector<std::string> keys;
    (void)inspection::readItemView(*bar, container->identity, [&](const BoxItemView& view) {
        keys = inspection::factsOf(view).capabilityKeys;
    });
    if (std::find(keys.begin(), keys.end(), CapabilityKeys::activate) == keys.end()) {
        // Sorting serves only the message, which then doesn't depend on the order in which the
        // view lists its keys.
        std::sort(keys.begin(), keys.end());
        finishDragProbe(report, run.output, tag, false,
                        "precondition: the preview container vends no activate of its own. keys=" +
                            joinedTexts(keys, ","),
                        bar);
        co_return;
    }
    report.precondition("preview-container",
                        "container=" + container->identity + " member=" + member);
    // From here the legs run strictly in turn: each await finishes before the next clear, so no
    // leg's records are wiped while it is still reading them.
    const Context context{run, bar, services, container->identity, member};
    const auto memberClick = co_await clickMember(context);
    clearRecords(services);
    const auto containerClick = co_await clickContainer(context);
    clearRecords(services);
    const auto cycle = co_await driveContainerActions(context);
    clearRecords(services);
    const auto scroll = co_await scrollContainerAndMember(context);
    const auto outcome = verdict(memberClick, containerClick, cycle, scroll);
    finishDragProbe(report, run.output, tag, outcome.passed, outcome.detail, bar);
}

} // namespace

} // namespace PreviewClickChecks

// Detached, so the caller gets no result; the outcome goes out through the report.
void runPreviewClickProbe(const ProbeRun& probe) {
    platform::spawn(*probe.executor, &PreviewClickChecks::checkPreviewClicks, probe).detach();
}

} // namespace vorlane::probes
