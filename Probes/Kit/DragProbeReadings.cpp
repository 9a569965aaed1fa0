// What the drag probes read off a fixture bar.
#include "Probes/Kit/DragProbeReadings.h"

#include "Probes/Kit/DragProbeGeometry.h"

#include "Engine/Model/ContextKey.h"
#include "Platform/Scheduling/MainThread.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Seam/BarHandle.h"
#include "Probes/Seam/BarReadings.h"

#include <algorithm>

namespace vorlane::probes {

namespace {

std::string integerText(std::int64_t value) {
    return std::to_string(value);
}

} // namespace

std::vector<ItemIdentity>
orderAlongMainAxis(const std::vector<std::pair<ItemIdentity, platform::Rect>>& frames,
                   bool vertical) {
    std::vector<ProbeViewFrame> views;
    for (const auto& [identity, frame] : frames) {
        views.push_back({identity.token, frame, false});
    }
    std::vector<ItemIdentity> order;
    for (auto& token : probeBarOrderOf(views, vertical)) {
        order.push_back(ItemIdentity{std::move(token)});
    }
    return order;
}

platform::Point dragPointOfFrame(const platform::Rect& frame, bool vertical) {
    return probeViewCentre(frame, vertical);
}

MemberSurfaceState memberSurfaceStateOf(const std::vector<ProbeMemberSurfaces::Surface>& surfaces,
                                        const std::string& member) {
    MemberSurfaceState state;
    const auto own = std::find_if(surfaces.begin(), surfaces.end(),
                                  [&](const auto& surface) { return surface.identity == member; });
    state.isMember = own != surfaces.end();
    state.suppressed = state.isMember && own->isHidden;
    state.otherHidden =
        static_cast<int>(std::count_if(surfaces.begin(), surfaces.end(), [&](const auto& surface) {
            return surface.isHidden && !(state.isMember && surface.identity == member);
        }));
    return state;
}

std::vector<ItemIdentity> renderedOrder(const BarController& controller) {
    platform::assertMainThread("renderedOrder");
    std::vector<ItemIdentity> order;
    for (auto& token : probeBarOrder(controller)) {
        order.push_back(ItemIdentity{std::move(token)});
    }
    return order;
}

std::optional<ProbeItemView> probeItemView(const BarController& controller,
                                           const std::string& identity) {
    return probeFirstItemView(controller, identity);
}

platform::Point itemCenter(const ProbeItemView& view, const BarController& controller) {
    return probeViewCentre(view.frame(), probeBarIsVertical(controller));
}

MemberSurfaceState memberSurfaceState(const BarController& controller, const std::string& group,
                                      const std::string& member) {
    platform::assertMainThread("memberSurfaceState");
    const auto view = probeItemView(controller, group);
    if (!view) {
        return {};
    }
    return memberSurfaceStateOf(ProbeMemberSurfaces::memberSurfaces(view->reading()), member);
}

std::optional<ItemPlacement> probeGlobalPlacement(BarController& controller,
                                                  const std::string& sourceID,
                                                  const std::string& identity) {
    platform::assertMainThread("probeGlobalPlacement");
    return inspection::placementOverride(controller, sourceID, ItemIdentity{identity},
                                         ContextKey{});
}

std::optional<std::string> groupHoldingMember(const std::vector<UserGroupRecord>& records,
                                              const std::string& member) {
    for (const auto& record : records) {
        for (const auto& identity : record.memberIdentities) {
            if (identity.token == member) {
                return record.identityToken;
            }
        }
    }
    return std::nullopt;
}

std::map<std::string, std::vector<std::string>>
membersByGroupToken(const std::vector<UserGroupRecord>& records) {
    std::map<std::string, std::vector<std::string>> members;
    for (const auto& record : records) {
        auto& tokens = members[record.identityToken];
        for (const auto& member : record.memberIdentities) {
            tokens.push_back(member.token);
        }
    }
    return members;
}

std::string groupDescription(const std::string& token, const std::vector<ItemIdentity>& members) {
    std::string text = token + ":";
    for (std::size_t index = 0; index < members.size(); ++index) {
        text += (index ? "," : "") + members[index].token;
    }
    return text;
}

std::string identityListText(const std::vector<ItemIdentity>& identities) {
    std::vector<std::string> tokens;
    for (const auto& identity : identities) {
        tokens.push_back(identity.token);
    }
    return quotedTexts(tokens);
}

std::string truthListText(const std::vector<bool>& values) {
    std::string text = "[";
    for (std::size_t index = 0; index < values.size(); ++index) {
        text += (index ? ", " : "") + truthText(values[index]);
    }
    return text + "]";
}

std::string placementText(const std::optional<ItemPlacement>& placement) {
    if (!placement) {
        return "nil";
    }
    struct Text {
        std::string operator()(const ItemPlacement::Index& c) const {
            return "index(" + integerText(c.position) + ")";
        }
        std::string operator()(const ItemPlacement::After& c) const {
            return "after(\"" + c.identity.token + "\")";
        }
        std::string operator()(const ItemPlacement::Before& c) const {
            return "before(\"" + c.identity.token + "\")";
        }
        std::string operator()(const ItemPlacement::Pinned& c) const {
            return "pinned(" + integerText(c.ordinal) + ")";
        }
        std::string operator()(const ItemPlacement::Start&) const { return "start"; }
        std::string operator()(const ItemPlacement::End&) const { return "end"; }
    };
    return placement->visit(Text{});
}

} // namespace vorlane::probes
