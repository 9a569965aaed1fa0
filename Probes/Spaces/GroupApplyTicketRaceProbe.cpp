// The group apply ticket race checks.
#include "Probes/Spaces/GroupApplyTicketRaceProbe.h"

#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Engine/Model/CapabilityKeys.h"
#include "Engine/Resolution/ItemSource.h"
#include "Engine/Resolution/NoArgs.h"
#include "Platform/Scheduling/AwaitWithTimeout.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Probes/Kit/DragProbeServices.h"
#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Kit/ProbeExpandGate.h"
#include "Probes/Seam/BarDriving.h"
#include "Probes/Seam/BarReadings.h"
#include "Sources/Common/SourceItemList.h"
#include "Sources/Grouping/GroupsProducer.h"

#include <nlohmann/json.hpp>

#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace vorlane::probes {

// Makes an older expansion answer after a newer one and judges the result by counting the members
// the bar keeps. Each of the two fixtures drives the same coroutine, driveRace, which registers a
// source whose single group expands through expandThroughGate. That function picks its answer by
// call number, so the first pass must be parked in the gate before the second begins. The counts
// taken after each pass go into a Reading, which TicketRaceChecks judges and prints.
const TicketRaceFixture& desktopGroupTicketRace() {
    static const TicketRaceFixture fixture{
        "SPACEGROUP-TICKET-RACE",       "group:space:probe.race.group",
        "group:space:probe.race.group", "probe.race.spacegroup.source",
        GroupFlavour::overlap,          "Stash",
        "group:space:probe.race.group"};
    return fixture;
}

// The empty suffix prints plain names, "afterSecondPass=2", where the desktop run prints
// "afterSecondPassStash=2". Both fixtures are function statics, so the pointer given to driveRace
// stays valid while the task runs.
const TicketRaceFixture& userGroupTicketRace() {
    static const TicketRaceFixture fixture{"USERGROUP-TICKET-RACE",   "probe.race.group",
                                           "probe.race.group",        "probe.race.usergroup.source",
                                           GroupFlavour::memberStrip, "",
                                           "probe.race.group"};
    return fixture;
}

namespace TicketRaceChecks {

namespace {

// "nil" means the bar holds no expansion for the group, which is a different reading from an
// expansion with 0 members.
std::string countText(const std::optional<std::size_t>& count) {
    return count ? std::to_string(*count) : std::string("nil");
}

} // namespace

// The count alone tells the lists apart: 2 is the fresh answer and 3 the stale one. A late first
// pass that overwrites the newer members reads 2 and then 3 and fails, as does a missing count.
// The rendered flags are printed but do not decide.
bool passed(const Reading& reading) {
    return reading.afterSecondPass == freshMembers && reading.afterFirstPassResumed == freshMembers;
}

std::string detail(const Reading& reading, std::string_view suffix) {
    const std::string tail(suffix);
    return "afterSecondPass" + tail + "=" + countText(reading.afterSecondPass) +
           " afterFirstPassResumed" + tail + "=" + countText(reading.afterFirstPassResumed) +
           " secondPassRendered=" + truthText(reading.secondPassRendered) +
           " firstPassRendered=" + truthText(reading.firstPassRendered);
}

} // namespace TicketRaceChecks

namespace {

// The one desktop of the fixture bar, which shows no window.
constexpr std::string_view raceSpace = "probe.space.race";

Placement startPlacement() {
    return Placement{std::string(builtin::primarySection), ItemPlacement::start()};
}

// The id takes the fixture's prefix, as in "probe.race.group.stale0" for the user group, while the
// identity "probe.race.member.stale0" is the same in both runs.
SourceItem raceMember(const TicketRaceFixture& fixture, const std::string& name) {
    SourceItem member;
    member.id = std::string(fixture.memberIDPrefix) + "." + name;
    member.identity = ItemIdentity{"probe.race.member." + name};
    member.placement = startPlacement();
    member.render = RenderSpec::composed(RenderAttributes{});
    return member;
}

// The first call parks in the gate and then answers the stale members; every other call answers
// the fresh ones at once.
platform::Task<std::vector<SourceItem>> expandThroughGate(std::shared_ptr<ProbeExpandGate> gate,
                                                          std::vector<SourceItem> stale,
                                                          std::vector<SourceItem> fresh) {
    // The answer is fixed by the order of the calls, not by when they finish: the first call still
    // gives the stale list after its release. Arrival is marked before parking, because a parked
    // call could no longer announce itself. The parameters are taken by value so that the lists
    // last through the wait.
    if (gate->noteCall() == 1) {
        gate->markArrived();
        co_await gate->park();
        co_return stale;
    }
    co_return fresh;
}

// Offers the same single group on every pass, whatever items it is handed. The static coroutine
// takes a copy of the item, so a task still running does not reach back into the source.
class RaceGroupSource final : public ItemSource {
public:
    RaceGroupSource(std::string id, SourceItem item) : id_(std::move(id)), item_(std::move(item)) {}
    std::string id() const override { return id_; }
    platform::Task<std::vector<SourceItem>> items(std::vector<OrderedItem>) override {
        return answer(item_);
    }

private:
    static platform::Task<std::vector<SourceItem>> answer(SourceItem item) {
        co_return std::vector<SourceItem>{std::move(item)};
    }
    std::string id_;
    SourceItem item_;
};

std::optional<std::size_t> keptMembers(const BarController& bar, std::string_view groupID) {
    const auto members = inspection::expandedGroupMembers(bar, groupID);
    return members ? std::optional<std::size_t>(members->size()) : std::nullopt;
}

// Holding the shared pointer by value keeps the bar alive for as long as the pass is parked.
platform::Task<bool> refreshOnce(std::shared_ptr<BarController> bar) {
    co_return co_await driving::refresh(*bar);
}

// Wraps the completion in a task, the form awaitWithTimeout is given to bound.
platform::Task<bool> awaitFirstPass(platform::TaskCompletion<bool> pass) {
    co_return co_await pass;
}

// The three bounded steps are arrival, second pass and resumed first pass, each with 10 s. Every
// failure after the bar is built goes through the fail lambda and must be followed by co_return,
// since the lambda only reports.
platform::Task<void> driveRace(ProbeRun run, const TicketRaceFixture* fixture) {
    platform::assertMainThread("GroupApplyTicketRaceProbe.run");
    ProbeReport report(run.output);
    const std::string tag(fixture->tag);
    // The bar shows no windows, so the group under test comes from the registered source.
    auto bar = co_await makeProbeBarController(probeWindowsOf({}),
                                               emptyProbeSpace(std::string(raceSpace)), false);
    if (!bar) {
        report.failEarly(tag, "no fixture bar could be built");
        co_return;
    }
    const auto gate = ProbeExpandGate::make(*run.executor);
    // Whatever way the check ends, the parked pass is let go before the bar stops.
    const auto fail = [&](std::string_view step) {
        // Also runs on failures that come before any pass has parked, so the gate may be released
        // with nothing waiting in it.
        gate->release();
        report.failEarly(tag, step, probeBarStopper(bar));
    };
    const auto flavour = GroupsProducer::flavourTrait(fixture->flavour);
    if (!flavour) {
        fail(fixture->flavour == GroupFlavour::overlap ? "no overlap flavour trait"
                                                       : "no memberStrip flavour trait");
        co_return;
    }
    std::vector<SourceItem> stale;
    for (const char* name : {"stale0", "stale1", "stale2"}) {
        stale.push_back(raceMember(*fixture, name));
    }
    std::vector<SourceItem> fresh;
    for (const char* name : {"fresh0", "fresh1"}) {
        fresh.push_back(raceMember(*fixture, name));
    }
    SourceItem group;
    group.id = std::string(fixture->groupID);
    group.identity = ItemIdentity{std::string(fixture->groupIdentity)};
    group.placement = startPlacement();
    group.render = RenderSpec::composed(RenderAttributes{});
    // The capability copies both lists but shares the one gate, so the expansions of both passes
    // are counted together as calls 1 and 2.
    group.capabilities.vend<NoArgs, std::vector<SourceItem>>(
        CapabilityKeys::expandable,
        [gate, stale, fresh](NoArgs) { return expandThroughGate(gate, stale, fresh); });
    group.traits = TextSet{*flavour};
    try {
        // The source stays registered until the process ends.
        (void)driving::addItemSource(
            *bar, std::make_shared<RaceGroupSource>(std::string(fixture->sourceID), group));
    } catch (const std::exception& error) {
        fail(std::string("source register failed: ") + error.what());
        co_return;
    }
    // Spawned rather than awaited: this pass stays parked until the release further down, and
    // awaiting it here would never get there. The handle is kept for its completion.
    auto firstPass = platform::spawn(*run.executor, &refreshOnce, bar);
    // Starting the second pass before the first has arrived could make it call number 1, and it
    // would be parked with the stale answer itself.
    if (!co_await gate->waitUntilArrived(ticketRaceStepBound)) {
        fail("step 1 (first pass parked in the group's expansion): no expansion of the group "
             "arrived within 10 s");
        co_return;
    }
    report.precondition("first-pass-parked", "expansion call " + std::to_string(gate->callCount()));
    TicketRaceChecks::Reading reading;
    // The operations are named before they are awaited: g++ 12 frees a lambda temporary built
    // inside the awaited call twice.
    const std::function<platform::Task<bool>()> secondPass = [bar] { return refreshOnce(bar); };
    const auto second =
        co_await platform::awaitWithTimeout<bool>(*run.executor, ticketRaceStepBound, secondPass);
    // No value means the time ran out. A pass that ended with false still holds a value and goes
    // on to be recorded as not rendered.
    if (!second) {
        fail("step 2 (second pass): the second pass did not end within 10 s");
        co_return;
    }
    reading.secondPassRendered = *second;
    // Has to be read before the release, while the first pass cannot yet have changed what the bar
    // keeps.
    reading.afterSecondPass = keptMembers(*bar, fixture->groupID);
    gate->release();
    // The pass has been running since step 1, so its completion is awaited here; calling
    // refreshOnce again would start a third pass.
    const auto completion = firstPass.completion();
    const std::function<platform::Task<bool>()> firstPassEnd = [completion] {
        return awaitFirstPass(completion);
    };
    const auto first =
        co_await platform::awaitWithTimeout<bool>(*run.executor, ticketRaceStepBound, firstPassEnd);
    if (!first) {
        fail("step 3 (first pass resumed): the released pass did not end within 10 s");
        co_return;
    }
    reading.firstPassRendered = *first;
    // The deciding reading: the stale answer has now been delivered, and the count must still be
    // 2.
    reading.afterFirstPassResumed = keptMembers(*bar, fixture->groupID);
    const bool passed = TicketRaceChecks::passed(reading);
    const std::string detail = TicketRaceChecks::detail(reading, fixture->readingSuffix);
    report.criterion(tag, passed, detail);
    report.finishStoppingController(tag, passed, detail, probeBarStopper(bar));
}

} // namespace

// Returns at once; the detached task has its own copy of the run and ends the report itself.
void runSpaceGroupTicketRaceProbe(const ProbeRun& run) {
    platform::spawn(*run.executor, &driveRace, run, &desktopGroupTicketRace()).detach();
}

void runUserGroupTicketRaceProbe(const ProbeRun& run) {
    platform::spawn(*run.executor, &driveRace, run, &userGroupTicketRace()).detach();
}

} // namespace vorlane::probes
