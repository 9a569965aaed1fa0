// The member activate descent probe.
#include "Probes/Members/MemberActivateProbe.h"

#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Probes/Kit/DragProbeGeometry.h"
#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Members/SpacePreviewFixture.h"
#include "Probes/Seam/BarDriving.h"
#include "Probes/Seam/BarReadings.h"

#include <chrono>

namespace vorlane::probes {

namespace MemberActivateChecks {

PathOutcome judgeActivation(const Recorded& recorded, const std::string& member,
                            const std::string& label) {
    const bool switched = recorded.switches == std::vector<std::string>{std::string(awaySpace)};
    const bool raisedMember = recorded.raised == std::vector<std::string>{member};
    return {switched && raisedMember, "[" + label + " switches=" + quotedTexts(recorded.switches) +
                                          " raised=" + quotedTexts(recorded.raised) +
                                          " switched=" + truthText(switched) +
                                          " raisedMember=" + truthText(raisedMember) + "]"};
}

std::string verdictDetail(const PathOutcome& click, const PathOutcome& tower) {
    return "click=" + click.detail + " menuRaise=" + tower.detail +
           " blindSpot=" + std::string(blindSpot);
}

namespace {

using namespace std::chrono_literals;

// The doubles are read every 20 ms, at most 150 times, until both recorded something.
constexpr int recordPolls = 150;

Recorded recordedBy(const TwoSpaceServices& services) {
    Recorded recorded;
    recorded.switches = services.spaces->switchRequests;
    for (const auto& identity : services.windows->raised) {
        recorded.raised.push_back(identity.token);
    }
    return recorded;
}

platform::Task<PathOutcome> awaitRecordedActivation(ProbeRun run, TwoSpaceServices services,
                                                    std::string member, std::string label) {
    for (int poll = 0; poll < recordPolls && (services.spaces->switchRequests.empty() ||
                                              services.windows->raised.empty());
         ++poll) {
        co_await probePause(*run.executor, 20ms);
    }
    co_return judgeActivation(recordedBy(services), member, label);
}

platform::Task<PathOutcome> clickMember(ProbeRun run, std::shared_ptr<BarController> bar,
                                        TwoSpaceServices services, std::string group,
                                        std::string member) {
    const auto entered = co_await driving::enterInteraction(bar, group, member,
                                                            InteractionVector::click, std::nullopt);
    if (!entered) {
        co_return PathOutcome{false, "no member subview"};
    }
    if (!entered->action) {
        co_return PathOutcome{false, "no action for scope " + rawValue(entered->scope)};
    }
    co_return co_await awaitRecordedActivation(run, services, member,
                                               "scope=" + rawValue(entered->scope));
}

platform::Task<void> activateMember(ProbeRun run) {
    platform::assertMainThread("MemberActivateDescentProbe.run");
    ProbeReport report(run.output);
    const auto services = twoSpaceWindows();
    const auto bar = co_await makeProbeBarController(services.windows, services.spaces, false);
    const std::string member = dragProbeIdentity("away.a");
    if (endedUnconfigured(bar, report, run.output, tag)) {
        co_return;
    }
    const auto group = bar ? containerShowing(*bar, member) : std::nullopt;
    if (!group) {
        const std::string topLevel = bar ? topLevelIdentities(*bar) : std::string();
        finishDragProbe(report, run.output, tag, false,
                        "precondition: no rendered member surface for " + member +
                            ", topLevel=" + topLevel,
                        bar);
        co_return;
    }
    report.precondition("member-surface", "group=" + group->identity + " member=" + member);
    const auto click = co_await clickMember(run, bar, services, group->identity, member);
    clearRecords(services);
    PathOutcome tower{false, "no tower port"};
    if (driving::activateTowerChild(*bar, ItemIdentity{member})) {
        tower = co_await awaitRecordedActivation(run, services, member, "bareIdentity");
    }
    finishDragProbe(report, run.output, tag, click.passed && tower.passed,
                    verdictDetail(click, tower), bar);
}

} // namespace

} // namespace MemberActivateChecks

void runMemberActivateProbe(const ProbeRun& probe) {
    platform::spawn(*probe.executor, &MemberActivateChecks::activateMember, probe).detach();
}

} // namespace vorlane::probes
