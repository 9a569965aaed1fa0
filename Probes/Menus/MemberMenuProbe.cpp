// The member right-click menu probe.
#include "Probes/Menus/MemberMenuProbe.h"

#include "Engine/Model/CapabilityKeys.h"
#include "Engine/Model/ItemFacts.h"
#include "Platform/Scheduling/Cancellation.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/UI/Events.h"
#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Kit/ProbeBarReadings.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Menus/ItemMenuRowChecks.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Seam/BarStateReadings.h"
#include "Probes/Seam/GroupDriving.h"
#include "Probes/Seam/ItemViewFacts.h"
#include "Probes/Seam/LentViewReadings.h"
#include "Probes/Seam/SettingsWriting.h"

#include <algorithm>
#include <chrono>

namespace vorlane::probes {

namespace {

using namespace std::chrono_literals;

constexpr std::string_view firstTag = "MEMBER-MENU-1";
constexpr std::string_view finalTag = "MEMBER-MENU-2";
constexpr platform::Duration groupedSettle = 300ms;

struct LegResult {
    bool passed = false;
    std::string detail;
};

// A member shown in the bar's first user group: its identity, whether it stands in a window,
// the centre of its bounds in its window's coordinates, and the titles of its own item menu.
struct ShownMember {
    std::string identity;
    bool inWindow = false;
    platform::Point centreInWindow;
    std::vector<std::string> titles;
};

// The shown members of the bar's first user group, in subview order; none when the group is not
// drawn as a container hosting members.
std::optional<std::vector<ShownMember>> groupMembers(const BarController& bar) {
    const auto records = inspection::userGroupRecords(bar);
    if (records.empty()) {
        return std::nullopt;
    }
    std::optional<std::vector<ShownMember>> members;
    inspection::readItemView(bar, records.front().identityToken, [&](const BoxItemView& group) {
        if (!inspection::readingOf(group).groupContainer) {
            return;
        }
        members.emplace();
        inspection::readChildItemViews(group, [&](const BoxItemView& member) {
            const auto reading = inspection::readingOf(member);
            if (reading.hidden) {
                return;
            }
            const auto centre = inspection::boundsCentreInWindow(member);
            members->push_back({reading.identity, centre.has_value(),
                                centre.value_or(platform::Point{}), itemMenuTitles(member, bar)});
        });
    });
    return members;
}

// A right press at the middle of the member, in its window's coordinates.
std::optional<platform::Event> rightPressOn(const ShownMember& member, const BarController& bar) {
    const auto windowNumber = inspection::panelWindowNumber(bar).value_or(0);
    if (windowNumber == 0) {
        return std::nullopt;
    }
    platform::Event press;
    press.type = platform::EventType::rightMouseDown;
    press.buttonNumber = 1;
    press.locationInWindow = member.centreInWindow;
    press.windowNumber = windowNumber;
    press.timestamp =
        std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    press.clickCount = 1;
    return press;
}

void tearDown(const std::shared_ptr<BarController>& bar, const ProbeOutput& output) {
    probeBarStopper(bar)();
    if (output.restoreStores) {
        output.restoreStores();
    }
}

platform::Task<LegResult> nestedMemberLeg(ProbeRun run) {
    auto& executor = *run.executor;
    // Grouping by application forms a group only for an application with two windows or more,
    // so each of the two applications shows two.
    const std::vector<WindowInfo> records = {
        makeDragProbeWindow("a", "A"), makeDragProbeWindow("a2", "A2", "app.vorlane.probe.a"),
        makeDragProbeWindow("b", "B"), makeDragProbeWindow("b2", "B2", "app.vorlane.probe.b")};
    const auto bar = co_await makeProbeBarController(probeWindowsOf(records),
                                                     probeSpaceOf("probe.space", records), false);
    if (!bar) {
        co_return LegResult{false, "expected 2 grouped-mode app-groups, found 0"};
    }
    driving::setGrouping(*bar, true);
    co_await probePause(executor, groupedSettle);
    co_await refreshProbeBarUnlessDragging(bar);

    std::vector<ItemIdentity> appGroups;
    inspection::readItemViews(*bar, [&](const BoxItemView& view) {
        const auto keys = inspection::factsOf(view).capabilityKeys;
        const auto vends = [&](std::string_view key) {
            return std::find(keys.begin(), keys.end(), key) != keys.end();
        };
        if (vends(CapabilityKeys::expandable) && !vends(CapabilityKeys::activate)) {
            appGroups.push_back(inspection::itemFactsOf(view).identity);
        }
    });
    const auto end = [&](bool passed, std::string detail) {
        tearDown(bar, run.output);
        return LegResult{passed, std::move(detail)};
    };
    if (appGroups.size() != 2) {
        co_return end(false, "expected 2 grouped-mode app-groups, found " +
                                 std::to_string(appGroups.size()));
    }
    driving::makeUserGroup(*bar, appGroups);
    co_await refreshProbeBarUnlessDragging(bar);
    const auto members = groupMembers(*bar);
    if (!members) {
        co_return end(false, "manual group of app-groups did not render");
    }
    if (members->empty() || !members->front().inWindow) {
        co_return end(false, "manual group hosts " + std::to_string(members->size()) +
                                 " visible subviews");
    }
    const auto& member = members->front();
    const auto press = rightPressOn(member, *bar);
    const auto pressed = press ? inspection::rightPress(*bar, *press) : std::nullopt;
    if (!pressed) {
        co_return end(false, "could not synthesize the right-click event");
    }
    const auto resolved = pressed->hitIdentity;
    const bool nested = resolved == member.identity;
    bool liveItem = false;
    if (resolved) {
        ItemIdentity identity{*resolved};
        const auto item = co_await inspection::sourceItem(*bar, identity, std::nullopt);
        liveItem = item.has_value();
    }
    co_return end(nested && liveItem, "resolved=" + resolved.value_or("nil") +
                                          " expected=" + member.identity +
                                          " resolvedIsNestedMember=" + truthText(nested) +
                                          " liveItemResolved=" + truthText(liveItem));
}

platform::Task<void> driveMemberMenu(ProbeRun run) {
    ProbeReport report(run.output);
    const auto x = makeDragProbeWindow("x", "X");
    const auto y = makeDragProbeWindow("y", "Y");
    const std::vector<WindowInfo> records = {x, y};
    const auto bar = co_await makeProbeBarController(probeWindowsOf(records),
                                                     probeSpaceOf("probe.space", records), false);
    if (!bar) {
        report.failEarly(firstTag, "fixture group did not render");
        co_return;
    }
    const auto failEarly = [&](const std::string& detail) {
        tearDown(bar, run.output);
        report.failEarly(firstTag, detail);
    };
    driving::makeUserGroup(*bar, {x.identity, y.identity});
    co_await refreshProbeBarUnlessDragging(bar);

    const auto members = groupMembers(*bar);
    if (!members) {
        failEarly("fixture group did not render");
        co_return;
    }
    const auto found = std::find_if(members->begin(), members->end(), [&](const auto& member) {
        return member.identity == y.identity.token;
    });
    if (found == members->end() || !found->inWindow) {
        failEarly(
            "member y not found among " + std::to_string(members->size()) +
            " visible subviews, window=" + truthText(found != members->end() && found->inWindow));
        co_return;
    }
    const auto press = rightPressOn(*found, *bar);
    const auto pressed = press ? inspection::rightPress(*bar, *press) : std::nullopt;
    if (!pressed) {
        failEarly("could not synthesize the right-click event");
        co_return;
    }
    const auto resolved = pressed->hitIdentity;
    const bool isMember = resolved == y.identity.token;
    // The menu built for the item the press resolved: a shown member's own, else the top-level
    // item's.
    std::vector<std::string> titles;
    if (resolved) {
        const auto hitMember =
            std::find_if(members->begin(), members->end(),
                         [&](const auto& member) { return member.identity == *resolved; });
        if (hitMember != members->end()) {
            titles = hitMember->titles;
        } else {
            inspection::readItemView(*bar, *resolved, [&](const BoxItemView& view) {
                titles = itemMenuTitles(view, *bar);
            });
        }
    }
    const bool offersActivate = std::find(titles.begin(), titles.end(), "Activate") != titles.end();
    const bool firstPassed = isMember && offersActivate;
    // The group's identity changes with every run; this line does not, so a lane can name it.
    report.criterion("the-press-on-member-y-resolves-member-y", isMember,
                     std::string("resolvedIsMember=") + truthText(isMember));
    report.criterion(firstTag, firstPassed,
                     "resolved=" + resolved.value_or("nil") + " expected=" + y.identity.token +
                         " resolvedIsMember=" + truthText(isMember) +
                         " titles=" + quotedTitleList(titles));
    tearDown(bar, run.output);

    const auto nested = co_await nestedMemberLeg(run);
    report.criterion(finalTag, nested.passed, nested.detail);
    report.endWith(std::string(firstPassed && nested.passed ? "OK " : "FAIL ") +
                       std::string(finalTag) + " " + nested.detail,
                   firstPassed && nested.passed ? 0 : 1);
}

} // namespace

std::vector<std::string> itemMenuTitles(const BoxItemView& view, const BarController& controller) {
    platform::assertMainThread("MemberMenuProbe.itemMenuTitles");
    std::vector<std::string> titles;
    for (const auto& row : inspection::itemMenu(controller, inspection::itemFactsOf(view))) {
        if (row.kind != platform::MenuItem::Kind::separator) {
            titles.push_back(row.title);
        }
    }
    return titles;
}

void runMemberMenuProbe(const ProbeRun& probe) {
    platform::spawn(*probe.executor, &driveMemberMenu, probe).detach();
}

} // namespace vorlane::probes
