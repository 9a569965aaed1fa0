// Reading and marking BoxItemViews for the router.
#include "Vorlane/Input/BoxItemViewReader.h"

#include "Platform/UI/Animation.h"
#include "Platform/UI/Transaction.h"
#include "Vorlane/Input/GroupOfView.h"
#include "Vorlane/Render/ItemViewPlacement.h"

#include <memory>
#include <vector>

namespace vorlane::input {

namespace {

// A member rises and settles as the bar's items do under the hover rise.
constexpr double memberLiftGlideSeconds = 0.18;

} // namespace

std::optional<ItemViewFacts> BoxItemViewReader::facts(const platform::View& view) const {
    const auto* item = dynamic_cast<const BoxItemView*>(&view);
    if (!item) {
        return std::nullopt;
    }
    ItemViewFacts facts;
    facts.identity = item->identity();
    facts.section = item->section();
    facts.capabilityKeys = item->capabilityKeys();
    facts.traits = item->traits();
    facts.isGroupContainer = isGroupContainerView(*item);
    facts.carriesActiveMark = item->isActive();
    return facts;
}

DragMark BoxItemViewReader::dragMark(const platform::View& view) const {
    const auto* item = dynamic_cast<const BoxItemView*>(&view);
    if (!item) {
        return DragMark::none;
    }
    switch (item->dragMark()) {
    case BoxItemView::DragMark::none:
        return DragMark::none;
    case BoxItemView::DragMark::grouping:
        return DragMark::grouping;
    case BoxItemView::DragMark::takesDrop:
        return DragMark::takesDrop;
    case BoxItemView::DragMark::refusesDrop:
        return DragMark::refusesDrop;
    }
    return DragMark::none;
}

void BoxItemViewReader::setDragMark(platform::View& view, DragMark mark) {
    auto* item = dynamic_cast<BoxItemView*>(&view);
    if (!item) {
        return;
    }
    switch (mark) {
    case DragMark::none:
        item->setDragMark(BoxItemView::DragMark::none);
        break;
    case DragMark::grouping:
        item->setDragMark(BoxItemView::DragMark::grouping);
        break;
    case DragMark::takesDrop:
        item->setDragMark(BoxItemView::DragMark::takesDrop);
        break;
    case DragMark::refusesDrop:
        item->setDragMark(BoxItemView::DragMark::refusesDrop);
        break;
    }
}

bool BoxItemViewReader::isHovered(const platform::View& view) const {
    const auto* item = dynamic_cast<const BoxItemView*>(&view);
    return item && item->isHovered();
}

void BoxItemViewReader::setHovered(platform::View& view, bool hovered) {
    if (auto* item = dynamic_cast<BoxItemView*>(&view)) {
        item->setHovered(hovered);
    }
}

std::optional<ItemIdentity>
BoxItemViewReader::raisedMemberIdentity(const platform::View& container) const {
    const auto* item = dynamic_cast<const BoxItemView*>(&container);
    return item ? item->raisedMemberIdentity : std::nullopt;
}

void BoxItemViewReader::setRaisedMemberIdentity(platform::View& container,
                                                std::optional<ItemIdentity> member) {
    auto* item = dynamic_cast<BoxItemView*>(&container);
    if (!item) {
        return;
    }
    item->raisedMemberIdentity = member;
    std::vector<std::shared_ptr<BoxItemView>> members;
    for (const auto& subview : container.subviews()) {
        if (auto memberView = std::dynamic_pointer_cast<BoxItemView>(subview)) {
            members.push_back(std::move(memberView));
        }
    }
    ItemViewPlacement::restackItemViews(member, members, container);
}

void BoxItemViewReader::setHoverLift(platform::View& member, double lift, Orientation orientation) {
    auto* item = dynamic_cast<BoxItemView*>(&member);
    if (!item) {
        return;
    }
    item->hoverLiftOrientation = orientation;
    if (item->hoverLiftOffset == lift) {
        return;
    }
    item->hoverLiftOffset = lift;
    platform::Transaction::animateViews(platform::seconds(memberLiftGlideSeconds),
                                        platform::TimingFunction::easeOut(),
                                        [item] { item->applyPlacedHoverLift(); });
}

} // namespace vorlane::input
