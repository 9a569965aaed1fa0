// The one-member group outline probe.
#include "Probes/Layout/GroupSingleMemberOutlineProbe.h"

#include "Engine/Look/CodableBorder.h"
#include "Engine/Model/ContextKey.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/UI/PngEncoding.h"
#include "Probes/Kit/ProbeEvidence.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Seam/BarDriving.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Seam/GroupDriving.h"
#include "Probes/Seam/ItemViewFacts.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>

namespace vorlane::probes {

namespace SingleMemberOutlineChecks {

std::optional<UserGroupRecord> twoMemberRecord(const std::vector<UserGroupRecord>& roster) {
    for (const auto& record : roster) {
        if (record.memberIdentities.size() == 2) {
            return record;
        }
    }
    return std::nullopt;
}

bool drawsOutline(const std::optional<ResolvedBox>& box) {
    return box && box->decoration.border.has_value();
}

std::string borderText(const std::optional<ResolvedBox>& box) {
    if (!drawsOutline(box)) {
        return "nil";
    }
    return toJson(*box->decoration.border).dump();
}

std::string placementText(const std::optional<ItemPlacement>& placement) {
    return placement ? toJson(*placement).dump() : "nil";
}

bool pinnedAt(const std::optional<ItemPlacement>& placement, std::int64_t ordinal) {
    const auto* pinned = placement ? placement->as<ItemPlacement::Pinned>() : nullptr;
    return pinned && pinned->ordinal == ordinal;
}

namespace {

std::multiset<std::string> memberSet(const std::vector<ItemIdentity>& members) {
    std::multiset<std::string> tokens;
    for (const auto& member : members) {
        tokens.insert(member.token);
    }
    return tokens;
}

} // namespace

std::size_t recordsWithMembers(const std::vector<UserGroupRecord>& roster,
                               const std::vector<ItemIdentity>& members) {
    const auto wanted = memberSet(members);
    return static_cast<std::size_t>(
        std::count_if(roster.begin(), roster.end(), [&wanted](const UserGroupRecord& record) {
            return memberSet(record.memberIdentities) == wanted;
        }));
}

bool recordUntouched(const std::vector<UserGroupRecord>& roster, const UserGroupRecord& made) {
    const auto found =
        std::find_if(roster.begin(), roster.end(), [&made](const UserGroupRecord& record) {
            return record.identityToken == made.identityToken;
        });
    return found != roster.end() && *found == made &&
           recordsWithMembers(roster, made.memberIdentities) == 1;
}

} // namespace SingleMemberOutlineChecks

namespace SingleMemberOutlineChecks {

namespace {

// The pins hold on every monitor and Space.
const ContextKey portable{};

WindowInfo window(std::string_view identity, std::string_view bundleID, std::string_view title) {
    WindowInfo record;
    record.identity = ItemIdentity{std::string(identity)};
    record.ownerBundleID = std::string(bundleID);
    record.title = std::string(title);
    return record;
}

// What a check reads of one shown item view: its resolved box, and its picture when the run
// names a folder for pictures.
struct ShownView {
    std::string identity;
    std::optional<ResolvedBox> box;
    std::optional<platform::Bitmap> picture;
};

std::optional<ShownView> viewWithIdentity(const BarController& bar, std::string_view identity) {
    std::optional<ShownView> shown;
    (void)inspection::readItemView(bar, identity, [&](const BoxItemView& view) {
        const auto facts = inspection::factsOf(view);
        shown = ShownView{facts.identity.token, inspection::resolvedBoxOf(view), std::nullopt};
        if (facts.bounds.size.width > 0 && facts.bounds.size.height > 0) {
            if (auto drawn = inspection::drawingOf(view); !drawn.isEmpty()) {
                shown->picture = std::move(drawn);
            }
        }
    });
    return shown;
}

std::optional<std::string> viewContaining(const BarController& bar, std::string_view needle) {
    for (const auto& view : inspection::itemViews(bar)) {
        if (view.identity.find(needle) != std::string::npos) {
            return view.identity;
        }
    }
    return std::nullopt;
}

std::vector<UserGroupRecord> roster(const BarController& bar) {
    return inspection::userGroupRecords(bar);
}

// The picture of one item view, written only into a named absolute folder that exists; any
// failure writes nothing and is not reported.
void capture(const ProbeRun& run, const ShownView& view, std::string_view name) {
    const auto named = run.launch.variable(groupSingleMemberImageVariable);
    if (!named || named->empty() || !std::filesystem::path(*named).is_absolute() || !view.picture) {
        return;
    }
    const auto png = platform::pngBytes(*view.picture);
    if (!png) {
        return;
    }
    (void)writeProbeEvidence(std::filesystem::path(*named), name, *png);
}

} // namespace

} // namespace SingleMemberOutlineChecks

platform::Task<void> runGroupSingleMemberOutline(ProbeRun run, ProbeBarStage stage) {
    using namespace SingleMemberOutlineChecks;
    ProbeReport report(run.output);
    const WindowInfo first = window(firstMember, memberBundle, firstTitle);
    const WindowInfo second = window(secondMember, memberBundle, secondTitle);
    const WindowInfo other = window(companion, companionBundle, companionTitle);
    const std::vector<WindowInfo> records{first, second, other};
    auto windows = probeWindowsOf(records);
    auto spaces = probeSpaceOf(std::string(spaceID), records);
    const auto bar = co_await makeProbeBarController(windows, spaces, false, std::move(stage));
    if (!bar) {
        report.failEarly(tag, "no fixture bar could be built");
        co_return;
    }
    const auto stopper = probeBarStopper(bar);

    // The companion stands first, so the group's pin at 1 puts it right after; both pinned as
    // the release of a reorder drop pins the order it left drawn.
    const auto companionView = viewContaining(*bar, companionBundle);
    if (!companionView || !inspection::itemSourceID(*bar, ItemIdentity{*companionView})) {
        report.failEarly(tag, "the companion drew no item view of a source", stopper);
        co_return;
    }
    const ItemIdentity companionIdentity{*companionView};
    driving::pinRenderedOrder(*bar, {companionIdentity}, false);
    co_await refreshProbeBarUnlessDragging(bar);
    const std::vector<ItemIdentity> members{ItemIdentity{std::string(firstMember)},
                                            ItemIdentity{std::string(secondMember)}};
    driving::makeUserGroup(*bar, members);
    co_await refreshProbeBarUnlessDragging(bar);

    const auto made = twoMemberRecord(roster(*bar));
    if (!made) {
        report.failEarly(tag, "no two-member record after createUserGroup", stopper);
        co_return;
    }
    report.criterion("GROUP-SINGLE-MEMBER-OUTLINE-0 (record shape matches the developer's)",
                     made->flavour == GroupFlavour::memberStrip,
                     "flavour=" + toString(made->flavour));
    const ItemIdentity groupIdentity{made->identityToken};
    const auto groupSource = inspection::itemSourceID(*bar, groupIdentity);
    if (!groupSource) {
        report.failEarly("GROUP-SINGLE-MEMBER-OUTLINE-1", "no sourceID for the fused container",
                         stopper);
        co_return;
    }
    driving::pinRenderedOrder(*bar, {companionIdentity, groupIdentity}, false);
    co_await refreshProbeBarUnlessDragging(bar);

    // Both members present.
    const auto fused = viewWithIdentity(*bar, made->identityToken);
    if (!fused) {
        report.failEarly("GROUP-SINGLE-MEMBER-OUTLINE-1", "no container view for the fused group",
                         stopper);
        co_return;
    }
    report.criterion("GROUP-SINGLE-MEMBER-OUTLINE-1 (two present members draw the outline)",
                     drawsOutline(fused->box), "border=" + borderText(fused->box));
    capture(run, *fused, twoMembersImage);
    std::erase_if(windows->windows,
                  [](const WindowInfo& record) { return record.identity.token == secondMember; });
    co_await refreshProbeBarUnlessDragging(bar);

    // One member present.
    const auto survivor = viewWithIdentity(*bar, firstMember);
    if (!survivor) {
        report.failEarly("GROUP-SINGLE-MEMBER-OUTLINE-2",
                         "no passthrough view for the lone survivor", stopper);
        co_return;
    }
    report.criterion("GROUP-SINGLE-MEMBER-OUTLINE-2 (one present member draws NO outline)",
                     !drawsOutline(survivor->box), "border=" + borderText(survivor->box));
    report.criterion("GROUP-SINGLE-MEMBER-OUTLINE-2 (no fused container renders)",
                     !viewWithIdentity(*bar, made->identityToken));
    report.criterion("GROUP-SINGLE-MEMBER-OUTLINE-2 (the record survives untouched)",
                     recordUntouched(roster(*bar), *made));
    capture(run, *survivor, oneMemberImage);
    windows->windows.push_back(second);
    co_await refreshProbeBarUnlessDragging(bar);

    // The second member back.
    const auto refused = viewWithIdentity(*bar, made->identityToken);
    if (!refused) {
        report.failEarly("GROUP-SINGLE-MEMBER-OUTLINE-3",
                         "no container view after restoring the second member", stopper);
        co_return;
    }
    const auto afterReturn = roster(*bar);
    report.criterion("GROUP-SINGLE-MEMBER-OUTLINE-3 (re-fuses into the SAME record)",
                     recordUntouched(afterReturn, *made),
                     refused->identity + " recordsWithTheseMembers=" +
                         std::to_string(recordsWithMembers(afterReturn, made->memberIdentities)));
    const auto pin = inspection::placementOverride(*bar, *groupSource, groupIdentity, portable);
    report.criterion("GROUP-SINGLE-MEMBER-OUTLINE-3 (placement pin survives the round trip)",
                     pinnedAt(pin, 1), placementText(pin));
    report.criterion("GROUP-SINGLE-MEMBER-OUTLINE-3 (the outline is back)",
                     drawsOutline(refused->box));

    const bool passed = report.passed();
    report.finishStoppingControllerOnly(
        tag, passed,
        passed ? "outline draws at two members, never at one, and re-fuse preserves the record "
                 "and its placement"
               : report.verdictDetail(),
        stopper);
}

void runGroupSingleMemberOutlineProbe(const ProbeRun& run) {
    platform::spawn(*run.executor, &runGroupSingleMemberOutline, run, ProbeBarStage::program())
        .detach();
}

} // namespace vorlane::probes
