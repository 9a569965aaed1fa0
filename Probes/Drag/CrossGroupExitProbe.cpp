// The drag cross-group exit probe.
#include "Probes/Drag/CrossGroupExitProbe.h"

#include "Hosting/Interaction/DragComposer.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/Text/NumberText.h"
#include "Probes/Kit/DragProbeFixture.h"
#include "Probes/Kit/DragProbeGeometry.h"
#include "Probes/Kit/ProbeBarDrag.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Seam/BarDriving.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Seam/BarShapeReadings.h"
#include "Probes/Seam/GroupDriving.h"
#include "Sources/Composition/UserGroupStore.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <map>
#include <set>

namespace vorlane::probes {

namespace {

using namespace std::chrono_literals;

constexpr platform::Duration crossGroupExitStepPause = 150ms;
constexpr int exitMoves = 4;
constexpr int overGroupMoves = 5;
// How far past the member's own group the exit point lies.
constexpr double exitReach = 6.0;

std::string originText(double main) {
    if (!std::isfinite(main) || std::abs(main) >= 9.0e18) {
        return platform::formatDouble(main);
    }
    return std::to_string(static_cast<long long>(std::trunc(main)));
}

std::vector<ContainerViewSighting> containerSightings(const BarController& controller) {
    std::vector<ContainerViewSighting> sightings;
    for (const auto& view : inspection::containerItemViews(controller)) {
        sightings.push_back({view.identity, view.hidden, ProbeMemberSurfaces::memberSurfaces(view),
                             inspection::mainAxisMin(controller, view.frame)});
    }
    return sightings;
}

struct FixtureGroups {
    std::string a;
    std::string b;
};

std::optional<FixtureGroups> fixtureGroups(const std::vector<UserGroupRecord>& records,
                                           const std::set<std::string>& aMembers,
                                           const std::set<std::string>& bMembers) {
    std::optional<std::string> a;
    std::optional<std::string> b;
    for (const auto& record : records) {
        std::set<std::string> members;
        for (const auto& identity : record.memberIdentities) {
            members.insert(identity.token);
        }
        if (!a && members == aMembers) {
            a = record.identityToken;
        } else if (!b && members == bMembers) {
            b = record.identityToken;
        }
    }
    if (!a || !b) {
        return std::nullopt;
    }
    return FixtureGroups{*a, *b};
}

platform::Task<void> driveCrossGroupExit(ProbeRun probe) {
    platform::assertMainThread("CrossGroupExitProbe.run");
    ProbeReport report(probe.output);
    auto& executor = *probe.executor;
    const std::string tag(crossGroupExitTag);
    std::vector<WindowInfo> windows;
    for (const auto* name : {"a1", "a2", "b1", "b2", "b3", "p1", "p2"}) {
        std::string title(name);
        std::transform(title.begin(), title.end(), title.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        windows.push_back(makeDragProbeWindow(name, title));
    }
    const auto identityOf = [&](std::size_t index) { return windows[index].identity; };
    const ItemIdentity member = identityOf(4);
    std::vector<std::string> others;
    for (std::size_t index = 0; index < windows.size(); ++index) {
        if (index != 4) {
            others.push_back(windows[index].identity.token);
        }
    }
    const auto fixture = co_await makeFixtureBar(windows);
    const auto bar = fixture.controller;
    if (!bar) {
        report.failEarly(tag, "fixture groups did not render");
        co_return;
    }
    co_await writeGroupCreateDwellSetting(bar, "0");
    driving::makeUserGroup(*bar, {identityOf(0), identityOf(1)});
    driving::makeUserGroup(*bar, {identityOf(2), identityOf(3), member});
    co_await refreshProbeBarUnlessDragging(bar);

    const auto& records = inspection::userGroupRecords(*bar);
    if (records.size() != 2) {
        report.finishStoppingController(tag, false,
                                        "expected 2 groups, got " + std::to_string(records.size()),
                                        probeBarStopper(bar));
        co_return;
    }
    const auto groups = fixtureGroups(records, {identityOf(0).token, identityOf(1).token},
                                      {identityOf(2).token, identityOf(3).token, member.token});
    const auto frameA = groups ? draggedItemFrame(*bar, groups->a) : std::nullopt;
    const auto frameB = groups ? draggedItemFrame(*bar, groups->b) : std::nullopt;
    if (!frameA || !frameB) {
        report.finishStoppingController(tag, false, "fixture groups did not render",
                                        probeBarStopper(bar));
        co_return;
    }
    const auto spanB = probeBarSpan(*bar, *frameB);
    const auto exitPoint =
        probeAxisPoint(spanB.mainEnd() + exitReach, spanB.crossMid, probeBarIsVertical(*bar));
    const auto overA = probeViewCentre(*frameA, probeBarIsVertical(*bar));
    // The drag starts on group B: a member dragged out of its group goes under the group's
    // source and anchor.
    auto entered = ProbeBarDrag::enterUnder(bar, groups->b, member.token,
                                            probeViewCentre(*frameB, probeBarIsVertical(*bar)));
    if (!entered) {
        report.finishStoppingController(tag, false, "group resolved no source",
                                        probeBarStopper(bar));
        co_return;
    }
    auto drag = std::move(*entered);
    std::vector<CrossGroupSample> samples;
    co_await probePause(executor, crossGroupExitStepPause);
    for (int step = 0; step < exitMoves; ++step) {
        drag.move(exitPoint);
        co_await probePause(executor, crossGroupExitStepPause);
    }
    samples.push_back(sampleCrossGroupExit(*bar, member.token, others, "EXIT-REGION(just past B)"));
    for (int step = 0; step < overGroupMoves; ++step) {
        drag.move(overA);
        co_await probePause(executor, crossGroupExitStepPause);
    }
    samples.push_back(sampleCrossGroupExit(*bar, member.token, others, "OVER-A(join engage)"));
    drag.move(exitPoint);
    // Forced while the drag is in flight: the point of the third sample.
    (void)co_await driving::refresh(*bar);
    co_await probePause(executor, crossGroupExitStepPause);
    samples.push_back(sampleCrossGroupExit(*bar, member.token, others, "FORCED-REBUILD(mid-drag)"));
    drag.exit();
    drag.end(exitPoint);

    report.fact("XGROUP-1 DIAG member=" + member.token);
    for (const auto& sample : samples) {
        for (const auto& line : sample.diagnostic) {
            report.fact(line);
        }
    }
    const bool passed = crossGroupExitHolds(samples);
    const std::string detail = crossGroupExitDetail(samples);
    report.criterion(tag, passed, detail);
    report.finishStoppingController(tag, passed, detail, probeBarStopper(bar));
}

} // namespace

CrossGroupCounts countCrossGroupSightings(const std::vector<ContainerViewSighting>& views,
                                          const std::string& member,
                                          const std::vector<std::string>& others) {
    CrossGroupCounts counts;
    std::map<std::string, int> shownTop;
    std::map<std::string, int> shown;
    for (const auto& view : views) {
        if (!view.hidden) {
            ++shownTop[view.identity];
            ++shown[view.identity];
        }
        for (const auto& cell : view.cells) {
            if (cell.isHidden) {
                continue;
            }
            // A member drawn in a group counts against the rule even when the group is hidden:
            // it is the dragged member's cell that must be withheld.
            if (cell.identity == member) {
                ++counts.memberVisible;
            }
            if (!view.hidden) {
                ++shown[cell.identity];
            }
        }
    }
    counts.memberVisible += shownTop[member];
    for (const auto& [identity, count] : shownTop) {
        if (count >= 2) {
            ++counts.duplicateIdentities;
        }
    }
    for (const auto& other : others) {
        if (shown[other] != 1) {
            counts.othersNotOnce.push_back(other);
        }
    }
    return counts;
}

std::string describeDraggedRef(const DragPhase::DraggedRef& ref) {
    return ref.identity.token + " spacesTile=" + truthText(ref.isSpacesTile);
}

CrossGroupSample sampleCrossGroupExit(const BarController& controller, const std::string& member,
                                      const std::vector<std::string>& others,
                                      const std::string& label) {
    platform::assertMainThread("CrossGroupExitProbe.sample");
    const auto plan = inspection::dragRenderPlan(controller);
    const auto phase = inspection::dragPhase(controller);
    const std::string hidden =
        plan && plan->hiddenIdentity ? plan->hiddenIdentity->token : std::string("nil");
    const auto draggedRef = phase ? phase->draggedRef : std::nullopt;

    auto sightings = containerSightings(controller);
    const auto counts = countCrossGroupSightings(sightings, member, others);
    CrossGroupSample sample;
    sample.memberVisible = counts.memberVisible;
    sample.duplicateIdentities = counts.duplicateIdentities;
    sample.dragHeld = draggedRef && draggedRef->identity.token == member;
    sample.othersOnce = counts.othersNotOnce.empty();

    int rTotal = 0;
    int rVisible = 0;
    for (const auto& view : inspection::itemViews(controller)) {
        if (view.identity == member) {
            ++rTotal;
            rVisible += view.hidden ? 0 : 1;
        }
    }
    const auto containerTotal =
        std::count_if(sightings.begin(), sightings.end(),
                      [&](const auto& view) { return view.identity == member; });
    auto& lines = sample.diagnostic;
    lines.push_back("--- " + label + " ---");
    lines.push_back("plan.hiddenIdentity=" + hidden);
    lines.push_back("phase.draggedRef=" + (draggedRef ? describeDraggedRef(*draggedRef) : "nil"));
    lines.push_back("itemViews.member: total=" + std::to_string(rTotal) +
                    " visible=" + std::to_string(rVisible));
    lines.push_back("containerBoxViews.member: total=" + std::to_string(containerTotal) +
                    " visible=" + std::to_string(counts.memberVisible));
    lines.push_back("all container BoxItemViews (identity | hidden | members | mainOrigin):");
    std::stable_sort(sightings.begin(), sightings.end(), [](const auto& left, const auto& right) {
        return left.mainOrigin < right.mainOrigin;
    });
    for (const auto& view : sightings) {
        std::string cells;
        for (const auto& cell : view.cells) {
            cells += (cells.empty() ? "" : ",") + cell.identity;
        }
        lines.push_back("  " + view.identity + " | hidden=" + truthText(view.hidden) +
                        " | cells=[" + cells + "] | origin=" + originText(view.mainOrigin));
    }
    std::string notOnce;
    for (const auto& other : counts.othersNotOnce) {
        notOnce += (notOnce.empty() ? "" : ",") + other;
    }
    lines.push_back("othersNotShownOnce=[" + notOnce + "]");
    sample.summary = label + ": memberVisible=" + std::to_string(sample.memberVisible) +
                     " dupIds=" + std::to_string(sample.duplicateIdentities) + " hidden=" + hidden +
                     " dragHeld=" + truthText(sample.dragHeld) +
                     " othersOnce=" + truthText(sample.othersOnce);
    return sample;
}

bool crossGroupExitHolds(const std::vector<CrossGroupSample>& samples) {
    if (samples.empty()) {
        return false;
    }
    return std::all_of(samples.begin(), samples.end(), [](const CrossGroupSample& sample) {
        return sample.memberVisible == 0 && sample.duplicateIdentities == 0 && sample.dragHeld &&
               sample.othersOnce;
    });
}

std::string crossGroupExitDetail(const std::vector<CrossGroupSample>& samples) {
    int memberVisibleMax = 0;
    int duplicatesMax = 0;
    bool dragHeld = !samples.empty();
    bool othersOnce = !samples.empty();
    std::string summaries;
    for (const auto& sample : samples) {
        memberVisibleMax = std::max(memberVisibleMax, sample.memberVisible);
        duplicatesMax = std::max(duplicatesMax, sample.duplicateIdentities);
        dragHeld = dragHeld && sample.dragHeld;
        othersOnce = othersOnce && sample.othersOnce;
        summaries += (summaries.empty() ? "" : " || ") + sample.summary;
    }
    return "memberVisibleMax=" + std::to_string(memberVisibleMax) +
           " dupIdentitiesMax=" + std::to_string(duplicatesMax) +
           " dragHeldEverySample=" + truthText(dragHeld) +
           " othersOnceEverySample=" + truthText(othersOnce) + " | " + summaries;
}

void runCrossGroupExitProbe(const ProbeRun& run) {
    platform::spawn(*run.executor, &driveCrossGroupExit, run).detach();
}

} // namespace vorlane::probes
