// A render fixture with the bar's own render stages and a drag double that answers the member
// views' questions, and builders of groups whose members a test can change between refreshes.
#pragma once

#include "Engine/Model/CapabilityKeys.h"
#include "Platform/UI/Panel.h"
#include "Sources/Common/SourceItemList.h"
#include "Sources/Grouping/GroupsProducer.h"
#include "Vorlane/Render/BarRenderStages.h"
#include "Vorlane/Render/SettleCourier.h"
#include "tests/Vorlane/Render/RenderTestSupport.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vorlane::test_support {

// The drag state the member views read, scripted by the test.
class MembersDragDouble final : public RenderDragPort {
public:
    bool isDragActive() const override { return false; }
    std::int64_t nextApplyTicket() override { return ++latest; }
    bool admitsApplyTicket(std::int64_t ticket) const override { return ticket == latest; }
    bool hasSettleOrigins() const override { return false; }
    bool hasDragRenderState() const override { return summary.has_value(); }
    void updateOverlapHover(platform::Point) override {}
    void performClick(const std::string&, BoxItemView&) override {}
    std::optional<DragRenderPlan> dragRenderSummary() const override { return summary; }

    std::int64_t latest = 0;
    std::optional<DragRenderPlan> summary;
};

inline const std::string& memberStripTrait() {
    static const std::string trait = *GroupsProducer::flavourTrait(GroupFlavour::memberStrip);
    return trait;
}

inline const std::string& overlapTrait() {
    static const std::string trait = *GroupsProducer::flavourTrait(GroupFlavour::overlap);
    return trait;
}

inline SourceItem membersWindow(const std::string& token, const std::string& bundle,
                                TextSet extraTraits = {}) {
    TextSet traits = std::move(extraTraits);
    traits.insert("app:" + bundle);
    return iconItem(token, token, ImageRef::systemSymbol("macwindow"), std::nullopt,
                    std::move(traits));
}

inline platform::Task<std::vector<SourceItem>> membersNow(std::vector<SourceItem> members) {
    co_return members;
}

// A group whose "expandable" capability answers what `members` holds when asked.
inline SourceItem membersGroup(const std::string& id, const std::string& token, TextSet traits,
                               std::shared_ptr<std::vector<SourceItem>> members) {
    SourceItem item =
        iconItem(id, token, ImageRef::systemSymbol("square.grid.2x2"), std::nullopt, traits);
    CapabilitySet capabilities;
    capabilities.vend<NoArgs, std::vector<SourceItem>>(
        CapabilityKeys::expandable, [members](NoArgs) { return membersNow(*members); });
    item.capabilities = std::move(capabilities);
    return item;
}

class MembersFixture : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        rebuildWithBarStages();
    }

    // The base fixture's coordinator, made over the bar's stages and the member drag double, and
    // watched by the observer when one is given.
    void rebuildWithBarStages(std::shared_ptr<MotionObserver> observer = nullptr) {
        coordinator.reset();
        RenderCoordinatorDependencies d = dependencies();
        d.inputRouter = memberDrag;
        d.stages = stages;
        d.motionObserver = std::move(observer);
        coordinator = RenderCoordinator::create(std::move(d));
        coordinator->setHost(barHost);
    }

    void setStoredSetting(const std::string& owner, const std::string& key, std::string value) {
        auto bag = settings->bag(owner);
        bag.values[key] = SettingsValue::text(std::move(value));
        settings->seed(bag, owner);
    }

    std::shared_ptr<BoxItemView> viewOf(const std::string& token) const {
        for (const auto& view : coordinator->itemViews()) {
            if (view->identity().token == token) {
                return view;
            }
        }
        return nullptr;
    }

    static std::vector<std::shared_ptr<BoxItemView>> memberViewsOf(const BoxItemView& container) {
        std::vector<std::shared_ptr<BoxItemView>> members;
        for (const auto& subview : container.subviews()) {
            if (auto member = std::dynamic_pointer_cast<BoxItemView>(subview)) {
                members.push_back(std::move(member));
            }
        }
        return members;
    }

    static std::vector<std::string>
    tokensOf(const std::vector<std::shared_ptr<BoxItemView>>& views) {
        std::vector<std::string> tokens;
        for (const auto& view : views) {
            tokens.push_back(view->identity().token);
        }
        return tokens;
    }

    // Puts the bar's content in a window at the screen's origin, so views have screen frames and
    // a released item can fly.
    void showInWindow() {
        window = std::make_unique<platform::Panel>(platform::PanelStyle{},
                                                   platform::Rect{{0, 0}, {1440, 44}});
        window->contentView()->addSubview(substrate->content);
    }

    // Starts the settle flight of the item view with the token (a member or a top-level view).
    void fly(const std::string& token) {
        const ItemIdentity identity{token};
        const auto view = coordinator->prepareSettleView(identity, frameOf(token));
        ASSERT_TRUE(view) << token;
        coordinator->launchSettleFlight(view, identity);
        ASSERT_EQ(coordinator->settleCourier().flyingIdentity(), identity);
    }

    // The frame of the view with the token in the bar content's coordinates.
    platform::Rect frameOf(const std::string& token) const {
        for (const auto& view : coordinator->itemViews()) {
            if (view->identity().token == token) {
                return view->frame();
            }
            for (const auto& member : memberViewsOf(*view)) {
                if (member->identity().token == token) {
                    const platform::Point origin = view->frame().origin;
                    return member->frame().offsetBy(origin.x, origin.y);
                }
            }
        }
        return {};
    }

    std::shared_ptr<BarRenderStages> stages = std::make_shared<BarRenderStages>();
    std::unique_ptr<platform::Panel> window;
    std::shared_ptr<MembersDragDouble> memberDrag = std::make_shared<MembersDragDouble>();
};

} // namespace vorlane::test_support
