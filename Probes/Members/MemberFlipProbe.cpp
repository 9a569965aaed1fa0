// The member flip probe.
#include "Probes/Members/MemberFlipProbe.h"

#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/UI/Events.h"
#include "Probes/Kit/DragProbeGeometry.h"
#include "Probes/Kit/DragProbeServices.h"
#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Kit/ProbeMotionRecords.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Seam/BarDriving.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Seam/GroupDriving.h"
#include "Probes/Seam/LentViewReadings.h"

#include <algorithm>
#include <chrono>
#include <set>

namespace vorlane::probes {

namespace MemberFlipChecks {

// The sets drop duplicates while the count is taken from the list as it came, so persisting and
// rebuilt together can be less than count. Before {A, B} and after {A, C} give persisting 1,
// rebuilt 1, count 2; after {A, A} gives 1, 0 and 2. A view that is gone shows only as a lower
// total.
MemberReuse compareMembers(const std::vector<const void*>& before,
                           const std::vector<const void*>& after) {
    const std::set<const void*> first(before.begin(), before.end());
    const std::set<const void*> second(after.begin(), after.end());
    MemberReuse reuse;
    reuse.count = after.size();
    for (const auto* view : second) {
        if (first.contains(view)) {
            ++reuse.persisting;
        } else {
            ++reuse.rebuilt;
        }
    }
    return reuse;
}

// Order does not matter, only that the same two objects are there. The count and the sets are both
// needed: {A, B, A} equals {A, B} as a set but has count 3, and {A, C} has count 2 but is another
// set.
bool reusePassed(const MemberReuse& reuse, const std::vector<const void*>& before,
                 const std::vector<const void*>& after) {
    return reuse.count == 2 && std::set<const void*>(before.begin(), before.end()) ==
                                   std::set<const void*>(after.begin(), after.end());
}

std::string reuseDetail(const MemberReuse& reuse) {
    return "persisting=" + std::to_string(reuse.persisting) +
           " rebuilt=" + std::to_string(reuse.rebuilt) + " count=" + std::to_string(reuse.count);
}

// Empty texts are skipped before the separator is added, so they leave no stray slash: "", "X",
// "", "2" become "X/2". A view with no text at all gives an empty label, which intentPassed
// refuses.
std::string joinedLabel(const std::vector<std::string>& leafTexts) {
    std::string label;
    for (const auto& text : leafTexts) {
        if (text.empty()) {
            continue;
        }
        label += (label.empty() ? "" : "/") + text;
    }
    return label;
}

// The old labels serve only for their number: a member lost or added during the refresh fails the
// reading even when the new title is shown. Before ["X", "Y"] and after ["X", "Y RENAMED"] pass;
// an empty list after fails, because nothing in it is renamed.
RenameReading readRename(const std::vector<std::string>& before,
                         const std::vector<std::string>& after) {
    RenameReading reading;
    reading.renamed = std::any_of(after.begin(), after.end(), [](const std::string& label) {
        return label.find("RENAMED") != std::string::npos;
    });
    // Compared as a whole label, not searched for, since the new title itself contains the old
    // one: "Y RENAMED" must not count as stale.
    reading.staleGone = std::none_of(after.begin(), after.end(),
                                     [](const std::string& label) { return label == "Y"; });
    reading.passed = reading.renamed && reading.staleGone && after.size() == before.size();
    return reading;
}

std::string renameDetail(const std::vector<std::string>& before,
                         const std::vector<std::string>& after, const RenameReading& reading) {
    return "before=" + quotedTexts(before) + " after=" + quotedTexts(after) +
           " renamed=" + truthText(reading.renamed) + " staleGone=" + truthText(reading.staleGone);
}

namespace {

std::string commaJoined(const std::vector<std::string>& tokens) {
    std::string text;
    for (const auto& token : tokens) {
        text += (text.empty() ? "" : ",") + token;
    }
    return text;
}

} // namespace

// Each click must have raised the target once and nothing else: an empty list, the target twice,
// or the target with another window all fail. The label must not be empty, because two views
// without any text would otherwise agree.
bool intentPassed(const IntentReading& reading, const std::string& target) {
    const std::vector<std::string> once{target};
    return !reading.plainLabel.empty() && reading.plainLabel == reading.memberLabel &&
           reading.plainRaised == once && reading.memberRaised == once &&
           !reading.plainIsContainer && !reading.memberIsContainer;
}

std::string intentDetail(const IntentReading& reading) {
    return "plainLabel=" + reading.plainLabel + " memberLabel=" + reading.memberLabel +
           " plainRaised=[" + commaJoined(reading.plainRaised) + "] memberRaised=[" +
           commaJoined(reading.memberRaised) +
           "] plainIsContainer=" + truthText(reading.plainIsContainer) +
           " memberIsContainer=" + truthText(reading.memberIsContainer);
}

} // namespace MemberFlipChecks

namespace MemberFlipChecks {

namespace {

using namespace std::chrono_literals;

// What a hit that lands on a view that is no item view names after "hit=".
constexpr std::string_view plainViewHit = "plain-view-or-none";
// The raise is looked for every 20 ms, at most 20 times.
constexpr int raisePolls = 20;

// The window service is kept beside the bar because the frames go on using it after the start:
// retitle changes its records and clickAndReadRaises reads what was raised. The bar is null when
// none was made, so callers test it before use.
struct Fixture {
    std::shared_ptr<BarController> bar;
    std::shared_ptr<DragProbeWindowService> windows;
};

// A fixture bar over the windows, made by name and title in this order, all on one Space, and
// one user group of the named windows (none when no name is given), refreshed once.
using NamedWindows = std::vector<std::pair<std::string, std::string>>;

// The windows x and y, grouped; with a, left loose, when asked.
NamedWindows memberPair(bool withLoose) {
    NamedWindows named{{"x", "X"}, {"y", "Y"}};
    if (withLoose) {
        named.emplace_back("a", "A");
    }
    return named;
}

std::vector<std::string> groupedPair() {
    return {"x", "y"};
}

// Both lists are taken by value, so they stay in the coroutine's frame while it waits for the bar;
// references to a caller's temporaries would be a risk there.
platform::Task<Fixture> makeFixture(NamedWindows named, std::vector<std::string> grouped) {
    std::vector<WindowInfo> records;
    for (const auto& [name, title] : named) {
        records.push_back(makeDragProbeWindow(name, title));
    }
    auto windows = probeWindowsOf(records);
    auto spaces = probeSpaceOf("probe.space", records);
    auto bar = co_await makeProbeBarController(windows, spaces, false);
    if (bar && !grouped.empty()) {
        std::vector<ItemIdentity> members;
        for (const auto& name : grouped) {
            members.push_back(ItemIdentity{dragProbeIdentity(name)});
        }
        driving::makeUserGroup(*bar, members);
    }
    // Refreshed after the group is made, so that the views the frames read next are drawn with the
    // group in place. A fixture without a group is refreshed as well.
    if (bar) {
        co_await refreshProbeBarUnlessDragging(bar);
    }
    co_return Fixture{bar, windows};
}

// The top-level view of the bar's first user group, by the identity of the group store's first
// record; none without a record or a view of it.
std::optional<inspection::ItemViewReading> groupView(const BarController& bar) {
    const auto records = inspection::userGroupRecords(bar);
    if (records.empty()) {
        return std::nullopt;
    }
    return inspection::itemView(bar, records.front().identityToken);
}

// The result points into the group reading passed in and must not be used after it; null means no
// member has the identity.
const inspection::ItemViewReading* memberOf(const inspection::ItemViewReading& group,
                                            std::string_view identity) {
    for (const auto& member : group.members) {
        if (member.identity == identity) {
            return &member;
        }
    }
    return nullptr;
}

std::string labelOf(const BoxItemView& view) {
    return joinedLabel(inspection::leafAccessibilityValues(view));
}

// Labels come in the order in which the child views are read. If the group has no view to read,
// the callback adds nothing and the list is empty.
std::vector<std::string> memberLabels(const BarController& bar, const std::string& group) {
    std::vector<std::string> labels;
    (void)inspection::readItemView(bar, group, [&](const BoxItemView& view) {
        inspection::readChildItemViews(
            view, [&](const BoxItemView& member) { labels.push_back(labelOf(member)); });
    });
    return labels;
}

// Bare addresses, for comparison only. The caller must keep the instances as long as it compares,
// so that the address of a view let go is not taken by a new one and mistaken for it.
std::vector<const void*> objectsOf(const inspection::MemberViewInstances& instances) {
    std::vector<const void*> objects;
    for (const auto& [identity, view] : instances.members) {
        objects.push_back(view.get());
    }
    return objects;
}

// How many shown member views of the bar's group containers show the identity.
int visibleMemberCount(const BarController& bar, std::string_view identity) {
    // Summed over all group containers, so a member shown in two of them counts twice, and 0 means
    // it is shown in none. Top-level items that are no containers are passed over, even if they
    // have the identity.
    int count = 0;
    for (const auto& view : inspection::itemViews(bar)) {
        if (!view.groupContainer) {
            continue;
        }
        for (const auto& member : view.members) {
            if (member.identity == identity && !member.hidden) {
                ++count;
            }
        }
    }
    return count;
}

// Every record of the window in the service made anew with the title, in its place; the Space
// service's roster is left as it was.
void retitle(DragProbeWindowService& windows, const std::string& name, const std::string& title) {
    // The same name is used again so that the new record has the identity of the old one; that is
    // what the loop matches on. A name with no record in the service changes nothing.
    const auto renamed = makeDragProbeWindow(name, title);
    for (auto& record : windows.windows) {
        if (record.identity == renamed.identity) {
            record = renamed;
        }
    }
}

void finish(const ProbeRun& run, ProbeReport& report, std::string_view tag, bool passed,
            const std::string& detail, const std::shared_ptr<BarController>& bar) {
    finishDragProbe(report, run.output, tag, passed, detail, bar);
}

// Ends a frame that could not be measured. The bar is stopped first and the stores are restored
// after it, if the run has a way to restore them. The bar may be null, since the frames also come
// here when none was made. The cleanup holds the run by reference, so the caller's run must live
// until it has been called.
void failEarly(const ProbeRun& run, ProbeReport& report, std::string_view tag,
               std::string_view message, const std::shared_ptr<BarController>& bar) {
    report.failEarly(tag, message, [&run, bar] {
        probeBarStopper(bar)();
        if (run.output.restoreStores) {
            run.output.restoreStores();
        }
    });
}

// Takes the addresses of the member views, changes one title, refreshes, and takes them again. The
// verdict is on the identity of the objects, not on what they show; memberContent looks at that.
platform::Task<void> reuseMember(ProbeRun run) {
    ProbeReport report(run.output);
    const std::string tag = "REUSE-member";
    const auto fixture = co_await makeFixture(memberPair(false), groupedPair());
    const auto& bar = fixture.bar;
    const auto group = bar ? groupView(*bar) : std::nullopt;
    const auto held =
        group ? inspection::memberViewInstancesOf(*bar, group->identity) : std::nullopt;
    // One test covers three cases: no bar, no view of the group, and no member instances for it.
    // Each step above passes the none on to the next.
    if (!held) {
        failEarly(run, report, tag, "fixture group did not render", bar);
        co_return;
    }
    // The instances stay in held until the end of the frame, so the addresses taken here remain
    // those of the first views.
    const auto before = objectsOf(*held);
    if (before.size() != 2) {
        failEarly(run, report, tag,
                  "expected 2 member subviews, got " + std::to_string(before.size()), bar);
        co_return;
    }
    // A refresh with nothing changed draws nothing again, and keeps every view by doing nothing:
    // window x's new title gives the member step work to do, with the same two members.
    retitle(*fixture.windows, "x", "X AGAIN");
    co_await refreshProbeBarUnlessDragging(bar);
    // The group view held before the refresh is the one whose members count: a group view built
    // anew holds none of the members it had.
    std::vector<const void*> after;
    // If the group's view is gone or is another object, the list stays empty and the frame fails
    // with persisting=0 rebuilt=0 count=0.
    if (const auto now = inspection::memberViewInstancesOf(*bar, group->identity);
        now && now->group == held->group) {
        after = objectsOf(*now);
    }
    const auto reuse = compareMembers(before, after);
    finish(run, report, tag, reusePassed(reuse, before, after), reuseDetail(reuse), bar);
}

// Asks what a hit at the centre of member y lands on. The member is looked up first, so that a
// member that was not drawn is reported as such and not as a hit gone wrong.
platform::Task<void> clickResolve(ProbeRun run) {
    ProbeReport report(run.output);
    const std::string tag = "CLICK-RESOLVE-1";
    const auto fixture = co_await makeFixture(memberPair(false), groupedPair());
    const auto& bar = fixture.bar;
    const auto group = bar ? groupView(*bar) : std::nullopt;
    if (!group) {
        failEarly(run, report, tag, "fixture group did not render", bar);
        co_return;
    }
    const auto y = dragProbeIdentity("y");
    if (!memberOf(*group, y)) {
        failEarly(run, report, tag, "member Y did not render as a subview", bar);
        co_return;
    }
    const auto hit = inspection::memberCentreHit(*bar, group->identity, y);
    if (!hit) {
        failEarly(run, report, tag, "fixture group did not render", bar);
        co_return;
    }
    // A view must be hit and must lie within the member. The identity in the detail only helps to
    // read a failure; it does not decide the verdict.
    const bool resolvesToY = hit->hit && hit->withinMember;
    const std::string detail = "resolvesToY=" + truthText(resolvesToY) +
                               " hit=" + hit->hitItemIdentity.value_or(std::string(plainViewHit));
    finish(run, report, tag, resolvesToY, detail, bar);
}

platform::Task<void> memberContent(ProbeRun run) {
    ProbeReport report(run.output);
    const std::string tag = "MEMBER-CONTENT-1";
    const auto fixture = co_await makeFixture(memberPair(false), groupedPair());
    const auto& bar = fixture.bar;
    const auto group = bar ? groupView(*bar) : std::nullopt;
    if (!group) {
        failEarly(run, report, tag, "fixture group did not render", bar);
        co_return;
    }
    // Copied out as strings before the title changes, so the refresh can't alter them even if it
    // redraws the same views.
    const auto before = memberLabels(*bar, group->identity);
    retitle(*fixture.windows, "y", "Y RENAMED");
    co_await refreshProbeBarUnlessDragging(bar);
    // The group is looked up again, since this frame allows the refresh to build a new view for
    // it; reuseMember is the one that insists on the same view.
    const auto again = groupView(*bar);
    if (!again) {
        failEarly(run, report, tag, "group gone after refresh", bar);
        co_return;
    }
    const auto after = memberLabels(*bar, again->identity);
    const auto reading = readRename(before, after);
    finish(run, report, tag, reading.passed, renameDetail(before, after, reading), bar);
}

// Drags member y within its own group and counts its shown views twice: after the drag enters and
// again after three moves. All readings are taken while the drag is still under way, because
// ending it would change the state they describe.
platform::Task<void> memberDragHidden(ProbeRun run) {
    ProbeReport report(run.output);
    const std::string tag = "RINV-member";
    const auto fixture = co_await makeFixture(memberPair(true), groupedPair());
    const auto& bar = fixture.bar;
    const auto group = bar ? groupView(*bar) : std::nullopt;
    // The source's value is not used further; the frame only requires that the group resolves to
    // one.
    const auto source =
        group ? inspection::itemSourceID(*bar, ItemIdentity{group->identity}) : std::nullopt;
    const auto held =
        group ? inspection::memberViewInstancesOf(*bar, group->identity) : std::nullopt;
    if (!group || !source || !held) {
        failEarly(run, report, tag, "fixture group did not render or resolved no source", bar);
        co_return;
    }
    const auto y = dragProbeIdentity("y");
    const auto drag = DropTargetDrag::of(bar, group->identity, y);
    if (!memberOf(*group, y) || !drag) {
        failEarly(run, report, tag, "member Y did not render as a subview", bar);
        co_return;
    }
    // Points are set along the bar and then turned to its direction. For a group that starts at
    // 100 and is 96 long, the drag enters at 148, its middle, and moves to 192, 4 short of its far
    // end, so both points stay inside the group.
    const auto span = probeBarSpan(*bar, group->frame);
    const bool vertical = probeBarIsVertical(*bar);
    const auto enterAt =
        probeAxisPoint(span.mainMin + span.mainLength * 0.5, span.crossMid, vertical);
    const auto moveAt = probeAxisPoint(span.mainMin + span.mainLength - 4, span.crossMid, vertical);
    const auto motion = probeMotionRecords(*bar);
    // Emptied before the drag starts, so that motionPasses counts what was logged during this drag
    // and nothing from building the fixture.
    motion->clearMotionDurationLog();
    // The anchor is held before the drag enters and released only after it has ended; keep the two
    // calls around the whole drag.
    drag->holdAnchor();
    drag->enter(enterAt);
    // Gives the bar time to react before the count; read at once, it could still describe the
    // state before the drag.
    co_await probePause(*run.executor, 150ms);
    const int visibleAtEnter = visibleMemberCount(*bar, y);
    // The same point each time: the repeats show whether the member stays hidden while the drag
    // rests over its group, not only on the first move.
    for (int move = 0; move < 3; ++move) {
        drag->move(moveAt);
        co_await probePause(*run.executor, 150ms);
    }
    // From here to the end of the drag everything is only read. A new reading of the drag state
    // belongs above drag->end.
    const auto motionPasses = motion->motionDurationLog().size();
    const auto plan = inspection::dragRenderPlan(*bar);
    const auto hidden = plan ? plan->hiddenIdentity : std::nullopt;
    const auto views = inspection::itemViews(*bar);
    const auto containers =
        std::count_if(views.begin(), views.end(),
                      [](const inspection::ItemViewReading& view) { return view.groupContainer; });
    const int visibleY = visibleMemberCount(*bar, y);
    const auto live = inspection::topLevelViewInstances(*bar);
    const auto found = live.find(group->identity);
    // The lookup is tested before it is read, as the container may have lost its view. True only
    // if the view now live under the group's identity is the very object held before the drag.
    const bool heldContainerStillLive = found != live.end() && found->second == held->group;
    drag->end(moveAt);
    drag->releaseAnchor();
    const std::string detail = "visibleYSubviews=" + std::to_string(visibleY) +
                               " hiddenIdentity=" + (hidden ? hidden->token : std::string("nil")) +
                               " visibleAtEnter=" + std::to_string(visibleAtEnter) +
                               " containers=" + std::to_string(containers) +
                               " heldContainerStillLive=" + truthText(heldContainerStillLive) +
                               " motionPasses=" + std::to_string(motionPasses);
    // Only the two counts of y decide. The hidden identity, the containers, the live container and
    // the motion passes are there to explain a failure.
    finish(run, report, tag, visibleY == 0 && visibleAtEnter == 0, detail, bar);
}

// A single click of the left button with no modifiers. The point is in the window's coordinates,
// not the bar content's, and the time is the steady clock's in seconds, so the release is never
// stamped earlier than the press.
platform::Event leftButton(platform::EventType type, platform::Point at, std::uint64_t window) {
    platform::Event event;
    event.type = type;
    event.locationInWindow = at;
    event.windowNumber = window;
    event.timestamp =
        std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    event.clickCount = 1;
    event.buttonNumber = 0;
    event.modifierFlags = 0;
    return event;
}

// A left press and release at the point of the bar's window, as its click monitor is handed
// them, then the wait for the raise: every 20 ms, at most 20 times, and 20 ms more after the
// first raise so that a second raise in a later step of the bar is seen too.
platform::Task<std::vector<std::string>> clickAndReadRaises(const ProbeRun& run,
                                                            const Fixture& fixture,
                                                            platform::Point inWindow,
                                                            std::uint64_t window) {
    // Press and release are handed over with no wait between them. The run and the fixture are
    // references held across the pauses below, so the caller must keep both alive until this task
    // is done, as memberIntent does by awaiting it at once.
    driving::deliverClick(*fixture.bar,
                          leftButton(platform::EventType::leftMouseDown, inWindow, window));
    driving::deliverClick(*fixture.bar,
                          leftButton(platform::EventType::leftMouseUp, inWindow, window));
    // Leaves as soon as a raise is there: one that is seen after the third pause costs 60 ms and
    // the final 20. With none, the wait ends after 400 ms and the result is empty, which
    // intentPassed fails.
    for (int poll = 0; poll < raisePolls && fixture.windows->raised.empty(); ++poll) {
        co_await probePause(*run.executor, 20ms);
    }
    if (!fixture.windows->raised.empty()) {
        co_await probePause(*run.executor, 20ms);
    }
    // The whole list is returned and nothing is cleared, so raises from an earlier click on the
    // same fixture would be included; each click needs a fixture of its own.
    std::vector<std::string> raised;
    for (const auto& identity : fixture.windows->raised) {
        raised.push_back(identity.token);
    }
    co_return raised;
}

NamedWindows intentWindows(bool withPartner) {
    NamedWindows named{{"intent-target", "Intent Target"}};
    if (withPartner) {
        named.emplace_back("intent-partner", "Intent Partner");
    }
    return named;
}

std::vector<std::string> intentGroup() {
    return {"intent-target", "intent-partner"};
}

// Clicks the same window twice, once as a loose item and once as a group member, each on a fresh
// bar, and compares label, raises and kind. The target's identity is made from the same name in
// both halves, so one expected value serves for both.
platform::Task<void> memberIntent(ProbeRun run) {
    ProbeReport report(run.output);
    const std::string tag = "MEMBER-INTENT-1";
    const auto target = dragProbeIdentity("intent-target");
    IntentReading reading;

    // The target as a plain item.
    {
        // This half has its own scope, and its bar is torn down at the end of it, before the
        // second bar is made, so the two are not up together.
        const auto plain = co_await makeFixture(intentWindows(false), {});
        const auto& bar = plain.bar;
        const auto view = bar ? inspection::itemView(*bar, target) : std::nullopt;
        const auto window = bar ? inspection::panelWindowNumber(*bar) : std::nullopt;
        // The item's frame is turned into window coordinates, because the click is delivered at a
        // point of the window.
        const auto frame = view ? inspection::contentRectInWindow(*bar, view->frame) : std::nullopt;
        // A window number of 0 is treated like none: the click has to name a real window.
        if (!view || !window || *window == 0 || !frame) {
            failEarly(run, report, tag, "ungrouped target did not render", bar);
            co_return;
        }
        (void)inspection::readItemView(
            *bar, target, [&](const BoxItemView& shown) { reading.plainLabel = labelOf(shown); });
        reading.plainIsContainer = view->groupContainer;
        reading.plainRaised = co_await clickAndReadRaises(
            run, plain, platform::Point{frame->midX(), frame->midY()}, *window);
        // Torn down only after the raises have been read. The early exit above leaves the stopping
        // of the bar to failEarly.
        tearDownProbeBar(bar);
    }

    // The target as a member of a group with its partner.
    const auto grouped = co_await makeFixture(intentWindows(true), intentGroup());
    const auto& bar = grouped.bar;
    const auto group = bar ? groupView(*bar) : std::nullopt;
    // Borrowed from the group reading, which stays in this frame until the verdict.
    const auto* member = group ? memberOf(*group, target) : nullptr;
    const auto window = bar ? inspection::panelWindowNumber(*bar) : std::nullopt;
    std::optional<platform::Point> centre;
    if (member) {
        (void)inspection::readItemView(*bar, group->identity, [&](const BoxItemView& view) {
            for (const auto& shown : inspection::shownItemSubviews(view)) {
                // The first shown subview of the target gives the point; later ones with the same
                // identity are ignored.
                if (shown.identity == target && !centre) {
                    centre = shown.centreInWindow;
                }
            }
            inspection::readChildItemViews(view, [&](const BoxItemView& child) {
                // The first label with text is kept: a child that gives an empty one does not keep
                // a later child of the same identity from supplying it.
                if (inspection::readingOf(child).identity == target &&
                    reading.memberLabel.empty()) {
                    reading.memberLabel = labelOf(child);
                }
            });
        });
    }
    // A missing label is not tested here; it goes on to the verdict, where it can't equal the
    // plain item's label, which must have text.
    if (!member || !window || *window == 0 || !centre) {
        failEarly(run, report, tag, "grouped target did not render as a member subview", bar);
        co_return;
    }
    reading.memberIsContainer = member->groupContainer;
    reading.memberRaised = co_await clickAndReadRaises(run, grouped, *centre, *window);
    finish(run, report, tag, intentPassed(reading, target), intentDetail(reading), bar);
}

// Runs one frame for each process, chosen by its name, which must equal the tag that the frame
// reports under. A new frame needs a branch here, or its name ends in the last one.
platform::Task<void> runFrame(ProbeRun run) {
    platform::assertMainThread("MemberFlipProbe.run");
    // A run without a frame becomes an empty name, which matches no branch and is reported as
    // unmeasured, with nothing after "named".
    const std::string frame = run.frame.value_or("");
    if (frame == "REUSE-member") {
        co_await reuseMember(run);
    } else if (frame == "CLICK-RESOLVE-1") {
        co_await clickResolve(run);
    } else if (frame == "RINV-member") {
        co_await memberDragHidden(run);
    } else if (frame == "MEMBER-CONTENT-1") {
        co_await memberContent(run);
    } else if (frame == "MEMBER-INTENT-1") {
        co_await memberIntent(run);
    } else {
        ProbeReport report(run.output);
        report.endWith("UNMEASURED MEMBER-FLIP unmeasured=every-leg reason=no frame named " + frame,
                       2);
    }
}

} // namespace

} // namespace MemberFlipChecks

// The task is detached and the call returns without waiting for the frame; the frame works on its
// own copy of the run.
void runMemberFlipProbe(const ProbeRun& probe) {
    platform::spawn(*probe.executor, &MemberFlipChecks::runFrame, probe).detach();
}

} // namespace vorlane::probes
