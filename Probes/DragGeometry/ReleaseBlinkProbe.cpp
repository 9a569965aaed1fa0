// The release blink probe.
#include "Probes/DragGeometry/ReleaseBlinkProbe.h"

#include "Platform/Scheduling/TaskHandle.h"
#include "Probes/Kit/DragProbeGeometry.h"
#include "Probes/Kit/DragProbeServices.h"
#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Kit/ProbeBarReadings.h"
#include "Probes/Kit/ProbeMotionRecords.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Seam/BarDriving.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Seam/GroupDriving.h"

#include <cctype>
#include <chrono>
#include <cmath>

namespace vorlane::probes {

namespace ReleaseBlinkChecks {

bool glideStartsAtRelease(const std::vector<platform::Rect>& glides,
                          const platform::Rect& release) {
    return glides.size() == 1 &&
           std::abs(glides.front().origin.x - release.origin.x) <= originTolerance &&
           std::abs(glides.front().origin.y - release.origin.y) <= originTolerance;
}

std::string glideRecordText(const ReleaseGlideRecord& record) {
    return "glides=" + std::to_string(record.glides.size()) + " from=" +
           (record.glides.empty() ? std::string("none")
                                  : probeOneDecimalRect(record.glides.front())) +
           " release=" + probeOneDecimalRect(record.release) +
           " instanceKept=" + (record.instanceKept ? "true" : "false");
}

std::string fadeRecordText(const ReleaseFadeRecord& record) {
    std::string from;
    for (const auto& glide : record.glides) {
        from += (from.empty() ? "" : " ") + probeOneDecimalRect(glide);
    }
    return "glides=" + std::to_string(record.glides.size()) + " from=[" + from +
           "] release=" + probeOneDecimalRect(record.release) +
           " fades=" + std::to_string(record.draggedFades) + "/" +
           std::to_string(record.stayingFades) +
           " containerKept=" + (record.containerKept ? "true" : "false") +
           " stayingKept=" + (record.stayingKept ? "true" : "false");
}

bool plainPassed(const ReleaseGlideRecord& plain, const ReleaseGlideRecord& drafted) {
    return glideStartsAtRelease(plain.glides, plain.release) && plain.instanceKept &&
           glideStartsAtRelease(drafted.glides, drafted.release);
}

std::string plainDetail(const ReleaseGlideRecord& plain, const ReleaseGlideRecord& drafted) {
    return "plain[" + glideRecordText(plain) + "] draftedIntoGroup[" + glideRecordText(drafted) +
           "]";
}

bool groupPassed(const ReleaseGlideRecord& record) {
    return glideStartsAtRelease(record.glides, record.release) && record.instanceKept;
}

bool memberRunPassed(const ReleaseFadeRecord& record) {
    return glideStartsAtRelease(record.glides, record.release) && record.draggedFades == 0 &&
           record.stayingFades == 0 && (!record.containerKept || record.stayingKept);
}

std::string memberDetail(const ReleaseFadeRecord& twoMember, const ReleaseFadeRecord& threeMember) {
    return "twoMember[" + fadeRecordText(twoMember) + "] threeMember[" +
           fadeRecordText(threeMember) + "]";
}

} // namespace ReleaseBlinkChecks

std::map<std::string, inspection::ViewInstance> topLevelViewsByIdentity(const BarController& bar) {
    return inspection::topLevelViewInstances(bar);
}

std::map<std::string, inspection::ViewInstance> memberViewsByIdentity(const BarController& bar) {
    return inspection::memberViewInstances(bar);
}

std::optional<std::string> userGroupListing(const BarController& bar, const std::string& member) {
    for (const auto& record : inspection::userGroupRecords(bar)) {
        for (const auto& identity : record.memberIdentities) {
            if (identity.token == member) {
                return record.identityToken;
            }
        }
    }
    return std::nullopt;
}

namespace ReleaseBlinkChecks {

namespace {

using namespace std::chrono_literals;

std::vector<ItemIdentity> releaseBlinkIdentitiesOf(const std::vector<std::string>& names) {
    std::vector<ItemIdentity> identities;
    for (const auto& name : names) {
        identities.push_back(ItemIdentity{dragProbeIdentity(name)});
    }
    return identities;
}

// A bar over the named windows (each titled by its name in capitals) with one user group of the
// named members, its create dwell written first; null when the bar cannot be built.
platform::Task<std::shared_ptr<BarController>> groupedFixture(std::vector<std::string> names,
                                                              std::vector<std::string> members,
                                                              std::string dwell) {
    std::vector<WindowInfo> records;
    for (const auto& name : names) {
        std::string title = name;
        for (auto& letter : title) {
            letter = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
        }
        records.push_back(makeDragProbeWindow(name, title));
    }
    auto windows = probeWindowsOf(records);
    auto spaces = probeSpaceOf("probe.space", records);
    auto bar = co_await makeProbeBarController(windows, spaces, false);
    if (!bar) {
        co_return bar;
    }
    co_await writeGroupCreateDwellSetting(bar, std::move(dwell));
    driving::makeUserGroup(*bar, releaseBlinkIdentitiesOf(members));
    co_await refreshProbeBarUnlessDragging(bar);
    co_return bar;
}

// The main-axis point 8 points beyond the neighbour's far end, across its middle.
platform::Point pastNeighbour(const platform::Rect& neighbour, bool vertical) {
    return probeAxisPoint(probeMainEnd(neighbour, vertical) + 8, probeCrossMid(neighbour, vertical),
                          vertical);
}

platform::Task<void> runPlainFrame(ProbeRun run, std::string frame) {
    ProbeReport report(run.output);
    std::vector<std::string> names{"x", "y", "a", "b", "c"};
    std::vector<std::string> members{"x", "y"};
    const auto bar = co_await groupedFixture(std::move(names), std::move(members), "0");
    const std::string a = dragProbeIdentity("a");
    const auto group = bar ? userGroupListing(*bar, dragProbeIdentity("x")) : std::nullopt;
    const auto groupView = group ? inspection::itemView(*bar, *group) : std::nullopt;
    const auto aView = bar ? inspection::itemView(*bar, a) : std::nullopt;
    const auto bView = bar ? inspection::itemView(*bar, dragProbeIdentity("b")) : std::nullopt;
    const auto cView = bar ? inspection::itemView(*bar, dragProbeIdentity("c")) : std::nullopt;
    if (!groupView || !aView || !bView || !cView) {
        finishDragProbe(report, run.output, frame, false, "fixture did not render", bar);
        co_return;
    }
    const bool vertical = probeBarIsVertical(*bar);
    const platform::Size size = aView->frame.size;
    const auto start = probeViewCentre(aView->frame, vertical);
    const auto target = pastNeighbour(cView->frame, vertical);
    const auto before = topLevelViewsByIdentity(*bar);
    const auto motion = probeMotionRecords(*bar);
    armProbeGlideStarts(*motion, a);
    std::vector<platform::Point> plainPoints{start, target};
    (void)co_await simulateBarDrag(bar, a, a, std::move(plainPoints), true, *run.executor);
    co_await refreshProbeBarUnlessDragging(bar);
    ReleaseGlideRecord plain{probeGlideStarts(*motion, a), probeRectCentredOn(target, size),
                             instanceKept(before, topLevelViewsByIdentity(*bar), a)};

    const auto aAgain = inspection::itemView(*bar, a);
    if (!aAgain) {
        finishDragProbe(report, run.output, frame, false, "A did not re-render after the plain leg",
                        bar);
        co_return;
    }
    // The group's frame as it stands after the plain leg.
    const auto groupNow = inspection::itemView(*bar, *group);
    const auto start2 = probeViewCentre(aAgain->frame, vertical);
    const auto target2 = probeViewCentre(groupNow ? groupNow->frame : groupView->frame, vertical);
    // Taken before the drag, so the leg's own rebuild of the view would show.
    const auto beforeDrafted = topLevelViewsByIdentity(*bar);
    armProbeGlideStarts(*motion, a);
    std::vector<platform::Point> draftedPoints{start2, target2, target2};
    (void)co_await simulateBarDrag(bar, a, a, std::move(draftedPoints), false, *run.executor);
    co_await refreshProbeBarUnlessDragging(bar);
    ReleaseGlideRecord drafted{probeGlideStarts(*motion, a), probeRectCentredOn(target2, size),
                               instanceKept(beforeDrafted, topLevelViewsByIdentity(*bar), a)};
    finishDragProbe(report, run.output, frame, plainPassed(plain, drafted),
                    plainDetail(plain, drafted), bar);
}

platform::Task<void> runGroupFrame(ProbeRun run, std::string frame) {
    ProbeReport report(run.output);
    std::vector<std::string> names{"x", "y", "a", "b", "c"};
    std::vector<std::string> members{"x", "y"};
    const auto bar = co_await groupedFixture(std::move(names), std::move(members), "2");
    const auto group = bar ? userGroupListing(*bar, dragProbeIdentity("x")) : std::nullopt;
    const auto groupView = group ? inspection::itemView(*bar, *group) : std::nullopt;
    const auto cView = bar ? inspection::itemView(*bar, dragProbeIdentity("c")) : std::nullopt;
    if (!groupView || !cView) {
        finishDragProbe(report, run.output, frame, false, "fixture group did not render", bar);
        co_return;
    }
    const bool vertical = probeBarIsVertical(*bar);
    const platform::Rect frameBefore = groupView->frame;
    const auto start = probeViewCentre(frameBefore, vertical);
    const auto target = pastNeighbour(cView->frame, vertical);
    const auto before = topLevelViewsByIdentity(*bar);
    const auto motion = probeMotionRecords(*bar);
    armProbeGlideStarts(*motion, *group);
    std::vector<platform::Point> points{start, target};
    (void)co_await simulateBarDrag(bar, *group, *group, std::move(points), true, *run.executor);
    co_await refreshProbeBarUnlessDragging(bar);
    ReleaseGlideRecord record{probeGlideStarts(*motion, *group),
                              probeRectCentredOn(target, frameBefore.size),
                              instanceKept(before, topLevelViewsByIdentity(*bar), *group)};
    finishDragProbe(report, run.output, frame, groupPassed(record), glideRecordText(record), bar);
}

int appearCount(const ItemIdentity& identity) {
    int count = 0;
    for (const auto& decision : MemberMotionTrace::decisions(identity).value_or(
             std::vector<FrameMotionPolicy::Motion>{})) {
        count += decision.as<FrameMotionPolicy::Motion::Appear>() ? 1 : 0;
    }
    return count;
}

// The last member of an N-member group dragged out past the neighbour and let go off the bar;
// none when the fixture is incomplete. The bar is gone when it answers.
platform::Task<std::optional<ReleaseFadeRecord>> memberReleaseRun(int count,
                                                                  platform::Executor* executor) {
    std::vector<std::string> members;
    for (int index = 0; index < count; ++index) {
        members.push_back("m" + std::to_string(index));
    }
    std::vector<std::string> names = members;
    names.push_back("b");
    const auto bar = co_await groupedFixture(names, members, "2");
    const std::string first = dragProbeIdentity(members.front());
    const std::string dragged = dragProbeIdentity(members.back());
    const auto group = bar ? userGroupListing(*bar, first) : std::nullopt;
    const auto groupView = group ? inspection::itemView(*bar, *group) : std::nullopt;
    const auto bView = bar ? inspection::itemView(*bar, dragProbeIdentity("b")) : std::nullopt;
    std::optional<platform::Rect> memberView;
    if (groupView) {
        inspection::readItemView(*bar, *group, [&](const BoxItemView& view) {
            const auto inGroup = inspection::memberFramesByIdentity(view);
            if (const auto found = inGroup.find(dragged); found != inGroup.end()) {
                memberView = found->second;
            }
        });
    }
    const auto drag = group && groupView && bView && memberView
                          ? DropTargetDrag::of(bar, *group, dragged)
                          : std::nullopt;
    if (!drag) {
        tearDownProbeBar(bar);
        co_return std::nullopt;
    }
    const bool vertical = probeBarIsVertical(*bar);
    const platform::Size size = memberView->size;
    const auto start = probeViewCentre(groupView->frame, vertical);
    const auto target = pastNeighbour(bView->frame, vertical);
    const auto membersBefore = memberViewsByIdentity(*bar);
    const auto containerBefore = topLevelViewsByIdentity(*bar)[*group];

    drag->holdAnchor();
    driving::markItemDragImageSize(*bar, size);
    drag->enter(start);
    co_await probePause(*executor, 150ms);
    drag->move(target);
    co_await probePause(*executor, 300ms);
    // Armed after the hover, so only what the release brings is read.
    MemberMotionTrace::reset();
    MemberMotionTrace::watch(ItemIdentity{dragged});
    MemberMotionTrace::watch(ItemIdentity{first});
    drag->exit();
    drag->end(target);
    drag->releaseAnchor();
    drag->releaseImageSize();
    co_await probePause(*executor, 300ms);
    co_await refreshProbeBarUnlessDragging(bar);

    ReleaseFadeRecord record;
    for (const auto& decision : MemberMotionTrace::decisions(ItemIdentity{dragged})
                                    .value_or(std::vector<FrameMotionPolicy::Motion>{})) {
        if (const auto* move = decision.as<FrameMotionPolicy::Motion::Move>()) {
            record.glides.push_back(move->from);
        }
    }
    record.release = probeRectCentredOn(target, size);
    const auto containerAfter = topLevelViewsByIdentity(*bar)[*group];
    if (const auto after = inspection::itemView(*bar, *group)) {
        // Member views live in their container's coordinates.
        const auto origin = after->frame.origin;
        record.release = record.release.offsetBy(-origin.x, -origin.y);
    }
    record.draggedFades = appearCount(ItemIdentity{dragged});
    record.stayingFades = appearCount(ItemIdentity{first});
    record.containerKept = containerAfter == containerBefore;
    record.stayingKept = instanceKept(membersBefore, memberViewsByIdentity(*bar), first);
    MemberMotionTrace::reset();
    tearDownProbeBar(bar);
    co_return record;
}

platform::Task<void> runMemberFrame(ProbeRun run, std::string frame) {
    ProbeReport report(run.output);
    const auto twoMember = co_await memberReleaseRun(2, run.executor);
    if (!twoMember) {
        report.endWith("FAIL RELEASE-BLINK-3 two-member fixture did not render", 1);
        co_return;
    }
    const auto threeMember = co_await memberReleaseRun(3, run.executor);
    if (!threeMember) {
        report.endWith("FAIL RELEASE-BLINK-3 three-member fixture did not render", 1);
        co_return;
    }
    const bool passed = memberRunPassed(*twoMember) && memberRunPassed(*threeMember);
    report.endWith(std::string(passed ? "OK " : "FAIL ") + std::string(frame) + " " +
                       memberDetail(*twoMember, *threeMember),
                   passed ? 0 : 1);
}

platform::Task<void> runReleaseBlinkFrame(ProbeRun run) {
    const std::string frame = run.frame.value_or("");
    if (frame == plainFrame) {
        co_await runPlainFrame(run, frame);
    } else if (frame == groupFrame) {
        co_await runGroupFrame(run, frame);
    } else if (frame == memberFrame) {
        co_await runMemberFrame(run, frame);
    } else {
        ProbeReport(run.output).endWith("FAIL " + frame + " unknown frame", 1);
    }
}

} // namespace

} // namespace ReleaseBlinkChecks

void runReleaseBlinkProbe(const ProbeRun& probe) {
    using namespace ReleaseBlinkChecks;
    platform::spawn(*probe.executor, &runReleaseBlinkFrame, probe).detach();
}

} // namespace vorlane::probes
