// The nested group member render probe.
#include "Probes/Members/NestedGroupMemberProbe.h"

#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/Text/NumberText.h"
#include "Probes/Kit/DragProbeGeometry.h"
#include "Probes/Kit/DragProbeServices.h"
#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Seam/BarDriving.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Seam/GroupDriving.h"
#include "Probes/Seam/ItemViewFacts.h"
#include "Probes/Seam/LentViewReadings.h"
#include "Sources/Grouping/GroupFlavour.h"
#include "Sources/Grouping/GroupingSettingsExtension.h"
#include "Sources/Grouping/GroupsProducer.h"

#include <chrono>

namespace vorlane::probes {

namespace NestedGroupMemberChecks {

// Drives a live bar through steps that each build on the one before: fixture windows, the bar, the
// grouping choice, the polled stacks, a user group made from the stacks' identities, and a reading
// of that group's view. One coroutine carries them all, and a step that falls short ends the run
// through a shared failure path. Only a group view that was really read reaches the two
// NestedReading checks, whose answers give both the verdict and this text.
std::string nestedDetail(const NestedReading& reading) {
    return "footprint=(" + platform::formatDouble(reading.footprint.width) + ", " +
           platform::formatDouble(reading.footprint.height) +
           ") drawnMembers=" + std::to_string(reading.drawnMembers) +
           " memberCount=" + std::to_string(expectedMembers) +
           " reservesWidth=" + truthText(reading.reservesWidth()) +
           " drawsEveryMember=" + truthText(reading.drawsEveryMember());
}

namespace {

using namespace std::chrono_literals;

// Must stay equal to expectedMembers: the stacks formed here become the group's members, and the
// drawn count is compared with that constant. Two failure texts also spell out the 3.
constexpr std::size_t applications = 3;
// The grouping applies a written strategy in a task of its own: the stacks are looked for after
// each refresh, every 20 ms, for at most 3 s.
constexpr int stackPolls = 150;

// Two windows of each application: a grouping by application leaves an application with one
// window ungrouped.
std::vector<WindowInfo> fixtureWindows() {
    // Index 0 gives app0, "App 0 Window", and app0-b, "App 0 Window B", both owned by
    // app.vorlane.probe.app0. The shared owner makes the pair one application; three passes give
    // six windows.
    std::vector<WindowInfo> records;
    for (std::size_t index = 0; index < applications; ++index) {
        const auto app = "app" + std::to_string(index);
        const auto owner = "app.vorlane.probe." + app;
        const auto title = "App " + std::to_string(index) + " Window";
        records.push_back(makeDragProbeWindow(app, title, owner));
        records.push_back(makeDragProbeWindow(app + "-b", title + " B", owner));
    }
    return records;
}

// The top-level views drawn as stacks, in view order.
std::vector<std::string> stackIdentities(const BarController& bar) {
    std::vector<std::string> stacks;
    // A stack is recognised by the overlap trait on its view, not by its identity. Where the
    // flavour has no trait nothing can be recognised, and the caller sees zero stacks.
    const auto trait = GroupsProducer::flavourTrait(GroupFlavour::overlap);
    if (!trait) {
        return stacks;
    }
    inspection::readItemViews(bar, [&](const BoxItemView& view) {
        if (inspection::factsOf(view).traits.contains(*trait)) {
            stacks.push_back(inspection::readingOf(view).identity);
        }
    });
    return stacks;
}

// The run is taken by value, so the coroutine frame holds its own copy across every suspension,
// after the entry function has returned.
platform::Task<void> renderNestedGroup(ProbeRun run) {
    platform::assertMainThread("NestedGroupMemberRenderProbe.run");
    ProbeReport report(run.output);
    const std::string tag = "NESTED-GROUP-MEMBER-1";
    const auto records = fixtureWindows();
    auto windows = probeWindowsOf(records);
    auto spaces = probeSpaceOf("probe.space", records);
    const auto bar = co_await makeProbeBarController(windows, spaces, false);
    // Stops the bar before the stores are restored, so the bar is not running on settings that
    // change under it. The bar is captured by value and may be null here; restoreStores is
    // optional and tested first.
    const auto fail = [&](const std::string& message) {
        report.failEarly(tag, message, [&run, bar] {
            probeBarStopper(bar)();
            if (run.output.restoreStores) {
                run.output.restoreStores();
            }
        });
    };
    if (!bar) {
        fail("fixture did not form 3 app-stack groups, found 0");
        co_return;
    }
    // The polls below wait for the effect of this write, so it has to come before them.
    driving::writeSetting(*bar, builtin::groupingSettings,
                          std::string(GroupingSettingsExtension::groupingChoiceSettingsKey),
                          std::string(GroupingSettingsExtension::appStackStrategyID));
    std::vector<std::string> stacks;
    for (int poll = 0; poll < stackPolls; ++poll) {
        co_await refreshProbeBarUnlessDragging(bar);
        stacks = stackIdentities(*bar);
        // An exact match is wanted. With two stacks out of three the loop pauses and refreshes
        // again, and the list is rebuilt on each pass, so identities from an earlier grouping
        // never linger.
        if (stacks.size() == applications) {
            break;
        }
        co_await probePause(*run.executor, 20ms);
    }
    // The loop also ends when its polls run out, so the count is tested once more; a partial
    // grouping is reported with the number found.
    if (stacks.size() != applications) {
        fail("fixture did not form 3 app-stack groups, found " + std::to_string(stacks.size()));
        co_return;
    }
    // The stacks' own identities go in, not those of their windows: this is what makes the new
    // group a group of groups.
    std::vector<ItemIdentity> members;
    for (const auto& stack : stacks) {
        members.push_back(ItemIdentity{stack});
    }
    driving::makeUserGroup(*bar, members);
    co_await refreshProbeBarUnlessDragging(bar);
    co_await refreshProbeBarUnlessDragging(bar);
    const auto groups = inspection::userGroupRecords(*bar);
    NestedReading reading;
    // The emptiness test comes first because front() on an empty list is undefined. A view without
    // a footprint leaves the reading's initial size in place, and the checks judge that.
    const bool shown =
        !groups.empty() &&
        inspection::readItemView(*bar, groups.front().identityToken, [&](const BoxItemView& view) {
            if (const auto footprint = inspection::containerFootprintOf(view)) {
                reading.footprint = *footprint;
            }
            reading.drawnMembers = inspection::childItemFrames(view).size();
        });
    // An unread view ends the run here, so "did not render" stays distinct from a rendered group
    // that drew too few members.
    if (!shown) {
        fail("outer manual group did not render, items=" +
             std::to_string(inspection::itemViews(*bar).size()));
        co_return;
    }
    finishDragProbe(report, run.output, tag, reading.reservesWidth() && reading.drawsEveryMember(),
                    nestedDetail(reading), bar);
}

} // namespace

} // namespace NestedGroupMemberChecks

// The task is detached: this function returns at once, and the coroutine reports the verdict
// itself.
void runNestedGroupMemberProbe(const ProbeRun& probe) {
    platform::spawn(*probe.executor, &NestedGroupMemberChecks::renderNestedGroup, probe).detach();
}

} // namespace vorlane::probes
